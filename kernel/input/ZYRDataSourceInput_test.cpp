// The data-source input and its cursors: the state machine around the raw
// reads (maximum number of records, skipping, filters, order-dependent
// computed fields), text conversions, argument lines, and the cursors' own
// edge cases: numeric locale, failed opens and pipes that leave nothing
// behind, short lines after long ones, long string results.
#include "kernel/input/ZYRDataSourceInput.h"

#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRExtendedFieldType.h"
#include "kernel/fields/ZYRFunction.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRRecordFilter.h"
#include "tests/kernel/input_test_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A matrix source with the numeric field X over the given rows.
std::string matrixX(const std::vector<std::string>& rows, const std::string& computed,
                    const std::string& filter) {
    // The row count in the header is taken from the vector, so it agrees with the lines that
    // follow.
    std::string text = "M\ndatatype MATRIX\n" + std::to_string(rows.size()) + " 1 0\n";
    for (const std::string& r : rows) {
        text += r + "\n";
    }
    // Without rows, one empty line still stands between the header and the datafields line.
    if (rows.empty()) {
        text += "\n";
    }
    text += "datafields 1\nX\nnum single 1 \n";
    // Both arguments are pasted right behind their keyword, so each must begin with its count and
    // end with a line break; "0\n" stands for none.
    return text + "computed-fields " + computed + "record-filter-disjunctions " + filter;
}

std::vector<double> readX(ZYRDataSourceInput& input) {
    std::vector<double> values;
    ZYRNumericField* x = input.findNumField("X");
    // The field object stays the same while its value changes with each record, so one look-up is
    // enough. The loop also ends on a read error; a caller that cares has to check the state
    // afterwards.
    while (input.getNextRecord()) {
        values.push_back(x->getRealValue());
    }
    return values;
}

// Filled by logStates through every evaluation of the field. It outlives a single input, so a test
// clears it before it starts to count.
std::vector<int> cvStates;

int logStates(ZYRField** args, long, ZYR_ComputationState state, double& value, long&, void*&) {
    cvStates.push_back(state);
    // Handing on the result of getRealValue lets a missing argument show up as a missing result.
    return args[0]->getRealValue(value);
}

// A string function that declares the width 1 and gives a longer text.
int shortWidth(ZYRField**, long, ZYR_ComputationState state, char*& value, long& width, void*&) {
    // Static, because the caller goes on using the pointer after the function has returned.
    static char text[] = "abcdef";
    if (state == ZYR_CS_OPEN) {
        // The declared width is 1 while the text has 6 characters, so a caller that trusts the
        // width for its buffer would cut the text or write past the end.
        width = 1;
    }
    value = state == ZYR_CS_CLOSE ? nullptr : text;
    return 1;
}

} // namespace

TEST(DataSourceInput, StringToRealAcceptsOnlyTrailingBlanks) {
    // stringToReal follows the numeric locale of the process; under a locale with a decimal comma
    // "12,5" would parse and "12.5" would not.
    std::setlocale(LC_NUMERIC, "C");
    struct Case {
        const char* text;
        int valid;
        double value;
    };
    const Case cases[] = {{"12.5", 1, 12.5}, {"  12.5", 1, 12.5}, {"12.5  ", 1, 12.5},
                          {"", 0, 0.0},      {"   ", 0, 0.0},     {"12.5x", 0, 0.0},
                          {"12,5", 0, 0.0},  {nullptr, 0, 0.0}};
    for (const Case& c : cases) {
        // Starting from -1, a path that forgets to write valid fails the comparison with 0 as well
        // as with 1.
        int valid = -1;
        double v = ZYRDataSourceInput::stringToReal(c.text, valid);
        // A null char pointer must not be streamed, hence the substitute text in the message.
        EXPECT_EQ(valid, c.valid) << (c.text ? c.text : "null");
        EXPECT_EQ(v, c.value) << (c.text ? c.text : "null");
    }
    int valid = 0;
    EXPECT_EQ(ZYRDataSourceInput::stringToInteger(" 42 ", valid), 42);
    EXPECT_EQ(valid, 1);
    // valid still holds 1 from the call before, so the 0 expected next proves that a failed
    // conversion resets it.
    EXPECT_EQ(ZYRDataSourceInput::stringToInteger("4.2", valid), 0);
    EXPECT_EQ(valid, 0);
}

