// Numeric fields: reading and writing the parameter block, cycles, the switch
// from discrete to continuous, summaries, fixed-width output.
#include "kernel/fields/ZYRNumericField.h"

#include "kernel/base/ZYRBuffer.h"
#include "tests/kernel/fields_messages.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Exercises ZYRNumericField with in-memory parameter blocks and short runs of values, while
// ZYRTestMessages captures the messages reported. readField builds a field from block text and
// parFormat writes it back, so round trips compare text with text. firstPass drives a statistics
// pass record by record and picks the update call by the field's current type, because that type
// can change in the middle of a pass. CommaLocale switches the numeric locale of the process for
// one test, and the tests that use it skip when the locale is not installed.
std::unique_ptr<ZYRNumericField> readField(const std::string& block, ZYR_FieldType type,
                                           short& rc) {
    std::istringstream in(block + "\nnext-field\n");
    // The flag is static and outlives the stream, so it is cleared before and after the read; a
    // state left by one block must not carry over into the next one.
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    auto field = std::make_unique<ZYRNumericField>(rc, in, "F", type, new ZYRFieldDescr(10));
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    return field;
}

std::string parFormat(const ZYRField& f) {
    std::ostringstream os;
    f.writeFieldParFormat(os, 0);
    return os.str();
}

class CommaLocale {
public:
    CommaLocale() {
        // A null locale only queries the current setting. The returned text may be overwritten by
        // the next setlocale call, so it is copied into a string before the switch.
        ivSaved = std::setlocale(LC_NUMERIC, nullptr);
        // On failure setlocale returns null and leaves the locale as it was, so the restore in the
        // destructor does no harm then.
        ivActive = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, ivSaved.c_str()); }
    bool active() const { return ivActive; }

private:
    std::string ivSaved;
    bool ivActive = false;
};

// A first statistics pass as the statistics filter runs it; returns the
// records (1-based) at which the field reported its switch.
std::vector<long> firstPass(ZYRNumericField& f, const std::vector<double>& values) {
    std::vector<long> switches;
    f.setAlwaysValid(0);
    // ZYRNumericField declares an initStatistics of its own, which hides the inherited one; the
    // qualified name is needed to reach the base version.
    f.ZYRField::initStatistics();
    for (std::size_t r = 0; r < values.size(); ++r) {
        f.setValue(values[r]);
        // The type is asked again for every record: once updateDiscrStatistics has turned the
        // field continuous, the next record must go to the continuous statistics.
        if (f.getFieldType() == ZYR_FT_CONTINUOUS) {
            f.updateContStatistics();
        } else {
            // Starting from -1, which counts as true, exposes an update that fails to set the
            // flag: every record would then be listed as a switch.
            int switched = -1;
            f.updateDiscrStatistics(switched);
            if (switched) {
                switches.push_back(static_cast<long>(r) + 1);
            }
        }
    }
    // The completion follows the type at the end of the pass. If the last record causes the
    // switch, the loop never took the continuous branch, yet the continuous statistics are the
    // ones to complete.
    if (f.getFieldType() == ZYR_FT_CONTINUOUS) {
        f.completeContStatistics();
    } else {
        f.completeDiscrStatistics();
    }
    return switches;
}

} // namespace

