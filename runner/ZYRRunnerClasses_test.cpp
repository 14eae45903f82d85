// zyrrunner's own class table as a whole: every settings class the object
// model can run (class numbers 8 to 40) once, under its own name and with
// its own typed look-ups, in the fixed search order; each row looks up and
// lists on a real mining base.
#include "runner/ZYRRunnerLookup.h"

#include "api/core/ZYRException.h"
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
#include "tests/support/api/ZYRMiningBaseTestDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// A class the object model runs: its number, name and typed look-ups.
struct Known {
    ZYR_MiningClass number;
    const char* name;
    // The types are taken from the row's own members, so these pointers can be compared directly
    // with those of a table row.
    decltype(ZYRRunnerClassRow::getElement) getElement;
    decltype(ZYRRunnerClassRow::getExtend) getExtend;
};

// The look-ups of one class T are the same template instantiations that ZYR_RUNNER_ROW stores, so
// equal addresses identify the class of a row without relying on its name.
template <class T> Known known(const char* name) {
    return {T::cvMiningClass, name, &zyrRunnerGetElement<T>, &zyrRunnerGetExtend<T>};
}

// The name is the stringized macro argument, so it cannot drift from the class the look-ups are
// made for.
#define ZYRT_KNOWN(T) known<T>(#T)

// Every runnable settings class, in no particular order.
const std::vector<Known>& classes() {
    static const std::vector<Known> all = {
        ZYRT_KNOWN(ZYRAggregateValues),
        ZYRT_KNOWN(ZYRAssocSettings),
        ZYRT_KNOWN(ZYRCalculateValues),
        ZYRT_KNOWN(ZYRClassifySettings),
        ZYRT_KNOWN(ZYRCleanUpDataSources),
        ZYRT_KNOWN(ZYRClusteringSettings),
        ZYRT_KNOWN(ZYRConvertToLowercaseOrUppercase),
        ZYRT_KNOWN(ZYRCopyRecordsToFile),
        ZYRT_KNOWN(ZYRDescQuantSampleSettings),
        ZYRT_KNOWN(ZYRDiscardRecordsWithMissingValues),
        ZYRT_KNOWN(ZYRDiscretizationIntoQuantiles),
        ZYRT_KNOWN(ZYRDiscretizationUsingRanges),
        ZYRT_KNOWN(ZYREncodeMissingValues),
        ZYRT_KNOWN(ZYREncodeNonvalidValues),
        ZYRT_KNOWN(ZYRFilterFields),
        ZYRT_KNOWN(ZYRFilterRecords),
        ZYRT_KNOWN(ZYRFilterRecordsUsingAValueSet),
        ZYRT_KNOWN(ZYRGetRandomSample),
        ZYRT_KNOWN(ZYRGroupRecords),
        ZYRT_KNOWN(ZYRJoinDataSources),
        ZYRT_KNOWN(ZYRMapValues),
        ZYRT_KNOWN(ZYRPivotFieldsToRecords),
        ZYRT_KNOWN(ZYRPredictionSettings),
        ZYRT_KNOWN(ZYRRunSQL),
        ZYRT_KNOWN(ZYRSeqPatternSettings),
        ZYRT_KNOWN(ZYRSequence),
        ZYRT_KNOWN(ZYRSimSeqSettings),
        ZYRT_KNOWN(ZYRStatCorrMatrices),
        ZYRT_KNOWN(ZYRStatCrossCorrelation),
        ZYRT_KNOWN(ZYRStatFactorAnalysis),
        ZYRT_KNOWN(ZYRStatLinearRegression),
        ZYRT_KNOWN(ZYRStatPrinComAnalysis),
        ZYRT_KNOWN(ZYRStatUnivariateCurve),
    };
    return all;
}

// Matches on the element look-up alone. Name and listing are left out on purpose of the match, so
// that the first test can compare them separately and report a row that mixes two classes. The
// pointer refers into the static list and stays valid; null means that no listed class has this
// look-up.
const Known* classOf(const ZYRRunnerClassRow& row) {
    for (const Known& k : classes())
        if (k.getElement == row.getElement)
            return &k;
    return nullptr;
}