TEST(DataSourceInput, MaximumOfZeroRecordsEndsAtOnce) {
    ZYRTestDir dir;
    std::string data = dir.file("d", "1\n2\n");
    short rc = 0;
    // The file holds two records, but the limit of 0 is compared with record number 0 before any
    // raw read: 0 >= 0 sets state 1. The size reported is likewise the limited one.
    auto input = zyrTestInput("F\ndatatype UVXFILE\nmax-nb-records 0\ndatafiles 1\n" + data +
                                  "\nrecllen 5\ndatafields 1\nX\nnum single 1 1 1 \n"
                                  "computed-fields 0\nrecord-filter-disjunctions 0\n",
                              rc);
    ASSERT_TRUE(input);
    ASSERT_EQ(input->open(), 0);
    EXPECT_EQ(input->getInputSize(), 0);
    EXPECT_EQ(input->getNextRecord(), 0);
    EXPECT_EQ(input->getState(), 1);
    input->close();
}

TEST(DataSourceInput, SkippingNothingDeliversTheFirstRecordNext) {
    short rc = 0;
    auto input = zyrTestInput(matrixX({"1", "2"}, "0\n", "0\n"), rc);
    ASSERT_TRUE(input);
    ASSERT_EQ(input->open(), 0);
    // Counts below 1 succeed without moving the cursor, so the record number stays 0 and the first
    // record is still to come. The input must be open, as the state is tested first.
    EXPECT_EQ(input->skipRecord(0), 1);
    EXPECT_EQ(input->skipRecord(-3), 1);
    EXPECT_EQ(input->getRecordNumber(), 0);
    EXPECT_EQ(readX(*input), (std::vector<double>{1, 2}));
}

TEST(DataSourceInput, FiltersAndTheirEdges) {
    struct Case {
        const char* filter;
        std::vector<double> delivered;
        bool hasFilter;
    };
    // In order: no filter at all; a conjunction without literals, which holds for every record
    // although a filter object exists; an equality that never holds; a negated one that drops only
    // 2; and two conjunctions joined by "or", where 1 passes the first and 3 the second.
    const Case cases[] = {
        {"0\n", {1, 2, 3}, false},
        {"1\nconjunctions 0\n", {1, 2, 3}, true},
        {"1\nconjunctions 1\n+ = 2\nFX\nCnum 99\n", {}, true},
        {"1\nconjunctions 1\n- = 2\nFX\nCnum 2\n", {1, 3}, true},
        {"2\nconjunctions 1\n+ = 2\nFX\nCnum 1\nconjunctions 1\n+ > 2\nFX\nCnum 2\n", {1, 3}, true},
    };
    for (const Case& c : cases) {
        short rc = 0;
        auto input = zyrTestInput(matrixX({"1", "2", "3"}, "0\n", c.filter), rc);
        ASSERT_TRUE(input) << c.filter;
        EXPECT_EQ(input->getRecordFilter() != nullptr, c.hasFilter) << c.filter;
        ASSERT_EQ(input->open(), 0);
        EXPECT_EQ(readX(*input), c.delivered) << c.filter;
        EXPECT_EQ(input->getState(), 1);
        // Rejected records are not counted: the fourth case reads three rows and ends at number 2.
        EXPECT_EQ(input->getRecordNumber(), static_cast<long>(c.delivered.size()));
        input->close();
    }
}

TEST(DataSourceInput, NegatedLiteralHoldsOverAMissingValue) {
    short rc = 0;
    auto input =
        zyrTestInput(matrixX({"1", "", "3"}, "0\n", "1\nconjunctions 1\n- = 2\nFX\nCnum 1\n"), rc);
    ASSERT_TRUE(input);
    ASSERT_EQ(input->open(), 0);
    ZYRNumericField* x = input->findNumField("X");
    // Row 1 is rejected inside this call, so the first record delivered is already the empty
    // second row.
    ASSERT_EQ(input->getNextRecord(), 1);
    EXPECT_FALSE(x->hasValidValue());
    ASSERT_EQ(input->getNextRecord(), 1);
    EXPECT_EQ(x->getRealValue(), 3);
    EXPECT_EQ(input->getNextRecord(), 0);
}