// A rejected value is not stored, and nothing after it is read. In the first case cycle-length -3
// fails, so cycle-begin 1 is never reached and both getters still answer 0.
TEST(ZYRNumericField, ReaderErrorsStopTheBlock) {
    struct Case {
        const char* block;
        ZYR_FieldType type;
        long message;
        std::vector<std::string> inserts;
    } cases[] = {
        {" cycle-length -3 cycle-begin 1", ZYR_FT_NUMERIC, 1290, {"F", "-3"}},
        {" bucket-width -2.5", ZYR_FT_CONTINUOUS, 1291, {"F", "-2.5"}},
        {" nb-buckets -4", ZYR_FT_NUMERIC, 1292, {"F", "-4"}},
        {" lowest-highest-limits 5 1.5", ZYR_FT_CONTINUOUS, 1293, {"F", "5", "1.5"}},
        {" width-unit furlongs", ZYR_FT_CONTINUOUS, 2002, {"furlongs"}},
        {" precision twelve", ZYR_FT_CONTINUOUS, 2002, {"twelve"}},
        {" nb-buckets 4.5", ZYR_FT_CONTINUOUS, 2002, {"4.5"}},
    };
    for (const Case& c : cases) {
        ZYRTestMessages log;
        short rc = 0;
        auto f = readField(c.block, c.type, rc);
        EXPECT_EQ(rc, -2) << c.block;
        EXPECT_EQ(log.lastNumber(), c.message) << c.block;
        std::vector<std::string> inserts = log.lastInserts();
        // Only the inserts listed in the case are compared; at() throws if the message carried
        // fewer.
        for (std::size_t i = 0; i < c.inserts.size(); ++i) {
            EXPECT_EQ(inserts.at(i), c.inserts[i]) << c.block;
        }
        EXPECT_EQ(f->getCycleLengthValue(), 0);
        EXPECT_EQ(f->getCycleBeginValue(), 0);
        EXPECT_EQ(f->getBucketWidth(), 0);
        EXPECT_EQ(f->getNumberOfBuckets(), 0);
        EXPECT_EQ(f->getLowestLimit(), 0);
        EXPECT_EQ(f->getHighestLimit(), 0);
    }
}

TEST(ZYRNumericField, ParameterBlockRoundTrip) {
    // rc starts at 1 so that the check for 0 proves the constructor has set it.
    short rc = 1;
    auto f =
        readField(" precision 8 cycle-length 24 cycle-begin 0 bucket-limits 3 1 5 9 width-unit "
                  "stand-dev",
                  ZYR_FT_CONTINUOUS, rc);
    ASSERT_EQ(rc, 0);
    std::string text = parFormat(*f);
    // The writer puts two blanks after bucket-limits where the input had one; reading this text
    // back below shows that the reader takes both forms.
    EXPECT_EQ(text, " precision 8 cycle-length 24 cycle-begin 0 bucket-limits  3 1 5 9 width-unit "
                    "stand-dev\n");
    EXPECT_EQ(f->getHashTable(), nullptr); // type 1 read from a parameter file

    auto back = readField(text, ZYR_FT_CONTINUOUS, rc);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(parFormat(*back), text);
    EXPECT_EQ(back->getPrecision(), 8);
    EXPECT_EQ(back->getCycleLengthValue(), 24);
    EXPECT_EQ(back->getWidthUnit(), ZYR_WU_STAND_DEV);
    ASSERT_NE(back->getBucketLimits(), nullptr);
    EXPECT_EQ(back->getBucketLimits()->numberOfElements(), 3);
    EXPECT_EQ(back->getBucketLimits()->get(2), 9);

    // The written text drops what equals a default: precision 12, the unit absolute and
    // cycle-length 0 all disappear, and an empty value range leaves just the line end.
    struct Case {
        const char* block;
        ZYR_FieldType type;
        const char* written;
    } cases[] = {
        {" precision 12 nb-buckets 10 lowest-highest-limits -2 2 width-unit nice-stand-dev",
         ZYR_FT_NUMERIC, " nb-buckets 10 lowest-highest-limits -2 2 width-unit nice-stand-dev\n"},
        {" bucket-width 0.5 width-unit absolute", ZYR_FT_CONTINUOUS, " bucket-width 0.5\n"},
        {" cycle-length 0 nb-buckets 5", ZYR_FT_CONTINUOUS, " nb-buckets 5\n"},
        // Type 2 has no bucketing; its value range follows the header line.
        {" precision 6 value-range 2\n1.5\n3", ZYR_FT_DISCRETE_NUMERIC,
         " precision 6\nvalue-range 2\n1.5\n3\n"},
        {" value-range 0", ZYR_FT_NUMERIC, "\n"},
    };
    for (const Case& c : cases) {
        auto g = readField(c.block, c.type, rc);
        EXPECT_EQ(rc, 0) << c.block;
        EXPECT_EQ(parFormat(*g), c.written) << c.block;
        // Reading the written form and writing it again must give the same text, so the short form
        // loses nothing that the writer would show.
        auto again = readField(parFormat(*g), c.type, rc);
        EXPECT_EQ(parFormat(*again), c.written) << c.block;
    }
}

