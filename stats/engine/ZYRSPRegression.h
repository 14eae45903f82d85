// ZYRSPRegression: the model of the linear and stepwise polynomial
// regression. It accumulates sums and cross products of its columns in one
// pass, turns them into a correlation matrix and selects the terms of the
// equation by one of four model types; every change of the model is a sweep
// of the correlation matrix on one column's pivot. Column 0 is the
// dependent variable; the indicator columns of one categorical variable form
// a group that enters and leaves the model as a whole.
#ifndef ZYR_STATS_ENGINE_ZYRSPREGRESSION_H
#define ZYR_STATS_ENGINE_ZYRSPREGRESSION_H

#include "stats/engine/ZYRLIEquation.h"
#include "stats/engine/ZYRStCrossSums.h"

#include <memory>
#include <vector>

class ZYRSPRegression {
public:
    ZYRSPRegression();
    ~ZYRSPRegression();
    ZYRSPRegression(const ZYRSPRegression&) = delete;
    ZYRSPRegression& operator=(const ZYRSPRegression&) = delete;

    // 0, or the code of 7219.
    int createCorrelation(long n);
    // One record's row of nbVar values; missing values (DBL_MAX) are replaced
    // in place by the column's running mean.
    void addToCorrelation(double* row);
    void setGroup(long first, long end);
    // 0, or the code of 7213.
    int calculateCorrelation(long constantFlag, long degree);
    // 1 maximum R squared, 2 adjusted R squared, 3 stepwise, 4 full model;
    // -2 for another type.
    int calculateRegression(int type, double inLevel, double outLevel);

    ZYRLIEquation* getEquation() { return pivEquation.get(); }
    ZYRLIAnova& getAnova() { return ivAnova; }
    double* getMeans() { return pdvSums; }
    // The prediction of a row less the dependent column's reference value,
    // formed from the columns' distances to theirs, so that an offset of
    // the data does not round away the digits of the spread; a missing
    // value (DBL_MAX) takes its column's mean.
    double predictAboutReference(const double* row, int constantFlag,
                                 const ZYRStRVector& coefficients) const;
    // The dependent column's reference value (its first value).
    double getReference() const { return ivShift.empty() ? 0.0 : ivShift[0]; }
    double getCoefficient(long k) { return pivEquation->ivCoefficient[k]; }
    // A copy (grabvec) that the caller frees with freevec; null without storage.
    int* getActiveVariables();
    long getNumberOfVariables() const { return ivNbVar; }
    long getNumberOfRecords() const { return ivRecords; }
    int isValidVariable(long k) const { return pivValid[k]; }
    int isIncludedVariable(long k) const { return pivIncluded[k]; }
    // The figure of the model that its data put out of the double range
    // (too large or too small to be held), or null.
    const char* getLostFigure() const { return ivLostFigure; }
    // Selections run at most this many iterations of the stepwise loop.
    long getStepLimit() const { return 2 * ivNbVar + 10; }

private:
    void partial(long k);
    int activateVariableGroup(long first, long end, int* active, int* valid);
    int activateVariable(long k, int* active, int* valid);
    void deactivateVariable(long k, int* active, int* valid);
    void deactivateVariableGroup(long first, long end, int* active, int* valid);
    int isActiveVariable(long k, int* active, long& next);
    int isGroupMember(long k, long& first, long& end);
    double getGroupSignificance(long k);
    void saveCorMatrix();
    void restoreCorMatrix();
    int calcAnova(int* active);
    // The true size of a figure given in the units of the sums; notes the
    // first figure that cannot be held.
    double held(double scaled, int exponent, const char* figure);
    // The column's variance is nothing against the size of its values.
    bool negligible(long k) const;
    void clearAnova();
    void calculateGroupMembers(int* active, int* valid);
    int getMostImportantVariable(int* active, int* valid, long& index, double& significance);
    void getSortedMostImportantVariables(long from, long to, int* active, int* valid,
                                         double* significance, double* rSquared, int* index);
    void getLeastImportantVariable(int* active, long& index, double& significance);
    int fullRegression(int* active, int* valid);
    int rSquaredRegression(int mode, int* active, int* valid);
    int stepWiseRegression(double inLevel, double outLevel, int* active, int* valid);
    int pivotTooSmall(long k) const;
    // A trial addition of column k (or its group) and its significance;
    // 0 when nothing was added.
    int tryAdd(long k, int* active, int* valid, double& significance, long& next);
    void checkValidVariables(int* active, int* valid);
    void traceSig(int* active);
    void traceMatrix(const char* title, int rows, int columns, double** m);
    void traceVector(const char* title, int n, double* v);

    std::unique_ptr<ZYRLIEquation> pivEquation;
    ZYRLIAnova ivAnova;
    long ivNbVar = 0;
    long ivRecords = 0;
    long ivDegree = 1;
    long ivConstant = 1;
    double** pdvSaved = nullptr;
    double** pdvCorrelation = nullptr;
    double** pdvCross = nullptr;
    double** pdvCount = nullptr;
    // Sums and cross products are taken of each column's distance from its
    // value in the first record, in units of a power of two of its own, so
    // that neither a large common offset nor the size of the values costs
    // digits or range; after calculateCorrelation the variances and
    // covariances stay in those units (2^(2 e_i), 2^(e_i + e_j)) and the
    // sums become the true means.
    ZYRStCrossSums ivSums;
    double* pdvSums = nullptr;
    std::vector<double> ivShift;
    std::vector<int> ivExponent;
    const char* ivLostFigure = nullptr;
    // The means less the shifts, after calculateCorrelation.
    std::vector<double> ivCentredMeans;
    double* pdvVariances = nullptr;
    // The pivot row during a sweep; kept apart from the variances, which the
    // analysis reads after every sweep.
    double* pdvPivotRow = nullptr;
    int* pivValid = nullptr;
    int* pivActive = nullptr;
    int* pivGroup = nullptr;
    int* pivIncluded = nullptr;
    int* pivGroupFirst = nullptr;
    int* pivGroupEnd = nullptr;
};

#endif