TEST(DataSourceInput, OrderDependentFieldSeesRejectionsAndSkipsReadRecordByRecord) {
    // The function registry outlasts the test, so a repeated run in the same process must not
    // register the name again.
    static bool registered = false;
    if (!registered) {
        ASSERT_EQ(zyrAddRealFunction("testLogStates", logStates,
                                     ZYRExtendedFieldType::signature(ZYR_SINGLE, ZYR_DT_REAL), 1, 0,
                                     0),
                  0);
        registered = true;
    }
    short rc = 0;
    // L is computed from X by the logging function, and the filter turns away the row with 3.
    // Nothing reads L itself; its evaluations are what the test observes.
    auto input = zyrTestInput(matrixX({"1", "2", "3", "4"},
                                      "1\nL\nnum single function testLogStates 1\nFX\n",
                                      "1\nconjunctions 1\n- = 2\nFX\nCnum 3\n"),
                              rc);
    ASSERT_TRUE(input);
    // The flag comes from the term of L and was set when the field joined the input, before open.
    EXPECT_EQ(input->isOrderDependent(), 1);
    cvStates.clear();
    ASSERT_EQ(input->open(), 0);
    EXPECT_EQ(readX(*input), (std::vector<double>{1, 2, 4}));
    // Open logs 0, the rows 1, 2 and 3 log 1 each, the rejection of 3 logs 2, and row 4 logs 1.
    // The read that meets the end of data logs nothing, because the raw read fails before the
    // fields are updated.
    EXPECT_EQ(cvStates, (std::vector<int>{0, 1, 1, 1, 2, 1}));
    ASSERT_EQ(input->rewind(), 0);
    // With a filter present the skip runs through getNextRecord: rows 1 and 2 are used up, 3 is
    // then rejected by the next read, and only 4 is left.
    EXPECT_EQ(input->skipRecord(2), 1);
    EXPECT_EQ(input->getRecordNumber(), 2);
    EXPECT_EQ(readX(*input), (std::vector<double>{4}));
    input->close();
}

TEST(DataSourceInput, ComputedFieldsSeeOnlyFieldsDefinedBefore) {
    short rc = 0;
    // A is abs(-2) = 2 and B is abs(A) = 2; this works because A is defined, and also evaluated,
    // before B.
    auto ok = zyrTestInput(matrixX({"-2"},
                                   "2\nA\nnum single function abs 1\nFX\n"
                                   "B\nnum single function abs 1\nFA\n",
                                   "0\n"),
                           rc);
    ASSERT_TRUE(ok);
    ASSERT_EQ(ok->open(), 0);
    ASSERT_EQ(ok->getNextRecord(), 1);
    EXPECT_EQ(ok->findNumField("B")->getRealValue(), 2);
    zyrTestLastMessage();
    // The same pair with A now referring to B, which does not exist yet when A is read. The input
    // is refused as a whole, so the pointer is empty and the reason is in rc and the message.
    auto bad = zyrTestInput(matrixX({"-2"},
                                    "2\nA\nnum single function abs 1\nFB\n"
                                    "B\nnum single function abs 1\nFX\n",
                                    "0\n"),
                            rc);
    EXPECT_FALSE(bad);
    EXPECT_EQ(rc, -2);
    EXPECT_EQ(zyrTestLastMessage(), 2009);
}

TEST(DataSourceInput, MatrixWithoutRowsAndSkippingPastTheEnd) {
    short rc = 0;
    auto empty = zyrTestInput(matrixX({}, "0\n", "0\n"), rc);
    ASSERT_TRUE(empty);
    ASSERT_EQ(empty->open(), 0);
    EXPECT_EQ(empty->getInputSize(), 0);
    EXPECT_EQ(empty->getNextRecord(), 0);
    EXPECT_EQ(empty->getState(), 1);
    auto two = zyrTestInput(matrixX({"1", "2"}, "0\n", "0\n"), rc);
    ASSERT_TRUE(two);
    ASSERT_EQ(two->open(), 0);
    // Asking for three of two rows fails as a whole: the state stays 0 and no row is consumed, so
    // both can still be read. This is the raw skip; the record-by-record path would have used up
    // the rows.
    EXPECT_EQ(two->skipRecord(3), 0);
    EXPECT_EQ(two->getState(), 0);
    EXPECT_EQ(readX(*two), (std::vector<double>{1, 2}));
}

