// The statistics filter over a flat file: passes, complete statistics and
// their values. The expected values were computed once from the fixture
// (the bucket counts as R's table(cut(x, c(-Inf, L, Inf), right=FALSE))).
#include "kernel/filters/ZYRInStatisticsFilter.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDataCursorAux.h"
#include "tests/results/results_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using zyrtest::MessageLog;

namespace {

// Reads a flat file of 24 records through the filter and compares the statistics with fixed
// values. openFixture builds the input from a parameter text, readAll drives one pass, and names
// makes a field choice. The first test runs two full passes over all fields; the second covers
// chosen fields, skipped records, the end of a pass by close, and a choice that matches no field.
// Each test opens filters of its own, so no statistics carry over between tests.
std::string fixture(const std::string& name) {
    const char* dir = std::getenv("ZYR_SOURCE_DIR");
    std::string top = dir != nullptr && *dir != '\0' ? dir : "";
    if (top.empty()) {
        std::string here = __FILE__;
        // Without the variable, the top directory comes from the path that the compiler was given:
        // /src/kernel/filters/x.cpp gives /src. rfind takes the last match, so a directory of the
        // same name higher up does not shorten the path.
        top = here.substr(0, here.rfind("/kernel/filters/"));
    }
    return top + "/tests/fixtures/results/" + name;
}

// The filter over the fixture: Region (cat), Count (num), A (cont, limits
// 10 20 30) and S (cont, width 0.5 standard deviations).
std::unique_ptr<ZYRInStatisticsFilter> openFixture() {
    std::string par = "STATS\n"
                      "datatype UVXFILE\n"
                      "datafiles 1\n" +
                      fixture("stats_filter.dat") +
                      "\n"
                      "recllen 23\n"
                      "datafields 4\n"
                      "Region\n"
                      "cat single 1 1 5 \n"
                      "\n"
                      "Count\n"
                      "num single 1 7 9 \n"
                      "A\n"
                      "cont single 1 11 16 bucket-limits 3 10 20 30\n"
                      "S\n"
                      "cont single 1 18 23 bucket-width 0.5 width-unit stand-dev\n"
                      "computed-fields 0\n"
                      "record-filter-disjunctions 0\n";
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    std::istringstream in(par);
    ZYRDataSourceInput* input = nullptr;
    short rc = ZYRDataCursorAux::createDataSourceInput(in, input, ZYR_CT_MAIN);
    EXPECT_EQ(rc, 0);
    // Blank values count as missing, as in a mining program.
    input->allValuesAreValid(0);
    auto filter = std::make_unique<ZYRInStatisticsFilter>(input);
    // The caller gets the filter alone, so the filter has to delete the input made above; without
    // the flag the input would leak.
    filter->setOwnsLowerInput(1);
    return filter;
}

long readAll(ZYRDataInput& input) {
    long n = 0;
    while (input.getNextRecord()) {
        ++n;
    }
    return n;
}

ZYRArray<char*> names(std::initializer_list<const char*> list) {
    ZYRArray<char*> a(nullptr, 2);
    for (const char* n : list) {
        a.addAsLast(const_cast<char*>(n));
    }
    return a;
}

} // namespace

