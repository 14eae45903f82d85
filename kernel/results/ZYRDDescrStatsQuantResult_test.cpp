// The descriptive-statistics result: its file with two quantile results and
// a bivariate field byte for byte, the checks of quantile results, the
// partitions made on the fly, the numeric locale of the reader and saves
// that are refused.
#include "kernel/results/ZYRDDescrStatsQuantResult.h"

#include "tests/results/models_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

using zyrtest::arrayOf;
using zyrtest::MessageLog;
using zyrtest::ModelFields;
using zyrtest::modelsFixture;
using zyrtest::readFile;
using zyrtest::ScratchDir;
using zyrtest::writeFile;

namespace {

// Checks the descriptive-statistics result through files written to a scratch directory and
// compared with a golden file. The fixture struct builds the result that the golden file
// describes: one partition, a bivariate field and two quantile results, which join the result
// while they are constructed. The round trip saves, reads and saves again, while the quantile
// tests provoke refusals and compare the logged message numbers. The last test covers what must
// survive a failure: the caller's numeric locale and the file already on disk.
struct GoldenDescrStats {
    ModelFields fields{true};
    // Must stand before result: members are initialized in this order, so a later rc would be set
    // back to -1 after result's constructor had stored its code there.
    short rc = -1;
    ZYRDDescrStatsQuantResult result;

    explicit GoldenDescrStats(const std::string& file) : result(rc, "Seg", file.c_str()) {
        EXPECT_EQ(rc, 0);
        result.setResultType(ZYR_DESC_STAT_QUANT_RESULT);
        fields.bind(result);
        short prc = -1;
        // No pointer is kept, because the partition registers itself with the result given as its
        // owner.
        new ZYRDPartition(prc, "Part A", &result, &fields.cs, &fields.ds);
        EXPECT_EQ(prc, 0);
        EXPECT_EQ(result.setBivarStatsField("Color"), 0);
        ZYRArray<double> limits = arrayOf<double>({0.25, 0.5, 0.75});
        ZYRArray<double> values = arrayOf<double>({10, 20, 20});
        ZYRArray<double> lowest = arrayOf<double>({3});
        ZYRArray<double> highest = arrayOf<double>({97});
        short qrc = -1;
        new ZYRDQuantileResult(qrc, &result, "Age", &limits, &values, &lowest, &highest);
        EXPECT_EQ(qrc, 0);
        ZYRArray<double> l2 = arrayOf<double>({0.5});
        ZYRArray<double> v2 = arrayOf<double>({300});
        ZYRArray<double> h2 = arrayOf<double>({900});
        // The lowest values are null on purpose, so the file also covers an absent array; the
        // round trip expects null again for Income.
        new ZYRDQuantileResult(qrc, &result, "Income", &l2, &v2, nullptr, &h2);
        EXPECT_EQ(qrc, 0);
    }
};

} // namespace

TEST(results_io, DescrStatsWithQuantilesByteForByteAndBack) {
    MessageLog log;
    ScratchDir dir;
    std::string file = dir.file("d");
    std::string golden = readFile(modelsFixture("models_descrstats.golden"));
    {
        // The inner block destroys the written result before its file is read, so what comes back
        // can only stem from the file.
        GoldenDescrStats g(file);
        ASSERT_EQ(g.result.save(), 0);
    }
    EXPECT_EQ(readFile(file), golden);
    short rc = -1;
    ZYRDDescrStatsQuantResult back(rc, file.c_str());
    ASSERT_EQ(rc, 0) << log.text();
    EXPECT_STREQ(back.getBivarStatsField(), "Color");
    ASSERT_EQ(back.numberOfPartitions(), 1);
    EXPECT_NE(dynamic_cast<ZYRDPartition*>(back.getPartition(0)), nullptr);
    ASSERT_NE(back.getQuantileResults(), nullptr);
    EXPECT_EQ(back.getQuantileResults()->numberOfElements(), 2);
    ZYRDQuantileResult* income = back.getQuantileResult("Income");
    ASSERT_NE(income, nullptr);
    EXPECT_EQ(income->getLowestValues(), nullptr);
    EXPECT_DOUBLE_EQ(income->getHighestValues()->get(0), 900.0);
    EXPECT_DOUBLE_EQ(back.getQuantileResult("Age")->getValues()->get(2), 20.0);
    std::string again = dir.file("again");
    // Points the loaded result at a second file. When that save also equals the golden bytes,
    // reading has lost nothing that the writer puts out.
    ASSERT_EQ(back.updateResultFile(again.c_str()), 0);
    ASSERT_EQ(back.save(), 0);
    EXPECT_EQ(readFile(again), golden);

    // A quantile result handed back is the caller's again.
    std::unique_ptr<ZYRDQuantileResult> taken(income);
    // Until this call both the result and the unique_ptr would delete the object; taking it out of
    // the list leaves the unique_ptr as its one owner.
    back.removeQuantileResult(income);
    EXPECT_EQ(back.getQuantileResult("Income"), nullptr);
    // Removing an entry that is no longer listed, or null, must change nothing and log nothing,
    // which the empty log below confirms.
    back.removeQuantileResult(income);
    back.removeQuantileResult(nullptr);
    EXPECT_TRUE(log.numbers().empty()) << log.text();
}