TEST(DataSourceInput, RewindOfAClosedInputIsRefused) {
    short rc = 0;
    auto input = zyrTestInput(matrixX({"1"}, "0\n", "0\n"), rc);
    ASSERT_TRUE(input);
    zyrTestLastMessage();
    // The input was never opened and is still in state 3. The refusal comes before anything is
    // reset, so the state is unchanged afterwards.
    EXPECT_EQ(input->rewind(), -2);
    EXPECT_EQ(zyrTestLastMessage(), 2049);
    EXPECT_EQ(input->getState(), 3);
}

namespace {

// The smallest concrete input: the cursor operations are stubs, so that the look-ups inherited
// from ZYRDataInput can be tested on lists filled by hand.
class BareInput : public ZYRDataInput {
public:
    long getBaseTableType() const override { return 0; }
    ZYRDataInput* getLowerLevelInput() const override { return nullptr; }
    short open() override { return 0; }
    long getInputSize() override { return 0; }
    int getNextRecord() override { return 0; }
    int skipRecord(long) override { return 0; }
    long getState() const override { return 3; }
    short rewind() override { return 0; }
    void close() override {}
    long getRecordNumber() const override { return 0; }
    // Neither field is put into pivFields, so getFields has to build its result from the typed
    // lists. The categorical field goes in first to show that the result does not follow the order
    // of insertion.
    void add(ZYRNumericField* n, ZYRCategoricalField* c) {
        pivCategoricalFields->addAsLast(c);
        pivNumericFields->addAsLast(n);
    }
};

} // namespace

TEST(DataInput, FieldsWithoutAnAllFieldsListAreNumericThenCategorical) {
    BareInput input;
    // The fields can live on the stack because an input owns its lists but not the fields in them.
    ZYRNumericField n("N", ZYR_FT_CONTINUOUS, new ZYRFieldDescr(3));
    ZYRCategoricalField c("C", ZYR_FT_CATEGORICAL, new ZYRFieldDescr(3), nullptr);
    input.add(&n, &c);
    // The list is a new one that belongs to the caller; freeing it leaves both fields alone.
    std::unique_ptr<ZYRArray<ZYRField*>> fields(input.getFields());
    ASSERT_EQ(fields->numberOfElements(), 2);
    EXPECT_EQ(fields->get(0), &n);
    EXPECT_EQ(fields->get(1), &c);
    EXPECT_EQ(input.findContField("N"), &n);
    // N is numeric but continuous, so the look-up restricted to discrete numbers must miss it.
    EXPECT_EQ(input.findDiscrNumField("N"), nullptr);
    EXPECT_EQ(input.findDiscrField("C"), &c);
}

TEST(DataInput, ArgumentLinesGiveFieldsAndConstants) {
    ZYRArray<ZYRField*>* constants = nullptr;
    ZYRField* f = nullptr;
    // A constant needs no input, so null will do. Only the first blank after the keyword
    // separates; the second belongs to the value, which gives " x". The list is made by this first
    // call.
    ASSERT_EQ(zyrGetArgumentField(nullptr, "Ccat  x", constants, f), 1);
    ASSERT_NE(constants, nullptr);
    EXPECT_STREQ(f->getStringValue(), " x");
    ASSERT_EQ(zyrGetArgumentField(nullptr, "Cnum 2.5e1", constants, f), 1);
    EXPECT_EQ(f->getRealValue(), 25.0);
    EXPECT_EQ(zyrGetArgumentField(nullptr, "Cfoo 1", constants, f), 0);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(zyrGetArgumentField(nullptr, nullptr, constants, f), 0);
    // The unknown kind and the null line have added nothing: only the two constants made above are
    // there.
    EXPECT_EQ(constants->numberOfElements(), 2);
    ZYRNumericField* n = nullptr;
    // The purely numeric form takes "cont" alone, so the "num" that was accepted above is refused
    // here.
    EXPECT_EQ(zyrGetNumericField(nullptr, "Cnum 1", constants, n), 0);
    EXPECT_EQ(zyrGetNumericField(nullptr, "Ccont -1.5", constants, n), 1);
    EXPECT_EQ(n->getRealValue(), -1.5);
    // Deleting the list does not delete its elements, so the constants have to go first, while
    // they can still be reached.
    for (long i = 0; i < constants->numberOfElements(); ++i) {
        delete constants->get(i);
    }
    delete constants;
}