TEST(ZYRNumericField, MiningBaseRecord) {
    short rc = 1;
    auto f = readField(" precision 8 cycle-length 24 cycle-begin 1 bucket-limits 2 0.5 9",
                       ZYR_FT_NUMERIC, rc);
    ASSERT_EQ(rc, 0);
    std::ostringstream os;
    f->writeFieldMnbFormat(os);
    // Unlike the parameter block, this record keeps its defaults in place. The limits follow on a
    // line of their own with their count in front, here 2 for 0.5 and 9; the second field below
    // has no limits and gets a plain 0 there.
    EXPECT_EQ(os.str(), "4 24 1 0 0 0 8 0 0 0\n2 0.5 9\n0\n0\n");

    auto g = readField(" nb-buckets 10 lowest-highest-limits -2 2 width-unit nice-stand-dev "
                       "value-range 2\n3\n1",
                       ZYR_FT_NUMERIC, rc);
    ASSERT_EQ(rc, 0);
    std::ostringstream gs;
    g->writeFieldMnbFormat(gs);
    EXPECT_EQ(gs.str(), "4 0 0 10 0 4 12 -2 2 0\n0\n2\n3\n1\n0\n");
}

TEST(ZYRNumericField, Cycle) {
    ZYRNumericField f("H", 8, ZYR_FT_DISCRETE_NUMERIC);
    f.setCycle(24, 0);
    struct Case {
        double value, cycled;
    } cases[] = {{25, 1}, {-1, 23}, {24, 0}, {23.5, 23.5}, {-49, 23}};
    // The end of the cycle is excluded, so 24 becomes 0, while 23.5 stays. Values below the
    // beginning are raised by whole cycles: -49 + 3 * 24 = 23.
    for (const Case& c : cases) {
        f.setValue(c.value);
        EXPECT_EQ(f.getRealValue(), c.cycled) << c.value;
        EXPECT_EQ(f.getRealValueOriginal(), c.value);
    }
    EXPECT_EQ(f.getCycleLength(), 24);
    // With length 7 and beginning 1 the cycle covers 1 up to but not including 8, so 8 wraps to 1
    // and not to 0.
    f.setCycle(7, 1); // weekdays 1 .. 7
    f.setValue(8);
    EXPECT_EQ(f.getRealValue(), 1);
}

TEST(ZYRNumericField, NumFieldSwitchesAtTheFiftyFirstValue) {
    std::vector<double> fifty;
    for (int v = 1; v <= 50; ++v) {
        fifty.push_back(v);
    }
    {
        ZYRTestMessages log;
        ZYRNumericField f("N", 8, ZYR_FT_NUMERIC);
        EXPECT_TRUE(firstPass(f, fifty).empty());
        // Fifty distinct values are still within the limit, so completing the pass settles the
        // type 4 field as discrete numeric and reports 2090 instead of a switch.
        EXPECT_EQ(f.getFieldType(), ZYR_FT_DISCRETE_NUMERIC);
        EXPECT_EQ(log.numbers(), std::vector<long>({2090}));
        EXPECT_EQ(log.lastInserts().at(1), "50");
    }
    std::vector<double> more = fifty;
    more.push_back(51);
    more.push_back(0); // missing after the switch
    ZYRTestMessages log;
    ZYRNumericField f("N", 8, ZYR_FT_NUMERIC);
    f.setAlwaysValid(0);
    f.ZYRField::initStatistics();
    std::vector<int> switched;
    for (std::size_t r = 0; r < more.size(); ++r) {
        // Records 1 to 51 are valid and record 52 is missing. It arrives after the switch, so it
        // must raise the total frequency to 52 but leave the valid count at 51.
        f.setValue(more[r], r < 51 ? 1 : 0);
        if (f.getFieldType() == ZYR_FT_CONTINUOUS) {
            f.updateContStatistics();
            switched.push_back(0);
        } else {
            int s = -1;
            f.updateDiscrStatistics(s);
            switched.push_back(s);
        }
    }
    f.completeContStatistics();
    std::vector<int> expected(52, 0);
    // Index 50 is the 51st record, the first to exceed the limit; the flag must be raised there
    // and on no other record.
    expected[50] = 1;
    EXPECT_EQ(switched, expected);
    EXPECT_EQ(log.numbers(), std::vector<long>({2089}));
    EXPECT_EQ(f.getFieldType(), ZYR_FT_CONTINUOUS);
    EXPECT_EQ(f.getHashTable(), nullptr);
    EXPECT_EQ(f.getDiscreteStatistics(), nullptr);
    long count = 0;
    double mean = 0, variance = 0, minimum = 0, maximum = 0;
    EXPECT_EQ(f.numericStats(count, mean, variance, minimum, maximum), 1);
    EXPECT_EQ(count, 51);
    EXPECT_EQ(mean, 26);
    // This is the sample variance: the squared deviations of 1 to 51 from 26 add up to 11050, and
    // 11050 / 50 = 221. Dividing by 51 would give about 216.7.
    EXPECT_EQ(variance, 221);
    EXPECT_EQ(minimum, 1);
    EXPECT_EQ(maximum, 51);
    EXPECT_EQ(f.getContinuousStatistics()->getTotalFrequency(), 52);
}