TEST(results_quantiles, ChecksOfQuantileResults) {
    struct Case {
        const char* field;
        std::vector<double> limits;
        std::vector<double> values;
        std::vector<double> extremes;
        long message;
    };
    // Message 0 marks an accepted case. Limits must rise strictly, so 0.5, 0.5 gives 2153, while
    // values may repeat, as 10, 20, 20 does. The extremes go in as the lowest values, so both 2158
    // for 1 and 2159 for 100 come from that one argument.
    const std::vector<Case> cases = {
        {"Age", {0.25, 0.5, 0.75}, {10, 20, 20}, {}, 0},
        {"Age", {0.5, 0.5}, {10, 20}, {}, 2153},
        {"Age", {-0.1}, {10}, {}, 2152},
        {"Age", {0.25, 0.5, 0.75}, {10, 20}, {}, 2154},
        {"Age", {0.25, 0.5}, {20, 10}, {}, 2155},
        {"Age", {0.5}, {2}, {}, 2156},
        {"Age", {0.5}, {98}, {}, 2157},
        {"Age", {0.5}, {50}, {1}, 2158},
        {"Age", {0.5}, {50}, {100}, 2159},
        {"", {0.5}, {50}, {}, 2151},
        // Not a continuous field of the result: no range checks.
        {"Weight", {0.5}, {5000}, {-7}, 0},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh log for each case lets the comparison below demand exactly one message, with
        // nothing carried over from the case before.
        MessageLog log;
        ModelFields fields(true);
        short rc = -1;
        ZYRDDescrStatsQuantResult result(rc, "Q", dir.file("q").c_str());
        fields.bind(result);
        ZYRArray<double> limits(0.0, 2);
        for (double v : c.limits) {
            limits.addAsLast(v);
        }
        ZYRArray<double> values(0.0, 2);
        for (double v : c.values) {
            values.addAsLast(v);
        }
        ZYRArray<double> extremes(0.0, 2);
        for (double v : c.extremes) {
            extremes.addAsLast(v);
        }
        short qrc = 0;
        auto* q =
            new ZYRDQuantileResult(qrc, &result, c.field, &limits, &values, &extremes, nullptr);
        // An accepted quantile result belongs to the result, which destroys it at the end of the
        // loop body, so this branch must not delete q.
        if (c.message == 0) {
            EXPECT_EQ(qrc, 0);
            EXPECT_EQ(result.getQuantileResult(c.field), q);
            EXPECT_TRUE(log.numbers().empty()) << log.text();
        } else {
            EXPECT_EQ(qrc, -2);
            // Null rather than an empty list: a refused first quantile result does not even bring
            // the list into being.
            EXPECT_EQ(result.getQuantileResults(), nullptr);
            EXPECT_EQ(log.numbers(), std::vector<long>{c.message});
            // A refused object never joined the list, so the test still owns it.
            delete q;
        }
    }
    MessageLog log;
    short qrc = 0;
    // Without an owner there is no list to join, so the object can live on the stack.
    ZYRDQuantileResult orphan(qrc, nullptr, "Age", nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(qrc, -2);
    EXPECT_EQ(log.numbers(), std::vector<long>{2150});
}

TEST(results_quantiles, DuplicatesPartitionsAndTheBivariateField) {
    MessageLog log;
    ScratchDir dir;
    std::string file = dir.file("p");
    ModelFields fields(true);
    short rc = -1;
    ZYRDDescrStatsQuantResult result(rc, "Q", file.c_str());
    fields.bind(result);
    short qrc = -1;
    // Null arrays are accepted, so a quantile result may start out with nothing but its field.
    new ZYRDQuantileResult(qrc, &result, "Age", nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(qrc, 0);
    auto* second = new ZYRDQuantileResult(qrc, &result, "Age", nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(qrc, -2);
    delete second;
    EXPECT_EQ(result.getQuantileResults()->numberOfElements(), 1);

    // With no partition yet the next free number is 0, so 1 would leave a gap and is refused with
    // 2162.
    EXPECT_EQ(result.updateStatsWithCreate("first", 1), -2);
    EXPECT_EQ(result.numberOfPartitions(), 0);
    EXPECT_EQ(result.updateStatsWithCreate("first", 0), 0);
    // Partition 0 exists by now, so the record is added to it and the name "again" is ignored; the
    // name check below still finds "first".
    EXPECT_EQ(result.updateStatsWithCreate("again", 0), 0);
    EXPECT_EQ(result.updateStatsWithCreate("second", 1), 0);
    ASSERT_EQ(result.numberOfPartitions(), 2);
    EXPECT_STREQ(result.getPartition(0)->getName(), "first");
    EXPECT_EQ(result.setBivarStatsField("Nothing"), -2);
    EXPECT_EQ(result.getBivarStatsField(), nullptr);
    // The messages stand in the order of the refused calls: the duplicate, the gap, the unknown
    // field. The successful calls in between add none.
    EXPECT_EQ(log.numbers(), (std::vector<long>{2160, 2162, 2161}));

    // No quantile field and no split field: "0" and "0" behind the body.
    MessageLog quiet;
    ModelFields plain;
    ZYRDDescrStatsQuantResult empty(rc, "E", file.c_str());
    plain.bind(empty);
    ASSERT_EQ(empty.save(), 0);
    std::string text = readFile(file);
    // Seven characters cover the three last lines: three for -1 and its line break, two for each
    // 0.
    EXPECT_EQ(text.substr(text.size() - 7), "-1\n0\n0\n") << text;
    ZYRDDescrStatsQuantResult back(rc, file.c_str());
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(back.getQuantileResults(), nullptr);
    EXPECT_EQ(back.getBivarStatsField(), nullptr);
}

TEST(results_safety, DescrStatsReaderKeepsTheLocaleAndRefusedSavesKeepTheFile) {
    MessageLog log;
    ScratchDir dir;
    std::string good = readFile(modelsFixture("models_descrstats.golden"));
    std::string damaged = dir.file("damaged");
    // Cutting off the last 25 characters lets the reader get far into the file before it fails, so
    // the locale must be restored on a late error return.
    writeFile(damaged, good.substr(0, good.size() - 25));
    // setlocale returns null where this locale is not installed; the check is then skipped instead
    // of failing.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {
        for (const std::string& file : {modelsFixture("models_descrstats.golden"), damaged}) {
            short rc = 0;
            ZYRDDescrStatsQuantResult r(rc, file.c_str());
            EXPECT_EQ(rc, file == damaged ? -2 : 0) << file;
            EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8") << file;
        }
        // The locale belongs to the whole process, so it is set back for whatever runs next.
        std::setlocale(LC_NUMERIC, "C");
    }
    std::string file = dir.file("kept");
    writeFile(file, good);
    // This constructor does not touch the file, so the good content is still there when the save
    // is refused.
    GoldenDescrStats g(file);
    short qrc = -1;
    // The line break passes the constructor and is refused at saving with 2213, before the
    // existing file is replaced.
    new ZYRDQuantileResult(qrc, &g.result, "In\ncome", nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(qrc, 0);
    EXPECT_EQ(g.result.save(), -2);
    EXPECT_EQ(readFile(file), good);
    std::vector<long> numbers = log.numbers();
    ASSERT_FALSE(numbers.empty());
    // Looks at the last number alone, since reading the damaged file may have logged messages
    // earlier in this test.
    EXPECT_EQ(numbers.back(), 2213);
}
