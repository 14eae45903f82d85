// zyrrunner's settings classes in search order, one row a class.
//
// The order is fixed: settings sequences; association and sequential-pattern
// settings; clustering, classification and prediction settings; similar
// sequences; descriptive statistics; the statistics settings (correlation
// matrices, cross-correlation, factor analysis, linear regression, principal
// components, univariate curve fit); then the data-preparation functions
// (discard records with missing values, filter records, join data sources,
// group records, get random sample, filter fields, filter records using a
// value set, map values, copy records to file, pivot fields to records, run
// SQL, aggregate values, clean up data sources, calculate values,
// discretization using ranges, encode non-valid values, discretization into
// quantiles, convert to lower or upper case, encode missing values). A class
// that the object model does not have yet has no row; its row goes in its
// place when the class lands. The random-sample row keeps its own context,
// "try ZYRGetRandomSample *".
#include "runner/ZYRRunnerLookup.h"

#include "api/models/ZYRClassifySettings.h"
#include "api/models/ZYRClusteringSettings.h"
#include "api/models/ZYRDescQuantSampleSettings.h"
#include "api/models/ZYRPredictionSettings.h"
#include "api/models/ZYRSimSeqSettings.h"
#include "api/prep/ZYRAggregateValues.h"
#include "api/prep/ZYRCalculateValues.h"
#include "api/prep/ZYRCleanUpDataSources.h"
#include "api/prep/ZYRConvertToLowercaseOrUppercase.h"
#include "api/prep/ZYRCopyRecordsToFile.h"
#include "api/prep/ZYRDiscardRecordsWithMissingValues.h"
#include "api/prep/ZYRDiscretizationIntoQuantiles.h"
#include "api/prep/ZYRDiscretizationUsingRanges.h"
#include "api/prep/ZYREncodeMissingValues.h"
#include "api/prep/ZYREncodeNonvalidValues.h"
#include "api/prep/ZYRFilterFields.h"
#include "api/prep/ZYRFilterRecords.h"
#include "api/prep/ZYRFilterRecordsUsingAValueSet.h"
#include "api/prep/ZYRGetRandomSample.h"
#include "api/prep/ZYRGroupRecords.h"
#include "api/prep/ZYRJoinDataSources.h"
#include "api/prep/ZYRMapValues.h"
#include "api/prep/ZYRPivotFieldsToRecords.h"
#include "api/prep/ZYRRunSQL.h"
#include "api/rules/ZYRAssocSettings.h"
#include "api/rules/ZYRSeqPatternSettings.h"
#include "api/sequence/ZYRSequence.h"
#include "api/statistics/ZYRStatCorrMatrices.h"
#include "api/statistics/ZYRStatCrossCorrelation.h"
#include "api/statistics/ZYRStatFactorAnalysis.h"
#include "api/statistics/ZYRStatLinearRegression.h"
#include "api/statistics/ZYRStatPrinComAnalysis.h"
#include "api/statistics/ZYRStatUnivariateCurve.h"

#include <vector>

std::span<const ZYRRunnerClassRow> zyrRunnerClassRows() {
    static const std::vector<ZYRRunnerClassRow> rows = {
        ZYR_RUNNER_ROW(ZYRSequence),
        ZYR_RUNNER_ROW(ZYRAssocSettings),
        ZYR_RUNNER_ROW(ZYRSeqPatternSettings),
        ZYR_RUNNER_ROW(ZYRClusteringSettings),
        ZYR_RUNNER_ROW(ZYRClassifySettings),
        ZYR_RUNNER_ROW(ZYRPredictionSettings),
        ZYR_RUNNER_ROW(ZYRSimSeqSettings),
        ZYR_RUNNER_ROW(ZYRDescQuantSampleSettings),
        ZYR_RUNNER_ROW(ZYRStatCorrMatrices),
        ZYR_RUNNER_ROW(ZYRStatCrossCorrelation),
        ZYR_RUNNER_ROW(ZYRStatFactorAnalysis),
        ZYR_RUNNER_ROW(ZYRStatLinearRegression),
        ZYR_RUNNER_ROW(ZYRStatPrinComAnalysis),
        ZYR_RUNNER_ROW(ZYRStatUnivariateCurve),
        ZYR_RUNNER_ROW(ZYRDiscardRecordsWithMissingValues),
        ZYR_RUNNER_ROW(ZYRFilterRecords),
        ZYR_RUNNER_ROW(ZYRJoinDataSources),
        ZYR_RUNNER_ROW(ZYRGroupRecords),
        ZYR_RUNNER_ROW_AS(ZYRGetRandomSample, "try ZYRGetRandomSample *"),
        ZYR_RUNNER_ROW(ZYRFilterFields),
        ZYR_RUNNER_ROW(ZYRFilterRecordsUsingAValueSet),
        ZYR_RUNNER_ROW(ZYRMapValues),
        ZYR_RUNNER_ROW(ZYRCopyRecordsToFile),
        ZYR_RUNNER_ROW(ZYRPivotFieldsToRecords),
        ZYR_RUNNER_ROW(ZYRRunSQL),
        ZYR_RUNNER_ROW(ZYRAggregateValues),
        ZYR_RUNNER_ROW(ZYRCleanUpDataSources),
        ZYR_RUNNER_ROW(ZYRCalculateValues),
        ZYR_RUNNER_ROW(ZYRDiscretizationUsingRanges),
        ZYR_RUNNER_ROW(ZYREncodeNonvalidValues),
        ZYR_RUNNER_ROW(ZYRDiscretizationIntoQuantiles),
        ZYR_RUNNER_ROW(ZYRConvertToLowercaseOrUppercase),
        ZYR_RUNNER_ROW(ZYREncodeMissingValues),
    };
    return rows;
}
