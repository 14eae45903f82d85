// The fixed texts of the result types and the mapping of a text back to its
// type.
#include "api/results/ZYRResultType.h"

namespace {

// Indexed by the type number; 0 and 28 have no fixed text.
const char* const cvTexts[] = {"",
                               "ZYR_ASS_RESULT",
                               "ZYR_SPS_RESULT",
                               "ZYR_SIM_RESULT",
                               "ZYR_CLF_TREE_RESULT",
                               "ZYR_CLF_TREE_TEST_RESULT",
                               "ZYR_CLF_TREE_APPL_RESULT",
                               "ZYR_CLF_NEURAL_RESULT",
                               "ZYR_CLF_NEURAL_TEST_RESULT",
                               "ZYR_CLF_NEURAL_APPL_RESULT",
                               "ZYR_CLUS_DEMO_RESULT",
                               "ZYR_CLUS_DEMO_TEST_RESULT",
                               "ZYR_CLUS_DEMO_APPL_RESULT",
                               "ZYR_CLUS_NEURAL_RESULT",
                               "ZYR_CLUS_NEURAL_TEST_RESULT",
                               "ZYR_CLUS_NEURAL_APPL_RESULT",
                               "ZYR_PRE_RESULT",
                               "ZYR_PRE_TEST_RESULT",
                               "ZYR_PRE_NEURAL_RESULT",
                               "ZYR_PRE_NEURAL_TEST_RESULT",
                               "ZYR_DESC_STAT_QUANT_RESULT",
                               "ZYR_STAT_CROSS_CORRELATION_RESULT",
                               "ZYR_STAT_CORR_MATRICES_RESULT",
                               "ZYR_STAT_UNIVARIATE_CURVE_RESULT",
                               "ZYR_STAT_LINEAR_REGRESSION_RESULT",
                               "ZYR_STAT_PRIN_COM_ANALYSIS_RESULT",
                               "ZYR_STAT_FACTOR_ANALYSIS_RESULT",
                               "ZYR_DATA_SAMPLE_RESULT",
                               "",
                               "ZYR_DESC_STAT_QUANT_SAMPLE_RESULT"};
// The highest index of cvTexts, which has 30 entries for the numbers 0 to 29. A new type needs its
// text at its own index and a new value here: too small a value hides the type, too large a one
// reads past the table.
constexpr int cvLastType = 29;

} // namespace

// The enum has int as its underlying type, so a number read from elsewhere can be cast to it
// without being a named type. The range is therefore checked before the table is indexed: 4 gives
// ZYR_CLF_TREE_RESULT, 30 and -1 give an empty text.
std::string zyrResultTypeText(ZYR_ResultType type) {
    const int n = static_cast<int>(type);
    if (n < 0 || n > cvLastType)
        return "";
    return cvTexts[n];
}

ZYR_ResultType resultTypeEnum(const std::string& text) {
    // An empty text would match the textless entries; it names no type.
    if (text.empty())
        return ZYR_NO_RESULT;
    // Compares with each table entry in turn, so ZYR_DATA_SAMPLE_RESULT ends at n = 27. Type 28 is
    // skipped by number, so it stays out of the search whatever its table entry holds.
    for (int n = 1; n <= cvLastType; ++n)
        if (n != ZYR_GENERIC_KERNEL_RESULT && text == cvTexts[n])
            return static_cast<ZYR_ResultType>(n);
    return ZYR_NO_RESULT;
}
