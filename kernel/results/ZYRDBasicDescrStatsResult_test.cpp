// The statistics body of result files and the exchange buffer: the exact
// text, reading it back, the numeric locale, the refused inputs, partitions
// and their checks against the result's fields.
#include "kernel/results/ZYRDBasicDescrStatsResult.h"

#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "tests/results/results_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using zyrtest::MessageLog;
using zyrtest::readFile;

namespace {

// The fixture folder: under ZYR_SOURCE_DIR, else found from this file's path.
std::string fixture(const std::string& name) {
    const char* dir = std::getenv("ZYR_SOURCE_DIR");
    std::string top = dir != nullptr && *dir != '\0' ? dir : "";
    // A variable that is set but empty counts as unset. The folder then comes from the path the
    // compiler was given: /src/kernel/results/x.cpp yields /src, so that path must contain
    // /kernel/results/.
    if (top.empty()) {
        std::string here = __FILE__;
        top = here.substr(0, here.rfind("/kernel/results/"));
    }
    return top + "/tests/fixtures/results/" + name;
}

// Elements go in one by one in list order, so a value's place in the braces is its index in the
// array.
template <class T> ZYRArray<T> arrayOf(std::initializer_list<T> values) {
    ZYRArray<T> a(T{}, static_cast<long>(values.size()));
    for (const T& v : values) {
        a.addAsLast(v);
    }
    return a;
}

// A categorical field with its value list and complete statistics.
std::unique_ptr<ZYRCategoricalField> categorical(const char* name,
                                                 std::initializer_list<const char*> values,
                                                 std::initializer_list<long> frequencies,
                                                 long invalid = 0) {
    auto f = std::make_unique<ZYRCategoricalField>(name, ZYR_FT_CATEGORICAL, nullptr, nullptr);
    ZYRArray<char*> texts(nullptr, 2);
    for (const char* v : values) {
        // The array's element type is char*, so the literal loses its const here; nothing in this
        // helper writes through the pointer.
        texts.addAsLast(const_cast<char*>(v));
    }
    f->setValueRange(&texts);
    ZYRArray<long> counts = arrayOf<long>(frequencies);
    // The total covers invalid values as well as the counted ones: frequencies 3 and 2 with
    // invalid 0 give 5, and with invalid 1 they would give 6.
    long total = invalid;
    for (long c : frequencies) {
        total += c;
    }
    EXPECT_EQ(f->setStatistics(&counts, 0, total), 0);
    return f;
}

// A continuous field with equal buckets from lowest to highest and
// statistics from stored values (no bucket sums).
std::unique_ptr<ZYRNumericField> continuous(const char* name, double lowest, double highest,
                                            std::initializer_list<long> frequencies, double minimum,
                                            double maximum, double sum, double squares) {
    // The frequency list has two entries more than there are buckets: the first counts values
    // below lowest, the last those above highest. So {0, 2, 3, 0} from 0 to 100 means two buckets
    // of width 50 holding 2 and 3 values, and none outside.
    auto f = std::make_unique<ZYRNumericField>(name, ZYR_FT_CONTINUOUS, nullptr);
    ZYRArray<long> counts = arrayOf<long>(frequencies);
    long total = 0;
    for (long c : frequencies) {
        total += c;
    }
    EXPECT_EQ(f->setStatistics(minimum, maximum, sum, nullptr, squares, nullptr, lowest, highest,
                               nullptr, &counts, total, 0, 1),
              0);
    return f;
}

// The result of the format example: result Seg, partition Cluster 1, the
// categorical field Color and the continuous field Age.
struct SegExample {
    // The result works on these very fields: a value set on color or age later reaches
    // updateStatistics. They are therefore declared before result, so that result is destroyed
    // first, while the fields still exist.
    std::unique_ptr<ZYRCategoricalField> color = categorical("Color", {"red", "blue"}, {3, 2});
    std::unique_ptr<ZYRNumericField> age;
    ZYRDBasicDescrStatsResult result;