TEST(ZYRNumericField, SwitchReadsDictionaryTextsInTheProcessLocale) {
    CommaLocale comma;
    if (!comma.active()) {
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    }
    std::vector<double> values;
    for (int v = 0; v <= 50; ++v) {
        // The halves make a parsing error visible. A parser that expects a comma stops at the
        // point of "0.5" and yields 0, which would pull the minimum below 0.5.
        values.push_back(v + 0.5);
    }
    ZYRNumericField f("N", 8, ZYR_FT_NUMERIC);
    firstPass(f, values);
    ASSERT_EQ(f.getFieldType(), ZYR_FT_CONTINUOUS);
    long count = 0;
    double mean = 0, variance = 0, minimum = 0, maximum = 0;
    f.numericStats(count, mean, variance, minimum, maximum);
    EXPECT_EQ(count, 51);
    EXPECT_EQ(minimum, 0.5);
    EXPECT_EQ(maximum, 50.5);
    EXPECT_EQ(mean, 25.5);
}

TEST(ZYRNumericField, ForcedSwitchCarriesCountsOver) {
    ZYRTestMessages log;
    ZYRNumericField f("N", 8, ZYR_FT_NUMERIC);
    ZYRArray<double> range(0.0, 2);
    range.addAsLast(1);
    range.addAsLast(2);
    f.setValueRange(&range);
    // The values 1, 2 and 2 make three valid records. The 7 and the missing record added next
    // count only towards the total, hence 3 valid out of 5.
    firstPass(f, {1, 2, 2, 7}); // 7 is outside the range
    f.setValue(0, 0);
    int switched = 0;
    f.updateDiscrStatistics(switched);
    f.forceContinuous();
    EXPECT_EQ(log.lastNumber(), 2091);
    EXPECT_EQ(log.lastInserts().at(1), "1");
    const ZYRContinuousStatistics* s = f.getContinuousStatistics();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getValidValues(), 3);
    EXPECT_EQ(s->getTotalFrequency(), 5);
    EXPECT_EQ(s->getMinimum(), 1);
    EXPECT_EQ(s->getMaximum(), 2);
}

TEST(ZYRNumericField, DiscreteSummaries) {
    // In the first case 1 is taken as 25, beside the frequent 23: the mean is (3 * 23 + 25) / 4 =
    // 23.5 and the variance 3 / 3 = 1, while the extremes remain the uncycled 1 and 23. A single
    // value has variance 0 rather than a division by zero.
    struct Case {
        double cycle;
        std::vector<double> values;
        long count;
        double mean, variance, minimum, maximum;
    } cases[] = {
        {24, {23, 23, 23, 1}, 4, 23.5, 1, 1, 23},
        {24, {2, 22}, 2, 0, 8, 2, 22}, // 22 moves to -2 beside 2 (the first of equals)
        {0, {5, 5, 9}, 3, 19.0 / 3, 16.0 / 3, 5, 9},
        {0, {4}, 1, 4, 0, 4, 4},
    };
    for (const Case& c : cases) {
        ZYRNumericField f("H", 8, ZYR_FT_DISCRETE_NUMERIC);
        f.setCycle(c.cycle, 0);
        firstPass(f, c.values);
        long count = 0;
        double mean = 0, variance = 0, minimum = 0, maximum = 0;
        EXPECT_EQ(f.numericStats(count, mean, variance, minimum, maximum), 1);
        EXPECT_EQ(count, c.count);
        EXPECT_DOUBLE_EQ(mean, c.mean);
        EXPECT_DOUBLE_EQ(variance, c.variance);
        EXPECT_EQ(minimum, c.minimum);
        EXPECT_EQ(maximum, c.maximum);
    }
    // A value of the range that never occurred does not widen the extremes.
    ZYRNumericField g("G", 8, ZYR_FT_DISCRETE_NUMERIC);
    ZYRArray<double> range(0.0, 3);
    for (double v : {5.0, 7.0, 9.0}) {
        range.addAsLast(v);
    }
    g.setValueRange(&range);
    firstPass(g, {5, 9, 5});
    long count = 0;
    double mean = 0, variance = 0, minimum = 0, maximum = 0;
    g.numericStats(count, mean, variance, minimum, maximum);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(minimum, 5);
    EXPECT_EQ(maximum, 9);

    // Without any statistics the answer is 0 and the count is reset, although the variable still
    // held 3 from the field before.
    ZYRNumericField none("N", 8, ZYR_FT_DISCRETE_NUMERIC);
    EXPECT_EQ(none.numericStats(count, mean, variance, minimum, maximum), 0);
    EXPECT_EQ(count, 0);
    // A continuous field with a cycle and no records yet also answers 0, even though its
    // statistics have been started.
    ZYRNumericField cyclic("C", 8, ZYR_FT_CONTINUOUS);
    cyclic.setCycle(24, 0);
    cyclic.initStatistics();
    EXPECT_EQ(cyclic.numericStats(count, mean, variance, minimum, maximum), 0);
}