TEST(FlatFileCursor, NumbersFollowTheLocaleOfTheEnvironmentUntilClose) {
    ZYRTestDir dir;
    std::string data = dir.file("d", "12,5\n");
    // The value is copied into a string because setenv may invalidate the pointer that getenv
    // returned.
    std::string saved = std::getenv("LC_ALL") != nullptr ? std::getenv("LC_ALL") : "";
    // This must precede open, which is where the cursor takes the numeric locale from the
    // environment.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    short rc = 0;
    auto input = zyrTestInput("F\ndatatype UVXFILE\ndatafiles 1\n" + data +
                                  "\nrecllen 5\ndatafields 1\nX\nnum single 1 1 4 \n"
                                  "computed-fields 0\nrecord-filter-disjunctions 0\n",
                              rc);
    ASSERT_TRUE(input);
    ASSERT_EQ(input->open(), 0);
    if (std::strncmp(std::setlocale(LC_NUMERIC, nullptr), "de_DE", 5) != 0) {
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
    }
    ASSERT_EQ(input->getNextRecord(), 1);
    EXPECT_TRUE(input->findNumField("X")->hasValidValue());
    EXPECT_EQ(input->findNumField("X")->getRealValue(), 12.5);
    input->close();
    // The locale belongs to the whole process, so a comma left in force after close would change
    // how all later numbers are parsed.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    if (saved.empty()) {
        unsetenv("LC_ALL");
    } else {
        setenv("LC_ALL", saved.c_str(), 1);
    }
}

TEST(FlatFileCursor, FailedOpensCloseTheFilesOpenedSoFar) {
    ZYRTestDir dir;
    std::string one = dir.file("one", "1\n");
    struct Case {
        std::string files;
        std::string offset;
        long message;
    };
    // In the first case one file is already open when the second is found missing; in the second
    // the file opens, but the offset of 5 lies beyond its two bytes.
    const Case cases[] = {
        {"2\n" + one + "\n" + dir.path("missing") + "\n", "", 2000},
        {"1\n" + one + "\n", "file-offset 5\n", 2088},
    };
    for (const Case& c : cases) {
        short rc = 0;
        auto input = zyrTestInput("F\ndatatype UVXFILE\n" + c.offset + "datafiles " + c.files +
                                      "recllen 5\ndatafields 1\nX\nnum single 1 1 1 \n"
                                      "computed-fields 0\nrecord-filter-disjunctions 0\n",
                                  rc);
        ASSERT_TRUE(input);
        // Counted after construction, so that the comparison covers the open alone.
        int before = zyrTestOpenDescriptors();
        zyrTestLastMessage();
        EXPECT_EQ(input->open(), -2);
        EXPECT_EQ(zyrTestLastMessage(), c.message);
        EXPECT_EQ(input->getState(), 2);
        EXPECT_EQ(zyrTestOpenDescriptors(), before);
        // Close also accepts an input whose open failed and takes it from state 2 to 3.
        input->close();
        EXPECT_EQ(input->getState(), 3);
    }
}

TEST(FlatFileCursor, RangePastTheEndOfAShortLineIsEmpty) {
    ZYRTestDir dir;
    std::string data = dir.file("d", "abcdefgh\nab\n");
    short rc = 0;
    // The field covers columns 5 to 8: "efgh" in the first line, nothing in "ab". Characters left
    // over from the longer line must not show through in the second record.
    auto input = zyrTestInput("F\ndatatype UVXFILE\ndatafiles 1\n" + data +
                                  "\nrecllen 10\ndatafields 1\nT\ncat single 1 5 8 \n\n"
                                  "computed-fields 0\nrecord-filter-disjunctions 0\n",
                              rc);
    ASSERT_TRUE(input);
    ASSERT_EQ(input->open(), 0);
    ZYRCategoricalField* t = input->findDiscrNonNumField("T");
    ASSERT_EQ(input->getNextRecord(), 1);
    EXPECT_STREQ(t->getStringValue(), "efgh");
    ASSERT_EQ(input->getNextRecord(), 1);
    EXPECT_STREQ(t->getStringValue(), "");
    EXPECT_FALSE(t->hasValidValue());
}