    // With the default sum of 250 over 5 values the mean is 50. The sum can be replaced to build
    // statistics that are sound apart from that one number.
    explicit SegExample(double ageSum = 250)
        : age(continuous("Age", 0, 100, {0, 2, 3, 0}, 3, 97, ageSum, 20000)) {
        result.updateName("Seg");
        ZYRArray<ZYRNumericField*> cont(nullptr, 1);
        cont.addAsLast(age.get());
        ZYRArray<ZYRField*> discr(nullptr, 1);
        discr.addAsLast(color.get());
        // The fields must be in the result before the partition is built, because the partition's
        // constructor checks the given statistics against them.
        EXPECT_EQ(result.initialize(&cont, &discr, nullptr, nullptr), 0);
        ZYRArray<ZYRContinuousStatistics*> cs(nullptr, 1);
        // The partition receives the fields' own statistics, so bucket counts and limits agree
        // exactly and the constructor's checks pass.
        cs.addAsLast(age->getContinuousStatistics());
        ZYRArray<ZYRDiscreteStatistics*> ds(nullptr, 1);
        ds.addAsLast(color->getDiscreteStatistics());
        // Starting at -1 shows that the constructor itself sets the code to 0.
        short rc = -1;
        // The pointer isn't kept here, since the constructor enters the partition in the result's
        // list, where getPartition(0) finds it.
        new ZYRDBasicPartition(rc, "Cluster 1", &result, &cs, &ds);
        EXPECT_EQ(rc, 0);
    }
};

// Gives the text that saveResults writes. With a negative expectedRc the same helper serves the
// refusals, and the returned text then shows whether anything was written before the refusal.
std::string body(const ZYRDBasicDescrStatsResult& result, short expectedRc = 0) {
    std::ostringstream os;
    // A stream's default is 6 significant digits, which would print 1234567.89 as 1.23457e+06.
    os.precision(16);
    EXPECT_EQ(result.saveResults(os, 0.0), expectedRc);
    return os.str();
}

// Returns the exchange text as a string. When saving fails, the expectation reports it and the
// text is empty, so callers that go on to use the text check for that first.
std::string bufferText(const ZYRDBasicDescrStatsResult& result) {
    char* buffer = nullptr;
    long length = 0;
    EXPECT_EQ(result.saveToBuffer(buffer, length), 0);
    if (buffer == nullptr) {
        return "";
    }
    // The reported length includes the closing NUL, so it is one more than strlen.
    EXPECT_EQ(static_cast<long>(std::strlen(buffer)) + 1, length);
    std::string text(buffer);
    // The buffer belongs to the caller and is an array, hence delete[].
    delete[] buffer;
    return text;
}

// Lines are numbered from 0. The loop has no body because getline does its work in the condition;
// k is tested first, so reading stops after line n.
std::string lineAt(const std::string& text, long n) {
    std::istringstream in(text);
    std::string line;
    for (long k = 0; k <= n && std::getline(in, line); ++k) {
    }
    return line;
}

// Counts line ends, so a last line without one is left out. For a text that closes with a line
// end, the last line is number lineCount - 1.
long lineCount(const std::string& text) {
    long n = 0;
    for (char c : text) {
        n += c == '\n';
    }
    return n;
}

} // namespace

// Checks writing, reading and writing again against one stored text, then the two forms of its
// size.
TEST(results_body, FormatExampleByteForByte) {
    MessageLog log;
    SegExample seg;
    std::string golden = readFile(fixture("basic_body_seg.golden"));
    // Stops the test if the fixture wasn't read or has another number of lines, before the
    // comparisons fail with long texts.
    ASSERT_EQ(lineCount(golden), 23);
    EXPECT_EQ(body(seg.result), golden);

    // Read back and written again: the same bytes.
    ZYRDBasicDescrStatsResult loaded;
    // The reader gets the same form that saveToBuffer produces, with a line end in front of the
    // body.
    ASSERT_EQ(loaded.loadFromBuffer(("\n" + golden).c_str()), 0);
    EXPECT_EQ(body(loaded), golden);
    EXPECT_EQ(loaded.numberOfPartitions(), 1);
    EXPECT_STREQ(loaded.getName(), "Seg");
    EXPECT_EQ(loaded.isInitialized(), 1);
    EXPECT_TRUE(log.numbers().empty()) << log.text();

    // The buffer is a line end, the body and a NUL.
    EXPECT_EQ(bufferText(seg.result), "\n" + golden);
    // The size counts one character beyond the body. The length from saveToBuffer is one larger
    // still, because it holds both the leading line end and the NUL.
    EXPECT_EQ(seg.result.getResultSize(), static_cast<long>(golden.size()) + 1);
}

