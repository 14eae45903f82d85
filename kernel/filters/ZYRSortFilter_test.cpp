// Sorting filters: record order by one and two keys, records without a key
// value, values collected for quantiles and extremes, the quantile index,
// inputs of undetermined or underestimated size, and the output form.
#include "kernel/filters/ZYRInSortFilter.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/filters/ZYROutSortFilter.h"
#include "kernel/input/ZYRDataCursorAux.h"
#include "tests/kernel/fields_messages.h"
#include "tests/kernel/filters_test_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A missing value becomes "?", the same mark the tests put into their input rows, so expected
// lines can be written in one notation. Validity is tested first, so a field without a value is
// never read.
std::string text(ZYRField* f) {
    if (!f->hasValidValue()) {
        return "?";
    }
    if (f->isNumeric()) {
        std::ostringstream os;
        // Default stream formatting drops trailing zeros, so 3.0 prints as "3" and an expected
        // line can read "3,a". It keeps six significant digits, enough for the small numbers used
        // here.
        os << f->getRealValue();
        return os.str();
    }
    const char* t = f->getStringValue();
    return t != nullptr ? t : "";
}

// Every record of a pass as "v1,v2,..".
std::vector<std::string> pass(ZYRDataInput& in) {
    // The array belongs to this function and is deleted with it; the fields it points to are not.
    // They hold the current record only, so each line is built before the next getNextRecord
    // overwrites them.
    std::unique_ptr<ZYRArray<ZYRField*>> fields(in.getFields());
    std::vector<std::string> out;
    while (in.getNextRecord()) {
        std::string line;
        for (long i = 0; i < fields->numberOfElements(); ++i) {
            line += (i > 0 ? "," : "") + text(fields->get(i));
        }
        out.push_back(line);
    }
    return out;
}

// Builds an input from its textual description; the caller owns the result. A failed check does
// not end the function, because the ASSERT macros need a void return type, so callers test the
// pointer before they use it.
ZYRDataSourceInput* makeInput(const std::string& par) {
    std::istringstream in(par);
    // This is shared state that outlives a call, so it is reset before each parse.
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    ZYRDataSourceInput* input = nullptr;
    short rc = ZYRDataCursorAux::createDataSourceInput(in, input, ZYR_CT_MAIN);
    EXPECT_EQ(rc, 0);
    return input;
}

// A data output that lists the records pushed into it.
class ListOutput : public ZYRDataOutput {
public:
    short initRecord(ZYRArray<ZYRField*>* fields) override {
        // The array is borrowed, not copied: it must outlive the pushes, and initRecord must come
        // before the first putRecordRC.
        ivFields = fields;
        return 0;
    }
    short open(long) override { return 0; }
    long getState() override { return 0; }
    // The values are turned into text at the moment of the push, since the same field objects
    // carry the next record afterwards.
    short putRecordRC() override {
        std::string line;
        for (long i = 0; i < ivFields->numberOfElements(); ++i) {
            line += (i > 0 ? "," : "") + text(ivFields->get(i));
        }
        lines.push_back(line);
        return 0;
    }
    short finish() override { return 0; }
    short close() override { return 0; }
    std::vector<std::string> lines;

private:
    ZYRArray<ZYRField*>* ivFields = nullptr;
};

} // namespace

