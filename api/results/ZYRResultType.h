// ZYR_ResultType: which mining or statistical function, in which use mode,
// produced a result's data file. The numbers are stored in mining-base
// files and must never change; each named type has a fixed text (the
// enumerator's name) by which kernels and registration files name it. Type
// 28, the generic kernel result, has no fixed text: its text is stored in
// the result object.
#ifndef ZYR_API_RESULTS_ZYRRESULTTYPE_H
#define ZYR_API_RESULTS_ZYRRESULTTYPE_H

#include <string>

enum ZYR_ResultType : int {
    ZYR_NO_RESULT = 0,
    ZYR_ASS_RESULT = 1,
    ZYR_SPS_RESULT = 2,
    ZYR_SIM_RESULT = 3,
    ZYR_CLF_TREE_RESULT = 4,
    ZYR_CLF_TREE_TEST_RESULT = 5,
    ZYR_CLF_TREE_APPL_RESULT = 6,
    ZYR_CLF_NEURAL_RESULT = 7,
    ZYR_CLF_NEURAL_TEST_RESULT = 8,
    ZYR_CLF_NEURAL_APPL_RESULT = 9,
    ZYR_CLUS_DEMO_RESULT = 10,
    ZYR_CLUS_DEMO_TEST_RESULT = 11,
    ZYR_CLUS_DEMO_APPL_RESULT = 12,
    ZYR_CLUS_NEURAL_RESULT = 13,
    ZYR_CLUS_NEURAL_TEST_RESULT = 14,
    ZYR_CLUS_NEURAL_APPL_RESULT = 15,
    ZYR_PRE_RESULT = 16,
    ZYR_PRE_TEST_RESULT = 17,
    ZYR_PRE_NEURAL_RESULT = 18,
    ZYR_PRE_NEURAL_TEST_RESULT = 19,
    ZYR_DESC_STAT_QUANT_RESULT = 20,
    ZYR_STAT_CROSS_CORRELATION_RESULT = 21,
    ZYR_STAT_CORR_MATRICES_RESULT = 22,
    ZYR_STAT_UNIVARIATE_CURVE_RESULT = 23,
    ZYR_STAT_LINEAR_REGRESSION_RESULT = 24,
    ZYR_STAT_PRIN_COM_ANALYSIS_RESULT = 25,
    ZYR_STAT_FACTOR_ANALYSIS_RESULT = 26,
    ZYR_DATA_SAMPLE_RESULT = 27,
    ZYR_GENERIC_KERNEL_RESULT = 28,
    ZYR_DESC_STAT_QUANT_SAMPLE_RESULT = 29
};

// The fixed text of a type: empty for 0, 28 and any number outside 0 to 29.
std::string zyrResultTypeText(ZYR_ResultType type);

// The type whose fixed text equals text exactly (letter case and blanks
// count); 0 when none does. No text gives 28.
ZYR_ResultType resultTypeEnum(const std::string& text);

#endif