// Statistics whose sum overflowed are not passed to the other tasks (2247).
TEST(results_body, NonFiniteSumIsNotPassedOn) {
    // Infinity and NaN are both tried, since a test that catches one needn't catch the other: NaN
    // compares unequal even to itself.
    for (double sum :
         {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        MessageLog log;
        // Building the example succeeds even with such a sum; the refusal comes when the
        // statistics are saved to the buffer.
        SegExample seg(sum);
        char* buffer = nullptr;
        long length = 0;
        EXPECT_EQ(seg.result.saveToBuffer(buffer, length), -2);
        EXPECT_EQ(buffer, nullptr);
        EXPECT_EQ(log.numbers(), std::vector<long>{2247}) << log.text();
        // After the expected refusal this deletes a null pointer, which does nothing. It frees
        // memory only if saving wrongly succeeded.
        delete[] buffer;
    }
}

// Uses loadResults directly, which hands the partitions' names and statistics back through its
// arguments, as one list for each partition with one entry for each field.
TEST(results_body, ReaderHandsBackThePartitions) {
    MessageLog log;
    std::istringstream in("\n" + readFile(fixture("basic_body_seg.golden")));
    ZYRDBasicDescrStatsResult result;
    // A start value other than 0 shows that the 0.0 checked below was really set by the reader.
    double value = -1.0;
    ZYRArray<char*>* names = nullptr;
    ZYRDBasicDescrStatsResult::ContinuousStatisticsLists* cont = nullptr;
    ZYRDBasicDescrStatsResult::DiscreteStatisticsLists* discr = nullptr;
    long fields = 0;
    ASSERT_EQ(result.loadResults(in, 0, value, names, cont, discr, fields), 0);
    EXPECT_EQ(value, 0.0);
    // One discrete and one continuous field make 2.
    EXPECT_EQ(fields, 2);
    ASSERT_EQ(names->numberOfElements(), 1);
    EXPECT_STREQ(names->get(0), "Cluster 1");
    ASSERT_NE(cont->get(0)->get(0), nullptr);
    // Index 0 is the place below the lowest limit, so index 2 is the second real bucket, with 3 of
    // the 5 values.
    EXPECT_EQ(cont->get(0)->get(0)->getFrequency(2L), 3);
    EXPECT_EQ(cont->get(0)->get(0)->getValidValues(), 5);
    EXPECT_EQ(discr->get(0)->get(0)->getFrequency(0), 3);
    const ZYRField* color = result.findFieldByName("Color");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->getFieldType(), ZYR_FT_CATEGORICAL);
    EXPECT_EQ(color->getNbValues(), 2);
    const ZYRNumericField* age = result.getContinuousFields()->get(0);
    // The sum 250 divided by 5 valid values.
    EXPECT_DOUBLE_EQ(age->getContinuousStatistics()->getMean(), 50.0);
    // The lists were handed to the caller, so they are released here, after the last check that
    // looks into them.
    ZYRDBasicDescrStatsResult::cleanup(fields, names, cont, discr);
}