TEST(PipeCursor, ClosingAfterAReadErrorLeavesNoChildAndNoDescriptor) {
    // Children left by an earlier test would spoil the check at the end, so their absence is made
    // sure of first.
    ASSERT_TRUE(zyrTestNoChildren());
    short rc = 0;
    // The second line has nine characters against a record length of 5 and makes the read fail.
    // The third is never asked for, so close has to deal with a pipe that was not read to its end.
    auto input = zyrTestInput("P\ndatatype PIPE\ncommand printf '1\\n123456789\\n3\\n'\n"
                              "recllen 5\ndatafields 1\nX\nnum single 1 1 1 \n"
                              "computed-fields 0\nrecord-filter-disjunctions 0\n",
                              rc);
    ASSERT_TRUE(input);
    int before = zyrTestOpenDescriptors();
    ASSERT_EQ(input->open(), 0);
    EXPECT_EQ(input->getNextRecord(), 1);
    EXPECT_EQ(input->getNextRecord(), 0);
    EXPECT_EQ(input->getState(), 2);
    input->close();
    EXPECT_EQ(input->getState(), 3);
    EXPECT_TRUE(zyrTestNoChildren());
    EXPECT_EQ(zyrTestOpenDescriptors(), before);
}

TEST(StringFunctions, ResultsLongerThanTheWidthAreWholeAndFreedAtClose) {
    const std::string forty(40, 'z');
    short rc = 0;
    auto input = zyrTestInput("M\ndatatype MATRIX\n1 1 0\nab\ndatafields 1\nS\ncat single 1 \n\n"
                              "computed-fields 2\n"
                              "C\ncat single function concat 2\nFS\nCcat " +
                                  forty +
                                  "\n\n"
                                  "R\ncat single function realToString 1\nCcont 2.5\n\n"
                                  "record-filter-disjunctions 0\n",
                              rc);
    ASSERT_TRUE(input);
    ASSERT_EQ(input->open(), 0);
    ZYRCategoricalField* c = input->findDiscrNonNumField("C");
    ZYRCategoricalField* r = input->findDiscrNonNumField("R");
    // The width is known right after open, before any record: 2 for S plus 40 for the constant.
    EXPECT_EQ(c->getFieldWidth(), 2 + 40);
    ASSERT_EQ(input->getNextRecord(), 1);
    EXPECT_EQ(std::string(c->getStringValue()), "ab" + forty);
    EXPECT_STREQ(r->getStringValue(), "2.5");
    input->close();
    // The fields outlive the close, so c and r may still be used, but their computed text is gone
    // and must not be held on to by callers.
    EXPECT_EQ(c->getStringValue(), nullptr);
    EXPECT_EQ(r->getStringValue(), nullptr);
}

TEST(StringFunctions, ConcatenationOutgrowsTheWidthOfItsArguments) {
    ASSERT_EQ(zyrAddStringFunction("testShortWidth", shortWidth,
                                   ZYRExtendedFieldType::signature(ZYR_SINGLE), 0, 1, 0),
              0);
    short rc = 0;
    auto input = zyrTestInput("M\ndatatype MATRIX\n1 1 0\nab\ndatafields 1\nS\ncat single 1 \n\n"
                              "computed-fields 2\n"
                              "W\ncat single function testShortWidth 0\n\n"
                              "C\ncat single function concat 3\nFW\nFS\nFW\n\n"
                              "record-filter-disjunctions 0\n",
                              rc);
    ASSERT_TRUE(input);
    ASSERT_EQ(input->open(), 0);
    ZYRCategoricalField* c = input->findDiscrNonNumField("C");
    // The width adds up what the arguments declare: 1 for W, 2 for S and 1 for W again.
    EXPECT_EQ(c->getFieldWidth(), 4);
    ASSERT_EQ(input->getNextRecord(), 1);
    // The real length is 6 + 2 + 6 = 14 characters, so concat has to size its buffer by the actual
    // texts and not by the width of 4.
    EXPECT_STREQ(c->getStringValue(), "abcdefababcdef");
    input->close();
}