TEST(ZYRSortFilter, RecordsComeOutInKeyOrder) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> records; // k, c
        // Key columns are indexes into {k, c}: 0 is the number and 1 the text.
        int key1;                                      // column of the first key
        ZYRSortFilter::OrderDirection dir1;
        int key2; // -1: none
        std::vector<std::string> expected;
    };
    using D = ZYRSortFilter::OrderDirection;
    const D up = ZYRSortFilter::ZYR_ASCENDING;
    const D down = ZYRSortFilter::ZYR_DESCENDING;
    const std::vector<Case> cases = {
        {"number descending",
         {{"3", "a"}, {"1", "b"}, {"2", "c"}},
         0,
         down,
         -1,
         {"3,a", "2,c", "1,b"}},
        {"text by bytes", {{"1", "a"}, {"2", "Z"}, {"3", "b"}}, 1, up, -1, {"2,Z", "1,a", "3,b"}},
        {"text then number", {{"1", "c"}, {"3", "b"}, {"2", "b"}}, 1, up, 0, {"2,b", "3,b", "1,c"}},
        {"number then text, descending",
         {{"1", "x"}, {"2", "y"}, {"1", "z"}},
         0,
         down,
         1,
         {"2,y", "1,z", "1,x"}},
        {"missing keys are left out", {{"?", "a"}, {"5", "b"}, {"4", "?"}}, 0, up, 1, {"5,b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZYRTestInput in({"N:k", "C:c"});
        for (const auto& r : c.records) {
            in.addRecord(r);
        }
        ZYRInSortFilter sort(&in);
        sort.setSortKey(in.column(c.key1), c.dir1);
        if (c.key2 >= 0) {
            // The second key is passed as ascending even in the descending case. The expected
            // order there, "1,z" before "1,x", shows that the direction of the first key governs
            // both.
            sort.setSortKey2(in.column(c.key2), up);
        }
        ASSERT_EQ(sort.open(), 0);
        // In the case with missing keys, "?,a" lacks the first key and "4,?" the second, so just
        // "5,b" remains: a record needs a value in each key that is set.
        EXPECT_EQ(pass(sort), c.expected);
        EXPECT_EQ(sort.getState(), 1);
        EXPECT_EQ(sort.rewind(), 0);
        // After the rewind the same list must come out again. Together with the single open
        // counted below, this shows that the second pass does not open the input anew.
        EXPECT_EQ(pass(sort), c.expected);
        sort.close();
        EXPECT_EQ(sort.getState(), 3);
        EXPECT_EQ(in.opens(), 1);
    }
}

// With n = 10, x = n * q / 100 is rounded, a half going down, and the index is one less. So 25
// gives x = 2.5, then 2, index 1, while 26 gives 2.6, then 3, index 2. Percentages outside 0 to
// 100 end at the first or last index.
TEST(ZYRSortFilter, QuantileIndexRoundsHalvesTowardZero) {
    const std::vector<std::pair<double, long>> cases = {{0, 0},   {25, 1},  {26, 2}, {50, 4},
                                                        {100, 9}, {150, 9}, {-10, 0}};
    for (const auto& [q, index] : cases) {
        EXPECT_EQ(ZYRSortFilter::getQuantIndex(10, q), index) << "q " << q;
    }
    EXPECT_EQ(ZYRSortFilter::getQuantIndex(4, 62.5), 1); // x = 2.5 gives 2
    // x = 0.5 rounds to 0, and the index stays at 0 instead of becoming -1.
    EXPECT_EQ(ZYRSortFilter::getQuantIndex(1, 50), 0);
}

TEST(ZYRSortFilter, CollectedValuesGiveQuantilesAndExtremes) {
    ZYRTestInput in({"N:x", "N:y", "N:z"});
    const double xs[] = {7, 3, 9, 1, 5, 10, 2, 8, 4, 6};
    for (double x : xs) {
        // x takes 1 to 10 in mixed order, y is -x for x up to 5 and missing otherwise, and z is
        // always missing. This covers a full, a partly filled and an empty value list in one pass.
        in.addRecord({std::to_string(x), x > 5 ? "?" : std::to_string(-x), "?"});
    }
    ZYRInSortFilter sort(&in);
    ZYRArray<ZYRNumericField*> valueFields(nullptr, 3);
    for (std::size_t i = 0; i < 3; ++i) {
        valueFields.addAsLast(in.numeric(i));
    }
    // No sort key is set, so the filter only collects values.
    sort.setSortValueFields(&valueFields);
    ASSERT_EQ(sort.open(), 0);
    EXPECT_EQ(pass(sort).size(), 10u); // passed through in input order
    ASSERT_EQ(sort.rewind(), 0);
    EXPECT_EQ(pass(sort).size(), 10u); // the second pass collects nothing more

    ZYRArray<long> percents(0, 4);
    for (long q : {0L, 25L, 50L, 100L}) {
        percents.addAsLast(q);
    }
    // The caller owns each returned array. For ten values the percentages give x = 0, 2.5, 5 and
    // 10, hence the indexes 0, 1, 4 and 9 of the ascending values.
    std::unique_ptr<ZYRArray<double>> qx(sort.GetQuantiles(in.numeric(0), &percents));
    ASSERT_NE(qx, nullptr);
    EXPECT_EQ(qx->numberOfElements(), 4);
    EXPECT_EQ((std::vector<double>{qx->get(0), qx->get(1), qx->get(2), qx->get(3)}),
              (std::vector<double>{1, 2, 5, 10}));
    // y holds -5 .. -1 (missing values left out): n = 5.
    std::unique_ptr<ZYRArray<double>> qy(sort.GetQuantiles(in.numeric(1), &percents));
    EXPECT_EQ(qy->get(1), -5); // x = 1.25 rounds to 1
    EXPECT_EQ(qy->get(2), -4); // x = 2.5 rounds to 2
    std::unique_ptr<ZYRArray<double>> qz(sort.GetQuantiles(in.numeric(2), &percents));
    for (long i = 0; i < 4; ++i) {
        // A registered field without any value yields zeros, not a null result.
        EXPECT_EQ(qz->get(i), 0.0);
    }
    std::unique_ptr<ZYRArray<double>> low(sort.getMinValues(in.numeric(0), 3));
    std::unique_ptr<ZYRArray<double>> high(sort.getMaxValues(in.numeric(0), 3));
    // Asking for 30 extremes when y has five values shortens the result to five. Extremes come
    // outermost first, so the maxima descend.
    std::unique_ptr<ZYRArray<double>> few(sort.getMaxValues(in.numeric(1), 30));
    EXPECT_EQ((std::vector<double>{low->get(0), low->get(1), low->get(2)}),
              (std::vector<double>{1, 2, 3}));
    EXPECT_EQ((std::vector<double>{high->get(0), high->get(1), high->get(2)}),
              (std::vector<double>{10, 9, 8}));
    EXPECT_EQ(few->numberOfElements(), 5);

    ZYRNumericField other("other", ZYR_FT_CONTINUOUS, new ZYRFieldDescr(4));
    // A field that was not registered for collection gives null, unlike the registered but empty
    // z.
    EXPECT_EQ(sort.GetQuantiles(&other, &percents), nullptr);
    sort.close();
    // Collected values do not survive close, so results must be fetched before it.
    EXPECT_EQ(sort.GetQuantiles(in.numeric(0), &percents), nullptr);
}

TEST(ZYRSortFilter, KeyQuantilesOverTheKeptRecords) {
    ZYRTestInput in({"N:k"});
    ZYRInSortFilter sort(&in);
    sort.setSortKey(in.column(0), ZYRSortFilter::ZYR_DESCENDING);
    long percents[] = {0, 50, 100};
    // Starting at -1 makes it visible that the zeros expected for an empty input were really
    // written.
    double results[3] = {-1, -1, -1};
    ASSERT_EQ(sort.open(), 0);
    ASSERT_EQ(sort.getQuantiles(3, percents, results), 0);
    EXPECT_EQ((std::vector<double>(results, results + 3)), (std::vector<double>{0, 0, 0}));
    sort.close();
    for (double v : {30.0, 10.0, 20.0, 40.0}) {
        in.addRecord({std::to_string(v)});
    }
    ASSERT_EQ(sort.open(), 0);
    // No record is fetched first: the key quantiles are available right after open. They follow
    // ascending order although the key sorts descending, so 50 percent of four records gives x =
    // 2, index 1, value 20.
    ASSERT_EQ(sort.getQuantiles(3, percents, results), 0);
    EXPECT_EQ((std::vector<double>(results, results + 3)), (std::vector<double>{10, 20, 40}));
}

TEST(ZYRSortFilter, AnInputOfUndeterminedSizeCannotBeSorted) {
    ZYRTestMessages messages;
    // The doubled backslashes leave a backslash and an n in the command for printf to expand. A
    // real line break there would split the command line of the description.
    std::unique_ptr<ZYRDataSourceInput> pipe(makeInput("PIPED\ndatatype PIPE\n"
                                                       "command printf '1\\n2\\n'\n"
                                                       "recllen 4\ndatafields 1\nK\n"
                                                       "num single 1 1 3 \n"
                                                       "computed-fields 0\n"
                                                       "record-filter-disjunctions 0\n"));
    ASSERT_NE(pipe, nullptr);
    // The refusal must not depend on a key, since collecting values alone needs the input size as
    // well.
    for (bool keyed : {true, false}) {
        SCOPED_TRACE(keyed ? "with a key" : "without a key");
        ZYRInSortFilter sort(pipe.get());
        if (keyed) {
            sort.setSortKey(pipe->findField("K"), ZYRSortFilter::ZYR_ASCENDING);
        }
        EXPECT_EQ(sort.open(), -2);
        EXPECT_EQ(sort.getState(), 2);
        EXPECT_EQ(messages.lastNumber(), 2204);
        sort.close();
    }
}

TEST(ZYRSortFilter, MoreRecordsThanTheEstimateAreAllDelivered) {
    ZYRTestMessages messages;
    // mkdtemp replaces the X characters in place, so the name must be a writable array.
    char dir[] = "/tmp/zyrsortXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string data = std::string(dir) + "/lines.dat";
    {
        // The inner scope closes the stream, which flushes the data before the input reads the
        // file.
        std::ofstream out(data);
        for (int i = 0; i < 2000; ++i) {
            char line[32];
            // 7919 and 2000 share no factor, so each key from 0 to 1999 occurs exactly once. A
            // line has 20 characters and a line break, so the file holds 42000 bytes, which at the
            // declared record length of 80 would be only 525 records.
            std::snprintf(line, sizeof line, "%10d row%-6d", (i * 7919) % 2000, i);
            out << line << "\n";
        }
    }
    std::unique_ptr<ZYRDataSourceInput> flat(
        makeInput("LINES\ndatatype UVXFILE\ndatafiles 1\n" + data +
                  "\nrecllen 80\ndatafields 2\nK\nnum single 1 1 10 \nT\ncat single 1 12 20 \n\n"
                  "computed-fields 0\nrecord-filter-disjunctions 0\n"));
    ASSERT_NE(flat, nullptr);
    ZYRInSortFilter sort(flat.get());
    sort.setSortKey(flat->findField("K"), ZYRSortFilter::ZYR_ASCENDING);
    ASSERT_EQ(sort.open(), 0);
    EXPECT_LT(sort.getInputSize(), 1000); // the cursor's estimate
    long n = 0;
    double last = -1;
    ZYRField* key = flat->findField("K");
    while (sort.getNextRecord()) {
        // The strict comparison is valid because no key repeats; starting at -1 lets key 0 pass.
        EXPECT_GT(key->getRealValue(), last);
        last = key->getRealValue();
        ++n;
    }
    EXPECT_EQ(n, 2000);
    sort.close();
    std::filesystem::remove_all(dir);
}

TEST(ZYRSortFilter, OutputFormSortsPushedRecords) {
    ZYRTestInput in({"N:k", "C:c"});
    std::unique_ptr<ZYRArray<ZYRField*>> fields(in.getFields());
    ListOutput list;
    ZYROutSortFilter sort(&list);
    sort.setSortKey(in.column(0), ZYRSortFilter::ZYR_ASCENDING);
    ZYRArray<ZYRNumericField*> values(nullptr, 1);
    values.addAsLast(in.numeric(0));
    sort.setSortValueFields(&values);
    ASSERT_EQ(sort.initRecord(fields.get()), 0);
    ASSERT_EQ(sort.open(0), 0); // callers that do not know the count
    for (int i = 0; i < 100; ++i) {
        // 37 and 100 share no factor, so the keys are 0 to 99, each once. Key 99 comes from i =
        // 27, as 27 * 37 = 999, which explains the last line "99,r27".
        in.numeric(0)->setValue((i * 37) % 100);
        in.categorical(1)->setValue(("r" + std::to_string(i)).c_str());
        ASSERT_EQ(sort.putRecord(), 1);
    }
    ASSERT_EQ(sort.finish(), 0);
    ASSERT_EQ(list.lines.size(), 100u);
    EXPECT_EQ(list.lines.front(), "0,r0");
    EXPECT_EQ(list.lines.back(), "99,r27");

    ZYRArray<long> median(0, 1);
    median.addAsLast(50);
    std::unique_ptr<ZYRArray<double>> before(sort.GetQuantiles(in.numeric(0), &median));
    // n = 100 and 50 percent give x = 50, index 49, and the value there is 49.
    EXPECT_EQ(before->get(0), 49);
    // Both the kept records and the collected values are dropped here. The later median of 500 and
    // the count of 3 would be wrong if any of the first hundred remained.
    sort.forgetRecords();
    for (double v : {500.0, 700.0, 600.0}) {
        in.numeric(0)->setValue(v);
        sort.putRecordRC();
    }
    // completeSort makes the new values ready for quantiles without a call of finish.
    sort.completeSort();
    std::unique_ptr<ZYRArray<double>> after(sort.GetQuantiles(in.numeric(0), &median));
    EXPECT_EQ(after->get(0), 500); // x = 1.5 rounds to 1
    EXPECT_EQ(sort.getKeptCount(), 3);
    EXPECT_EQ(sort.close(), 0);
    EXPECT_EQ(sort.getState(), 3);

    // Without a key: only values are collected, nothing is pushed on.
    ZYROutSortFilter valuesOnly;
    valuesOnly.setSortValueFields(&values);
    valuesOnly.initRecord(fields.get());
    ASSERT_EQ(valuesOnly.open(0), 0);
    for (double v : {3.0, 1.0, 2.0}) {
        in.numeric(0)->setValue(v);
        valuesOnly.putRecordRC();
    }
    EXPECT_EQ(valuesOnly.finish(), 0);
    std::unique_ptr<ZYRArray<double>> high(valuesOnly.getMaxValues(in.numeric(0), 1));
    EXPECT_EQ(high->get(0), 3);
    // A count of 0 is accepted as not known, but a negative one is refused and leaves the filter
    // in state 2.
    EXPECT_EQ(valuesOnly.open(-1), -2);
    EXPECT_EQ(valuesOnly.getState(), 2);
}