TEST(ZYRNumericField, FixedWidthOutput) {
    ZYRTestMessages log;
    ZYRNumericField f("AMOUNT", 5, ZYR_FT_CONTINUOUS);
    EXPECT_EQ(f.getPrecision(), 5);
    char buffer[16];
    // Five significant digits would give 3.1416, which takes six characters, so the output falls
    // back to four digits and fits the width.
    f.setValue(3.14159265);
    EXPECT_EQ(f.putValue(buffer, sizeof buffer, 1), 5);
    EXPECT_STREQ(buffer, "3.142");
    f.setValue(7);
    EXPECT_EQ(f.putValue(buffer, sizeof buffer, 1), 5);
    EXPECT_STREQ(buffer, "7    ");
    // Eleven digits before the point do not fit five characters in any
    // precision once there is a sign (a positive one still fits as 1e+10).
    for (int record = 0; record < 3; ++record) {
        f.setValue(-12345678901.5);
        EXPECT_EQ(f.putValue(buffer, sizeof buffer, 1), -1);
        EXPECT_STREQ(buffer, "     ");
    }
    // Three records failed to fit but only one message is reported, so a long output does not
    // repeat it for each record.
    EXPECT_EQ(log.numbers(), std::vector<long>({2215}));
    EXPECT_EQ(log.lastInserts().at(0), "AMOUNT");
    f.setAlwaysValid(0);
    f.setValue(1, 0);
    // A missing value leaves the same blanks as one that does not fit; only the return value, 5
    // against -1, tells them apart.
    EXPECT_EQ(f.putValue(buffer, sizeof buffer, 1), 5);
    EXPECT_STREQ(buffer, "     ");

    ZYRNumericField wide("W", 0L, ZYR_FT_CONTINUOUS);
    EXPECT_EQ(wide.getFieldWidth(), 12);
    EXPECT_EQ(wide.getPrecision(), 12);
}

TEST(ZYRNumericField, OutputInTheCFormOnRequest) {
    CommaLocale comma;
    if (!comma.active()) {
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    }
    ZYRNumericField f("X", 5, ZYR_FT_CONTINUOUS);
    char buffer[16];
    f.setValue(1.5);
    // With cNumeric 0 the decimal sign follows the process locale, with 1 it is the point; the
    // padding to five characters is the same.
    EXPECT_EQ(f.putValue(buffer, sizeof buffer, 0), 5);
    EXPECT_STREQ(buffer, "1,5  ");
    EXPECT_EQ(f.putValue(buffer, sizeof buffer, 1), 5);
    EXPECT_STREQ(buffer, "1.5  ");
}