TEST(results_body, NumericLocaleOfTheProcessDoesNotMatter) {
    MessageLog log;
    SegExample seg;
    std::string golden = readFile(fixture("basic_body_seg.golden"));
    // Copied into a string because a later setlocale call may overwrite the text that the returned
    // pointer refers to.
    std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // German numbers use a decimal comma. Without this locale the checks below would pass without
    // testing anything, so a missing locale ends the test.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "locale de_DE.UTF-8 missing";
    EXPECT_EQ(body(seg.result), golden);

    // Numbers with decimals read and write in the C form whatever the
    // process's numeric locale is, and reading restores that locale.
    std::string withDecimals = golden;
    // The 8 characters of "3 97 250" become "3.5 97 250", which changes the minimum from 3 to 3.5
    // and so puts a decimal point into the text. A reader using the German form would stop at that
    // point.
    withDecimals.replace(withDecimals.find("3 97 250"), 8, "3.5 97 250");
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    ZYRDBasicDescrStatsResult loaded;
    ASSERT_EQ(loaded.loadFromBuffer(("\n" + withDecimals).c_str()), 0);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8");
    EXPECT_DOUBLE_EQ(loaded.getContinuousFields()->get(0)->getContinuousStatistics()->getMinimum(),
                     3.5);
    EXPECT_EQ(body(loaded), withDecimals);
    // The numeric locale belongs to the whole process, so the saved one is put back for the tests
    // that run afterwards.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// Sends 200 buckets with their own sums and squares through the exchange text and expects each
// checked number back exactly.
TEST(results_body, ManyBucketsWithFullSumsRoundTrip) {
    MessageLog log;
    const long nb = 200;
    // Two places more than buckets, for the values below and above the limits.
    ZYRArray<long> counts(0, nb + 2);
    ZYRArray<double> sums(0.0, nb + 2);
    ZYRArray<double> squares(0.0, nb + 2);
    long total = 0;
    double sum = 0.0;
    double squareSum = 0.0;
    for (long i = 0; i < nb + 2; ++i) {
        // The two outer places stay 0, as all values lie between the limits. The others differ,
        // 1001 in bucket 1 up to 1200 in bucket 200, so a list that is shifted by one place is
        // noticed.
        long f = (i == 0 || i == nb + 1) ? 0 : 1000 + i;
        counts.addAsLast(f);
        // Sums of 16 significant digits: the width of the exchange text.
        char text[64];
        // One digit before the point and 15 after it make 16. A double may need 17 digits to
        // survive being written and read, so each sum is first rounded to a number that 16 digits
        // reproduce exactly.
        std::snprintf(text, sizeof text, "%.15e", 1234567.890123456 + static_cast<double>(i));
        double s = f == 0 ? 0.0 : std::strtod(text, nullptr);
        std::snprintf(text, sizeof text, "%.15e", 9.876543210987654e11 + static_cast<double>(i));
        double q = f == 0 ? 0.0 : std::strtod(text, nullptr);
        sums.addAsLast(s);
        squares.addAsLast(q);
        total += f;
        sum += s;
        squareSum += q;
    }
    short rc = -1;
    // The totals passed here are those added up in the loop, so they agree with the bucket lists.
    ZYRContinuousStatistics stats(rc, 0.0, 199.9, sum, &sums, squareSum, &squares, 0.0, 200.0,
                                  nullptr, &counts, total, "Wide", 0, 1);
    ASSERT_EQ(rc, 0);
    ZYRNumericField wide("Wide", ZYR_FT_CONTINUOUS, nullptr);
    wide.setStatistics(stats);
    ZYRArray<ZYRNumericField*> cont(nullptr, 1);
    cont.addAsLast(&wide);
    ZYRDBasicDescrStatsResult result;
    ASSERT_EQ(result.initialize(&cont, nullptr, nullptr, nullptr), 0);

    std::string text = bufferText(result);
    // An empty text would mean that saving failed, and reading it back would prove nothing.
    ASSERT_FALSE(text.empty());
    ZYRDBasicDescrStatsResult loaded;
    ASSERT_EQ(loaded.loadFromBuffer(text.c_str()), 0);
    EXPECT_EQ(bufferText(loaded), text);
    const ZYRContinuousStatistics* back =
        loaded.getContinuousFields()->get(0)->getContinuousStatistics();
    EXPECT_EQ(back->getNumberOfBuckets(), nb);
    // The first bucket, one in the middle and the last, where a wrong start or end of the list
    // would show.
    for (long i : {1L, 77L, nb}) {
        EXPECT_EQ(back->getFrequency(i), 1000 + i);
        // Exact comparison of doubles is right here, because the sums were rounded to 16 digits
        // before they were stored.
        EXPECT_EQ(back->getValuesSum(i), sums.get(i));
        EXPECT_EQ(back->getSquaresSum(i), squares.get(i));
    }
}

// Each block builds one small result, checks single lines of its text by number and reads the text
// back. The line numbers count from 0 and depend on there being no partition.
TEST(results_body, LayoutCases) {
    MessageLog log;
    // Without partitions: line 2 "1 D+C", a frequency line with the total.
    {
        auto color = categorical("Color", {"red", "blue"}, {3, 2});
        ZYRArray<ZYRField*> discr(nullptr, 1);
        discr.addAsLast(color.get());
        ZYRDBasicDescrStatsResult result;
        result.updateName("  padded name ");
        ASSERT_EQ(result.initialize(nullptr, &discr, nullptr, nullptr), 0);
        std::string text = body(result);
        // The writer keeps the blanks around the name; the reader removes them, as the check
        // further down shows.
        EXPECT_EQ(lineAt(text, 0), "  padded name ");
        EXPECT_EQ(lineAt(text, 1), "1 1");
        EXPECT_EQ(lineAt(text, 3), "0");
        // The total 3 + 2, with a trailing blank that belongs to the format.
        EXPECT_EQ(lineAt(text, 5), "5 ");
        ZYRDBasicDescrStatsResult loaded;
        ASSERT_EQ(loaded.loadFromBuffer(("\n" + text).c_str()), 0);
        EXPECT_STREQ(loaded.getName(), "padded name") << "blanks at the ends go";
        EXPECT_EQ(loaded.numberOfPartitions(), 0);
    }
    // Explicit limits: n limits give n + 1 frequencies; no name: an empty line.
    {
        auto f = std::make_unique<ZYRNumericField>("L", ZYR_FT_CONTINUOUS, nullptr);
        ZYRArray<double> limits = arrayOf<double>({1.0, 2.0, 4.0});
        // The three limits cut the axis into four parts: below 1, from 1 to 2, from 2 to 4, and
        // above 4. The counts add up to the total of 10 given below.
        ZYRArray<long> counts = arrayOf<long>({1, 2, 3, 4});
        ASSERT_EQ(f->setStatistics(0.5, 7.0, 20.0, nullptr, 70.0, nullptr, 1.0, 4.0, &limits,
                                   &counts, 10, 0, 1),
                  0);
        ZYRArray<ZYRNumericField*> cont(nullptr, 1);
        cont.addAsLast(f.get());
        ZYRDBasicDescrStatsResult result;
        ASSERT_EQ(result.initialize(&cont, nullptr, nullptr, nullptr), 0);
        std::string text = body(result);
        EXPECT_EQ(lineAt(text, 0), "");
        // Three limits are announced as -3 and then listed.
        EXPECT_EQ(lineAt(text, 8), "-3 1 2 4 0");
        // The total, then the four frequencies. The two dashes stand in for the bucket sums and
        // squares, which were given as null.
        EXPECT_EQ(lineAt(text, 10), "10 1 2 3 4 - - ");
        ZYRDBasicDescrStatsResult loaded;
        ASSERT_EQ(loaded.loadFromBuffer(("\n" + text).c_str()), 0);
        EXPECT_EQ(body(loaded), text);
    }
    // Buckets not fixed yet (a second pass follows): "-1 " and the valid count.
    {
        auto f = std::make_unique<ZYRNumericField>("S", ZYR_FT_CONTINUOUS, nullptr);
        // Four buckets of width 0.5 are asked for, but both limits are 0, so the range of the
        // values isn't known yet.
        ZYRContinuousStatistics stats(4, 0.5, 0.0, 0.0, ZYR_WU_STAND_DEV);
        for (double x : {1.0, 2.0, 4.0}) {
            stats.update(x, 1, 1);
        }
        // A value marked invalid raises the total to 4 but leaves the valid count at 3.
        stats.update(0.0, 0, 1);
        stats.complete();
        // Calling complete does not finish these statistics, and that unfinished state is what the
        // rest of the block writes and reads.
        ASSERT_EQ(stats.isComplete(), 0);
        f->setStatistics(stats);
        ZYRArray<ZYRNumericField*> cont(nullptr, 1);
        cont.addAsLast(f.get());
        ZYRArray<long> flags = arrayOf<long>({0});
        ZYRDBasicDescrStatsResult result;
        ASSERT_EQ(result.initialize(&cont, nullptr, &flags, nullptr), 0);
        std::string text = body(result);
        std::string counts = lineAt(text, 10);
        // The first 7 characters are the total 4, the mark -1 and the valid count 3.
        EXPECT_EQ(counts.substr(0, 7), "4 -1 3 ") << counts;
        ZYRDBasicDescrStatsResult loaded;
        ASSERT_EQ(loaded.loadFromBuffer(("\n" + text).c_str()), 0);
        const ZYRContinuousStatistics* back =
            loaded.getContinuousFields()->get(0)->getContinuousStatistics();
        EXPECT_EQ(back->getValidValues(), 3);
        EXPECT_EQ(back->getTotalFrequency(), 4);
        // With no buckets fixed, there are no frequencies to add up after reading either.
        EXPECT_EQ(back->getSumOfFrequencies(1), 0);
        EXPECT_EQ(body(loaded), text);
    }
}

// The settings lines close the body, so they are looked up by counting back from the last line.
TEST(results_body, VersionAndSettingsText) {
    MessageLog log;
    for (double version : {2.0, 6.1}) {
        SegExample seg;
        seg.result.setVersion(version);
        seg.result.setOutlierTreatment(3);
        seg.result.setMiningSettings("first line\nsecond line");
        std::string text = body(seg.result);
        long lines = lineCount(text);
        // From version 6.0 on, the outlier treatment has a line of its own, the fourth from the
        // end. At 2.0 that line holds something else, and the 3 set above isn't saved.
        if (version >= 6.0) {
            EXPECT_EQ(lineAt(text, lines - 4), "3");
        } else {
            EXPECT_NE(lineAt(text, lines - 4), "3");
        }
        // A line "1" stands in front of the settings text, which then keeps its own two lines.
        EXPECT_EQ(lineAt(text, lines - 3), "1");
        EXPECT_EQ(lineAt(text, lines - 2), "first line");
        EXPECT_EQ(lineAt(text, lines - 1), "second line");

        ZYRDBasicDescrStatsResult loaded;
        // The version has to be set before reading, since the text has one line more from 6.0 on
        // and the reader must know whether to expect it.
        loaded.setVersion(version);
        ASSERT_EQ(loaded.loadFromBuffer(("\n" + text).c_str()), 0);
        EXPECT_STREQ(loaded.getMiningSettings(), "first line\nsecond line");
        // Read from a 2.0 text the treatment is 0, as that form doesn't carry it.
        EXPECT_EQ(loaded.getOutlierTreatment(), version >= 6.0 ? 3 : 0);
    }
    SegExample none;
    ZYRDBasicDescrStatsResult loaded;
    ASSERT_EQ(loaded.loadFromBuffer(("\n" + body(none.result)).c_str()), 0);
    // Without settings the getter returns null, not an empty string.
    EXPECT_EQ(loaded.getMiningSettings(), nullptr);
}

// Names, values and descriptions take up lines of their own in the body, so a line end inside one
// of them would shift all that follows for the reader.
TEST(results_body, RefusedTexts) {
    MessageLog log;
    SegExample seg;
    const std::vector<std::string> cases = {"name", "partition", "value", "description"};
    for (const std::string& which : cases) {
        // A new example for each case, so that one spoiled text doesn't hide the next.
        SegExample s;
        if (which == "name") {
            s.result.updateName("Se\ng");
        } else if (which == "partition") {
            s.result.getPartition(0)->updateName("Cluster\n1");
        } else if (which == "value") {
            ZYRArray<char*> values(nullptr, 2);
            values.addAsLast(const_cast<char*>("r\ned"));
            values.addAsLast(const_cast<char*>("blue"));
            s.color->setValueRange(&values);
        } else {
            ZYRArray<char*> descriptions(nullptr, 2);
            descriptions.addAsLast(const_cast<char*>("bright\nred"));
            descriptions.addAsLast(const_cast<char*>("blue"));
            s.color->setDescriptions(&descriptions);
        }
        // Opened after the example is built and changed, so it holds just the messages of the
        // save.
        MessageLog caseLog;
        // The empty text shows that the check comes before the first output, not in the middle of
        // writing.
        EXPECT_EQ(body(s.result, -2), "") << which << ": nothing is written";
        EXPECT_EQ(caseLog.numbers(), std::vector<long>{2213}) << which << caseLog.text();
    }
    // Statistics that are not complete.
    seg.color->getDiscreteStatistics()->setComplete(0);
    MessageLog incomplete;
    body(seg.result, -2);
    EXPECT_EQ(incomplete.numbers(), std::vector<long>{2025});
}

// Damages one line of a good body at a time and checks which message the reader gives and what
// place it names.
TEST(results_body, ReadFailures) {
    SegExample seg;
    std::string golden = readFile(fixture("basic_body_seg.golden"));
    // A body with a discrete numeric field D behind Color.
    auto d = std::make_unique<ZYRNumericField>("D", ZYR_FT_DISCRETE_NUMERIC, nullptr);
    ZYRArray<double> values = arrayOf<double>({1.0, 2.5});
    d->setValueRange(&values);
    ZYRArray<long> counts = arrayOf<long>({4, 1});
    // Frequencies 4 and 1 with no invalid values give the total of 5.
    ASSERT_EQ(d->setStatistics(&counts, 0, 5), 0);
    ZYRArray<ZYRField*> discr(nullptr, 2);
    discr.addAsLast(seg.color.get());
    discr.addAsLast(d.get());
    ZYRArray<ZYRNumericField*> cont(nullptr, 1);
    cont.addAsLast(seg.age.get());
    ZYRDBasicDescrStatsResult result;
    ASSERT_EQ(result.initialize(&cont, &discr, nullptr, nullptr), 0);
    std::string text = body(result);
    // The cases below address lines by number. If the layout moves, the test stops here instead of
    // damaging the wrong lines.
    ASSERT_EQ(lineAt(text, 13), "D");

    struct Case {
        std::string body;
        long message;
        std::string place;
    };
    // Copies the text with one line, counted from 0, replaced. An empty replacement ends the copy
    // just before that line, which gives a text that is cut short.
    auto cut = [&text](long line, const std::string& replacement) {
        std::istringstream in(text);
        std::string out;
        std::string l;
        for (long k = 0; std::getline(in, l); ++k) {
            if (k == line) {
                out += replacement;
                if (replacement.empty()) {
                    return out;
                }
                out += "\n";
            } else {
                out += l + "\n";
            }
        }
        return out;
    };
    // The damaged lines run through the body in turn: Color, D and then Age. Most put an x where a
    // number belongs; the last case writes a number that can be read but is refused.
    const std::vector<Case> cases = {
        {cut(12, "5 x 3 2 "), 2038, "(792)"},        // Color's own statistics
        {cut(17, "x"), 2038, "(849)"},               // D's values
        {cut(19, "5 0 x 1 "), 2038, "(893)"},        // D's own statistics
        {cut(22, "2 0 x 0"), 2038, "(973)"},         // Age's bucket line
        {cut(24, "5 0 2 x 0 - - "), 2038, "(1004)"}, // Age's own statistics
        {cut(14, "3"), 2003, "3"},
    };
    for (const Case& c : cases) {
        MessageLog log;
        ZYRDBasicDescrStatsResult loaded;
        EXPECT_LT(loaded.loadFromBuffer(("\n" + c.body).c_str()), 0) << c.body;
        // Must be an ASSERT, because back() on an empty vector is undefined.
        ASSERT_FALSE(log.numbers().empty()) << c.body;
        // Just the last message is compared, so others may come before it.
        EXPECT_EQ(log.numbers().back(), c.message) << c.body;
        EXPECT_NE(log.lineOf(c.message).find(c.place), std::string::npos) << log.text();
    }
}

// The parts of this test build on one another: each partition that is added and deleted has to
// leave seg with one partition for the next step.
TEST(results_body, InitializeAndPartitionChecks) {
    MessageLog log;
    SegExample seg;
    // Seg was initialized when the example was built, and a second call is refused. A result
    // opened with a file name is refused below with the same message.
    EXPECT_EQ(seg.result.initialize(nullptr, nullptr, nullptr, nullptr), -2);
    short rc = 0;
    ZYRDBasicDescrStatsResult forReading(rc, "some.res");
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(forReading.initialize(nullptr, nullptr, nullptr, nullptr), -2);
    EXPECT_EQ(log.numbers(), (std::vector<long>{2115, 2115}));

    ZYRDBasicDescrStatsResult noFields;
    MessageLog empty;
    EXPECT_EQ(noFields.initialize(nullptr, nullptr, nullptr, nullptr), -2);
    // A new result may be initialized, but not without any field, and that has its own message.
    EXPECT_EQ(empty.numbers(), std::vector<long>{2068});

    // Bucket bounds of given partition statistics: 5e-7 away pass, 2e-6 not.
    for (double shift : {5e-7, 2e-6}) {
        MessageLog partLog;
        short prc = 0;
        ZYRArray<long> counts = arrayOf<long>({0, 2, 3, 0});
        // Here shift is the lowest limit, compared with Age's 0. The partition check refuses a
        // difference greater than 1e-6, so 5e-7 passes and 2e-6 doesn't. All else matches Age.
        ZYRContinuousStatistics shifted(prc, 3, 97, 250, nullptr, 20000, nullptr, shift, 100.0,
                                        nullptr, &counts, 5, nullptr, 0, 1);
        ASSERT_EQ(prc, 0);
        ZYRArray<ZYRContinuousStatistics*> cs(nullptr, 1);
        // A local object can be passed, because the partition stores a copy of it.
        cs.addAsLast(&shifted);
        ZYRArray<ZYRDiscreteStatistics*> ds(nullptr, 1);
        ds.addAsLast(seg.color->getDiscreteStatistics());
        auto* p = new ZYRDBasicPartition(prc, "P", &seg.result, &cs, &ds);
        if (shift < 1e-6) {
            EXPECT_EQ(prc, 0);
            EXPECT_EQ(seg.result.numberOfPartitions(), 2);
        } else {
            EXPECT_EQ(prc, -2);
            EXPECT_EQ(partLog.numbers(), std::vector<long>{2074});
            EXPECT_EQ(seg.result.numberOfPartitions(), 1) << "the refused one is not registered";
        }
        // The destructor takes an accepted partition out of the result's list. A refused one isn't
        // in that list, so in both cases one partition remains.
        delete p;
        EXPECT_EQ(seg.result.numberOfPartitions(), 1);
    }

    // Records update the partition's statistics; numbers of no partition
    // are refused.
    short prc = 0;
    // This constructor starts with empty statistics in the buckets of seg's fields. The partition
    // follows Cluster 1 in the list and so has number 1.
    new ZYRDBasicPartition(prc, "Fresh", &seg.result);
    ASSERT_EQ(prc, 0);
    // A record is passed by setting the fields' current values; updateStatistics then reads them
    // from there.
    seg.color->setCurrentText("blue");
    seg.age->setValue(42.0);
    MessageLog updateLog;
    EXPECT_EQ(seg.result.updateStatistics(1), 0);
    // Two partitions have the numbers 0 and 1, so 2 is refused.
    EXPECT_EQ(seg.result.updateStatistics(2), -2);
    EXPECT_EQ(updateLog.numbers(), std::vector<long>{2027});
    // Closes the statistics after the last record, before they are read.
    seg.result.completeStatistics();
    const ZYRDBasicPartition* fresh = seg.result.getPartition(1);
    // Blue is the second value, so its index is 1.
    EXPECT_EQ(fresh->getDiscreteStatistics(0)->getFrequency(1), 1);
    // 42 lies between 0 and 50, in the first bucket, which has index 1 because index 0 is the
    // place below the limits.
    EXPECT_EQ(fresh->getContinuousStatistics(0)->getFrequency(1L), 1);
    EXPECT_EQ(fresh->getFrequency(), 1);
    // The record went into the partition alone; the result keeps the 5 of its own fields.
    EXPECT_EQ(seg.result.getTotalFrequency(), 5);

    MessageLog indicatorLog;
    EXPECT_EQ(seg.result.setFieldIndicator("Age", -2), 0);
    EXPECT_EQ(seg.result.getContinuousIndicators()->get(0), -2);
    // The name must belong to a field of the result; an unknown one is refused and reported.
    EXPECT_EQ(seg.result.setFieldIndicator("Nope", 1), -2);
    EXPECT_EQ(indicatorLog.numbers(), std::vector<long>{2118});
}
