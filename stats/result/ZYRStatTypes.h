// The enumerations that the statistics program, its result files and the
// statistics settings share. Every one has the underlying type int, so a
// code outside the named values is stored and handed back unchanged.
#ifndef ZYR_STATS_RESULT_ZYRSTATTYPES_H
#define ZYR_STATS_RESULT_ZYRSTATTYPES_H

// Kind of a statistics result file (the value of its first item). The
// object model numbers result kinds apart (ZYR_STAT_..._RESULT); these names
// do not clash with those.
enum ZYR_StatResultType : int {
    ZYR_SR_NONE = 0,
    ZYR_SR_CORR_MATRICES = 1,
    ZYR_SR_CROSS_CORRELATION = 2,
    ZYR_SR_UNIVARIATE_CURVE = 3,
    ZYR_SR_PRIN_COM_ANALYSIS = 4,
    ZYR_SR_FACTOR_ANALYSIS = 5,
    ZYR_SR_LINEAR_REGRESSION = 6
};

// Kind of a fitted univariate curve.
enum ZYR_StCurveType : int {
    ZYR_ST_CURVE_LINEAR = 0,
    ZYR_ST_CURVE_EXPONENTIAL = 1,
    ZYR_ST_CURVE_POWER = 2,
    ZYR_ST_CURVE_HYPERBOLA = 3,
    ZYR_ST_CURVE_RECIPROCAL = 4,
    ZYR_ST_CURVE_RATIONAL = 5,
    ZYR_ST_CURVE_BEST_FIT = 6
};

// How the diagonal of the correlation matrix is replaced before a factor
// analysis: not at all, squared multiple correlations, maximum absolute
// row correlations.
enum ZYR_StDiagonalChange : int {
    ZYR_ST_DIAGONAL_NONE = 0,
    ZYR_ST_DIAGONAL_SMC = 1,
    ZYR_ST_DIAGONAL_MAR = 2
};

// How the number of factors is chosen: automatically, by the percentage of
// explained variance, or as given.
enum ZYR_StHowNumberOfFactor : int {
    ZYR_ST_FACTORS_AUTOMATIC = 0,
    ZYR_ST_FACTORS_PEV = 1,
    ZYR_ST_FACTORS_RETAIN = 2
};

// Rotation of a factor solution: none, varimax, quartimax.
enum ZYR_StFactorRotation : int {
    ZYR_ST_ROTATION_NONE = 0,
    ZYR_ST_ROTATION_VRM = 1,
    ZYR_ST_ROTATION_QRM = 2
};

// The matrix that principal components are computed from.
enum ZYR_StPrinComFrom : int { ZYR_ST_PRINCOM_CORRELATION = 0, ZYR_ST_PRINCOM_COVARIANCE = 1 };

#endif