TEST(RunnerClassTable, EveryRunnableClassOnceUnderItsOwnName) {
    const auto rows = zyrRunnerClassRows();
    std::set<ZYR_MiningClass> seen;
    for (const ZYRRunnerClassRow& row : rows) {
        // An assertion rather than an expectation, because k is dereferenced in the checks that
        // follow.
        const Known* k = classOf(row);
        ASSERT_NE(k, nullptr) << row.name << ": a look-up of no runnable class";
        EXPECT_STREQ(row.name, k->name);
        EXPECT_EQ(row.getExtend, k->getExtend) << row.name << ": the listing of another class";
        // The expected context is the class name between "try " and "*", for example "try
        // ZYRMapValues*". The random-sample row alone has a blank before the star.
        const std::string context = std::strcmp(row.name, "ZYRGetRandomSample") == 0
                                        ? "try ZYRGetRandomSample *"
                                        : "try " + std::string(row.name) + "*";
        // One side is a std::string, so this compares the characters and not the addresses.
        EXPECT_EQ(row.context, context);
        // insert reports false in second when the number is already in the set, which exposes a
        // class with two rows.
        EXPECT_TRUE(seen.insert(k->number).second) << row.name << " twice";
    }
    // Comparing whole sets finds a class without a row as well as a row with a number outside 8 to
    // 40. A new runnable class needs this bound, the list in classes() and the order in the next
    // test extended together.
    std::set<ZYR_MiningClass> runnable;
    for (ZYR_MiningClass c = 8; c <= 40; ++c)
        runnable.insert(c);
    EXPECT_EQ(seen, runnable);
}

// The order decides which object wins when two classes hold the same name, so moving a row changes
// what the runner runs. The numbers are class numbers: the list starts with 14 because the
// ZYRSequence row comes first.
TEST(RunnerClassTable, SearchOrder) {
    // Settings sequences; association and sequential patterns; clustering,
    // classification, prediction; similar sequences; descriptive
    // statistics; the statistics settings; the data-preparation functions
    // in the order of the runner's documentation.
    const std::vector<ZYR_MiningClass> order = {14, 8,  9,  12, 11, 13, 10, 34, 35, 36, 37,
                                                38, 39, 40, 21, 31, 28, 26, 32, 17, 25, 33,
                                                15, 30, 27, 16, 18, 19, 22, 24, 20, 29, 23};
    std::vector<ZYR_MiningClass> got;
    for (const ZYRRunnerClassRow& row : zyrRunnerClassRows()) {
        const Known* k = classOf(row);
        // An unknown row is recorded as 0, which the expected list does not contain, so it shows
        // up as a mismatch at its position instead of a null dereference.
        got.push_back(k != nullptr ? k->number : 0);
    }
    EXPECT_EQ(got, order);
}

class RunnerClassLookups : public ZYRMiningBaseTest {};

// Calls the look-ups of each row against a newly created base that holds no settings, so a correct
// row returns 0 and finds nothing.
TEST_F(RunnerClassLookups, EachRowLooksUpAndListsOnAMiningBase) {
    ZYRMiningBase* base = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("RUNNERCLASSES", base), 0);
    ASSERT_NE(base, nullptr);
    for (const ZYRRunnerClassRow& row : zyrRunnerClassRows()) {
        // The output starts as a non-null address, so a look-up that returns 0 without writing its
        // result is noticed. The pointer is only compared, never dereferenced.
        char marker = 0;
        ZYRSettings* settings = reinterpret_cast<ZYRSettings*>(&marker);
        EXPECT_EQ(row.getElement(*base, "nothing of this name", settings), 0) << row.name;
        EXPECT_EQ(settings, nullptr) << row.name;
        // The stale entry proves that the listing empties the caller's map before filling it, even
        // when there is nothing to add.
        ZYRSettingsSet all = {{"stale", nullptr}};
        EXPECT_EQ(row.getExtend(*base, all), 0) << row.name;
        EXPECT_TRUE(all.empty()) << row.name;
    }
    // The same miss through the public search: the rows are all tried, and the result is null
    // rather than an error.
    EXPECT_EQ(zyrGetAnySettings(*base, "nothing of this name"), nullptr);
    delete base;
}

} // namespace