TEST(ZYRNumericField, DictionaryValues) {
    ZYRNumericField f("D", 8, ZYR_FT_DISCRETE_NUMERIC);
    for (double v : {2.5, 10.0, 2.5}) {
        f.setValue(v);
        // getIndexValue enters a new value into the dictionary in order of first occurrence; the
        // second 2.5 finds index 0 again and adds nothing.
        f.getIndexValue();
    }
    EXPECT_EQ(f.getNbValues(), 2);
    ZYRArray<double>* values = f.getAllRealValues();
    EXPECT_EQ(values->get(0), 2.5);
    EXPECT_EQ(values->get(1), 10);
    // The array is made for the caller, who must delete it.
    delete values;
    f.setValueByIndex(1);
    EXPECT_EQ(f.getRealValue(), 10);
    EXPECT_EQ(f.isValid(), 1);
    // Index 2 is one past the last entry. It makes the field missing with value 0 instead of
    // keeping the 10 set before.
    f.setValueByIndex(2);
    EXPECT_EQ(f.isValid(), 0);
    EXPECT_EQ(f.getRealValue(), 0);
    char* d = f.getDescriptionOfValue(10);
    EXPECT_STREQ(d, "10");
    delete[] d;
    d = f.getDescriptionOfValue(4);
    EXPECT_STREQ(d, "4");
    delete[] d;

    ZYRNumericField other("E", 8, ZYR_FT_CONTINUOUS);
    other.setValue(2.5);
    // Looking up another field's value only searches: the unknown 3 gives -1 and the dictionary
    // keeps its two entries.
    EXPECT_EQ(f.getIndexValue(&other), 0);
    other.setValue(3);
    EXPECT_EQ(f.getIndexValue(&other), -1);
    EXPECT_EQ(f.getNbValues(), 2);

    ZYRNumericField constant(2.5);
    EXPECT_EQ(constant.getName(), nullptr);
    EXPECT_EQ(constant.getHashTable(), nullptr);
    EXPECT_EQ(constant.getFieldWidth(), 3);
    EXPECT_EQ(constant.getFieldType(), ZYR_FT_NUMERIC);
    EXPECT_EQ(constant.getRealValue(), 2.5);
    // A constant has no dictionary, and -2 sets that apart from the -1 of a value not found in
    // one.
    EXPECT_EQ(constant.getIndexValue(), -2);
    EXPECT_STREQ(constant.getStringValue(), "2.5");
}

TEST(ZYRNumericField, MergeAndStoredStatistics) {
    ZYRTestMessages log;
    ZYRNumericField a("X", 8, ZYR_FT_CONTINUOUS);
    ZYRNumericField b("X", 8, ZYR_FT_CONTINUOUS);
    ZYRNumericField c("Y", 8, ZYR_FT_CONTINUOUS);
    for (ZYRNumericField* f : {&a, &b}) {
        f->initStatistics();
    }
    a.setValue(1);
    a.updateContStatistics();
    b.setValue(3);
    b.updateContStatistics();
    a.completeContStatistics();
    b.completeContStatistics();
    // The refused merge must leave a unchanged, since the merge with b afterwards has to give
    // exactly two valid values with mean (1 + 3) / 2 = 2.
    EXPECT_EQ(a.mergeWith(c, 0), -2);
    EXPECT_EQ(log.lastNumber(), 2060);
    EXPECT_EQ(a.mergeWith(b, 0), 0);
    EXPECT_EQ(a.getContinuousStatistics()->getValidValues(), 2);
    EXPECT_EQ(a.getContinuousStatistics()->getMean(), 2);

    ZYRArray<long> f(0, 4);
    for (long v : {0, 2, 3, 0}) {
        f.addAsLast(v);
    }
    // Without explicit limits, four frequencies mean two buckets between 0 and 10, each 5 wide,
    // plus one count on either side for values outside. The valid count answers 5, the sum 0 + 2 +
    // 3 + 0, although 0 was passed for it.
    EXPECT_EQ(a.setStatistics(1, 9, 20, nullptr, 100, nullptr, 0, 10, nullptr, &f, 5, 0, 1), 0);
    EXPECT_EQ(a.getBucketWidth(), 5);
    EXPECT_EQ(a.getNumberOfBuckets(), 2);
    EXPECT_EQ(a.getContinuousStatistics()->getValidValues(), 5);
    // A minimum above the maximum, 9 against 1, is refused.
    EXPECT_EQ(a.setStatistics(9, 1, 20, nullptr, 100, nullptr, 0, 10, nullptr, &f, 5, 0, 1), -2);
    EXPECT_EQ(log.numbers().back(), 2053);
}