TEST(stats_filter, AllFieldsInTwoPasses) {
    MessageLog log;
    auto filter = openFixture();
    ASSERT_EQ(filter->open(), 0);
    // The bucket width of S depends on the standard deviation, which is known only after a whole
    // pass over the values. The first pass therefore cannot complete the statistics; the second
    // one does.
    EXPECT_EQ(filter->completeStatsInNextPass(), 0);
    EXPECT_EQ(readAll(*filter), 24);
    ASSERT_EQ(filter->rewind(), 0);
    EXPECT_EQ(filter->isComplete(), 0);
    EXPECT_EQ(filter->completeStatsInNextPass(), 1);
    EXPECT_EQ(readAll(*filter), 24);
    ASSERT_EQ(filter->rewind(), 0);
    EXPECT_EQ(filter->isComplete(), 1);

    const ZYRField* region = filter->findField("Region");
    ASSERT_NE(region, nullptr);
    const ZYRDiscreteStatistics* rs = region->getDiscreteStatistics();
    EXPECT_EQ(rs->getTotalFrequency(), 24);
    const std::vector<std::pair<const char*, long>> regions = {
        {"east", 5}, {"north", 9}, {"west", 7}, {"south", 3}};
    for (std::size_t i = 0; i < regions.size(); ++i) {
        EXPECT_STREQ(region->getHashTable()->original(static_cast<long>(i)), regions[i].first);
        EXPECT_EQ(rs->getFrequency(static_cast<long>(i)), regions[i].second);
    }

    const ZYRField* count = filter->findField("Count");
    EXPECT_EQ(count->getFieldType(), ZYR_FT_DISCRETE_NUMERIC);
    // The counts stand in index order, not in value order: index 0 is the value 2, seen twice, and
    // index 3 is the value 1, seen five times. They add up to 24, the record count.
    const std::vector<long> countFrequencies = {2, 6, 1, 5, 3, 7}; // values 2 5 4 1 6 3
    for (std::size_t i = 0; i < countFrequencies.size(); ++i) {
        EXPECT_EQ(count->getDiscreteStatistics()->getFrequency(static_cast<long>(i)),
                  countFrequencies[i]);
    }

    const ZYRContinuousStatistics* a = filter->findContField("A")->getContinuousStatistics();
    EXPECT_EQ(a->getTotalFrequency(), 24);
    // One of the 24 records has no valid A. It counts in the total but not in the valid values or
    // in the buckets, whose counts 5, 6, 8 and 4 add up to 23.
    EXPECT_EQ(a->getValidValues(), 23);
    EXPECT_DOUBLE_EQ(a->getMinimum(), 4.5);
    EXPECT_DOUBLE_EQ(a->getMaximum(), 37.1);
    EXPECT_DOUBLE_EQ(a->getValuesSum(), 462.0);
    EXPECT_DOUBLE_EQ(a->getSquaresSum(), 11377.04);
    // Three limits make four buckets, each closed on the left: below 10, 10 to under 20, 20 to
    // under 30, and 30 or more.
    const std::vector<long> buckets = {5, 6, 8, 4};
    for (std::size_t i = 0; i < buckets.size(); ++i) {
        EXPECT_EQ(a->getFrequency(static_cast<long>(i)), buckets[i]) << i;
    }

    const ZYRContinuousStatistics* s = filter->findContField("S")->getContinuousStatistics();
    EXPECT_EQ(s->getValidValues(), 24);
    // Exact comparison works here because these values are whole numbers that a double holds
    // exactly; those of A have fractions and get the tolerance of EXPECT_DOUBLE_EQ.
    EXPECT_EQ(s->getMinimum(), 15.0);
    EXPECT_EQ(s->getMaximum(), 86.0);
    EXPECT_EQ(s->getValuesSum(), 1099.0);
    EXPECT_EQ(s->getSquaresSum(), 67325.0);
    EXPECT_EQ(s->isComplete(), 1);
    EXPECT_EQ(s->getSumOfFrequencies(1), 24);
    filter->close();
}

TEST(stats_filter, ChosenFieldsSkippedRecordsAndClose) {
    MessageLog log;
    // The categorical field alone: complete after the first pass.
    auto filter = openFixture();
    ZYRArray<char*> chosen = names({"Region", "Nope"});
    filter->setWithStatistics(&chosen);
    ASSERT_EQ(filter->open(), 0);
    EXPECT_EQ(filter->completeStatsInNextPass(), 1);
    readAll(*filter);
    ASSERT_EQ(filter->rewind(), 0);
    EXPECT_EQ(filter->isComplete(), 1);
    EXPECT_EQ(filter->findField("A")->getFieldType(), ZYR_FT_CONTINUOUS);
    EXPECT_EQ(filter->findContField("A")->getContinuousStatistics(), nullptr) << "not chosen";

    // Skipped records stay out of the statistics; close ends the pass.
    ASSERT_EQ(filter->open(), 0);
    // A new open starts the statistics afresh although they were complete, so the pass counter is
    // back at 0.
    EXPECT_EQ(filter->getPassCounter(), 0);
    EXPECT_EQ(filter->skipRecord(4), 1);
    EXPECT_EQ(readAll(*filter), 20);
    filter->close();
    EXPECT_EQ(filter->getPassCounter(), 1);
    // The 24 records less the 4 skipped; 44 would mean that the earlier pass was still included.
    EXPECT_EQ(filter->findField("Region")->getDiscreteStatistics()->getTotalFrequency(), 20);

    // No field of these names: statistics off, records still pass.
    auto none = openFixture();
    ZYRArray<char*> nothing = names({"Nope"});
    none->setWithStatistics(&nothing);
    ASSERT_EQ(none->open(), 0);
    EXPECT_EQ(none->isWithStatistics(), 0);
    EXPECT_EQ(readAll(*none), 24);
    none->close();
}
