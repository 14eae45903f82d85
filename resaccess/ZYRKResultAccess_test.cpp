// The reader on small result files, one file a row: how element lines are
// parsed, how regions end, and which statistics blocks open.
#include "resaccess/ZYRAssocResAccess.h"
#include "resaccess/resaccess_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace resaccess_test;

namespace {

// Writes small result files, opens each through the ZYR functions and compares what comes back
// with the row's expectation. Element rows pick one cursor and list the outcome of successive
// calls, so they cover parsing, recovery after a refused line and the end of a region. Open rows
// vary the header, the statistics block and the regions, and check the return code and, where the
// file opens, two figures. Both tables run in loops that give each row its own file name, and a
// result that was opened is closed before the next row.
enum Cursor { Itemsets, Rules, Patterns };

struct ElementCase {
    const char* name;
    std::string file;
    Cursor cursor;
    // An element appears as its bracketed items, with "=>" between body and head and "|" between
    // the itemsets of a pattern; a bare number is the code of a call that gave no element.
    std::vector<std::string> expected; // one entry a call of the next-function
};

// Builds n items, each followed by a blank, with names cut or padded to width. With width 7,
// "item0" becomes "item0xx" and "item299" fits exactly, so 300 items of ten characters make 3000;
// with width 2 every name is cut to "it".
std::string manyItems(int n, int width) {
    std::string items;
    for (int i = 0; i < n; ++i) {
        std::string name = "item" + std::to_string(i);
        name.resize(static_cast<std::size_t>(width), 'x');
        items += "[" + name + "] ";
    }
    return items;
}

// The same items as manyItems without the blanks between them, which is how the expected strings
// show an element; both must build names alike.
std::string joined(int n, int width) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        std::string name = "item" + std::to_string(i);
        name.resize(static_cast<std::size_t>(width), 'x');
        text += "[" + name + "]";
    }
    return text;
}

// Itemset rows expect 1 at the end of the region, rule and pattern rows -2, although the getNext
// methods of ZYRKResultAccess return 1 for all three; the difference arises in the layers above
// that class. A line that does not parse still counts as read, so the rows with a broken line get
// -2 and then the following element. Where the count line says 3 and two itemsets are written, the
// closing dashes end the region, and a further call gives 1 again without reading on.
std::vector<ElementCase> elementCases() {
    const std::string noRules = rules(0, "");
    return {
        {"last item right before the line feed",
         assocFile(1, itemsetLine("[a] [b]"), 0, ""),
         Itemsets,
         {"[a][b]", "1"}},
        {"AND between body items",
         assocFile(0, "", 1, ruleLine("[a] AND [b]   ==>   [c] AND [d]")),
         Rules,
         {"[a][b]=>[c][d]", "-2"}},
        {"one blank before the arrow drops the last body item",
         assocFile(0, "", 1, ruleLine("[a] [b] ==>   [c]")),
         Rules,
         {"[a]=>[c]", "-2"}},
        {"two blanks before the arrow keep it",
         assocFile(0, "", 1, ruleLine("[a] [b]  ==>   [c]")),
         Rules,
         {"[a][b]=>[c]", "-2"}},
        {"no blank after the last item of a pattern itemset",
         seqFile(0, "", 1, sequenceLine("<< [a] [b]>>")),
         Patterns,
         {"[a]", "-2"}},
        {"a blank after every item of a pattern itemset",
         seqFile(0, "", 1, sequenceLine("<< [a] [b] >>   << [c] >>")),
         Patterns,
         {"[a][b]|[c]", "-2"}},
        {"twelve items",
         assocFile(1, itemsetLine(manyItems(12, 2)), 0, ""),
         Itemsets,
         {joined(12, 2), "1"}},
        {"a line of 3000 characters and the next line",
         assocFile(2, itemsetLine(manyItems(300, 7)) + itemsetLine("[z]"), 0, ""),
         Itemsets,
         {joined(300, 7), "[z]", "1"}},
        {"count line over more itemsets than written",
         assocFile(3, itemsetLine("[a]") + itemsetLine("[b]"), 0, ""),
         Itemsets,
         {"[a]", "[b]", "1", "1"}},
        {"count line over more rules than written",
         assocFile(0, "", 3, ruleLine("[a]   ==>   [b]") + ruleLine("[b]   ==>   [a]")),
         Rules,
         {"[a]=>[b]", "[b]=>[a]", "-2", "-2"}},
        {"empty itemset region",
         assocFile(0, "", 1, ruleLine("[a]   ==>   [b]")),
         Itemsets,
         {"1", "1"}},
        {"empty rule region", assocFile(1, itemsetLine("[a]"), 0, ""), Rules, {"-2"}},
        {"empty sequence region", seqFile(1, itemsetLine("[a]"), 0, ""), Patterns, {"-2"}},
        {"rule without its head, then the next rule",
         assocFile(0, "", 2, ruleLine("[a]   ==>") + ruleLine("[b]   ==>   [c]")),
         Rules,
         {"-2", "[b]=>[c]", "-2"}},
        {"item without its end, then the next itemset",
         assocFile(2, itemsetLine("[a") + itemsetLine("[b]"), 0, ""),
         Itemsets,
         {"-2", "[b]", "1"}},
        {"field of 20 characters",
         assocFile(2, "   1   60.00000000000000000     -4.00     0.94  [a]\n" + itemsetLine("[b]"),
                   0, ""),
         Itemsets,
         {"-2", "[b]", "1"}},
        {"field of 19 characters",
         assocFile(1, "   1   60.0000000000000000     -4.00     0.94  [a]\n", 0, ""),
         Itemsets,
         {"[a]", "1"}},
        {"pattern cursor of an association result",
         assocFile(1, itemsetLine("[a]"), 0, ""),
         Patterns,
         {"-2"}},
        {"rule cursor of a sequential-pattern result",
         seqFile(1, itemsetLine("[a]"), 0, ""),
         Rules,
         {"-2"}},
    };
}

TEST(ResultReader, ElementLines) {
    TempDir dir;
    int row = 0;
    for (const ElementCase& c : elementCases()) {
        SCOPED_TRACE(c.name);
        std::string file = dir.write("row" + std::to_string(row++), c.file);
        void* result = nullptr;
        ASSERT_EQ(ZYROpenAssocResult(file.data(), &result), 0);
        // The number of expected entries sets the number of calls, so a row tests calls past the
        // end simply by listing more entries.
        int calls = static_cast<int>(c.expected.size());
        std::vector<std::string> got = c.cursor == Itemsets ? readItemsets(result, calls)
                                       : c.cursor == Rules  ? readRules(result, calls)
                                                            : readPatterns(result, calls);
        EXPECT_EQ(got, c.expected);
        ZYRCloseAssocResult(&result);
    }
}

struct OpenCase {
    const char* name;
    std::string file;
    short openRc;
    // Compared only when the file opens; rows that expect -2 carry -1.0 as a filler.
    double minimumSupport;
    long customers;
};

// The minimum support is worked out from the count and its base, not taken from the printed
// percentage: count 25 of 1000 transactions gives 25 * 100 / 1000 = 2.5, and a base of 0 gives 0
// instead of a division. The reader takes the lines in a fixed order, so one line too many or too
// few puts a keyword on the wrong line and the file is refused. In the time-range row the extra
// line is taken as the block's closing line, and the blank line after it has no "Minimum". A type
// other than 1, such as 0, is read as sequential patterns.
std::vector<OpenCase> openCases() {
    // Regions without elements still need their title, count line and heading, since opening a
    // file looks for both regions of its kind.
    const std::string regions = itemsets(0, "") + rules(0, "");
    const std::string seqRegions = itemsets(0, "") + sequences(0, "");
    return {
        {"writer's layout", header("1") + assocStatistics() + confidenceLine() + regions, 0, 60.0,
         0},
        {"no transactions", header("1") + assocStatistics("0", "0") + confidenceLine() + regions, 0,
         0.0, 0},
        {"1000 transactions and count 25",
         header("1") + assocStatistics("1000", "25") + confidenceLine() + regions, 0, 2.5, 0},
        {"time-range line",
         header("1") +
             "Number of Transactions = 5\nNumber of Items = 6 (4 large)\n"
             "Items per Transaction : Maximum = 4, Average = 3.6\n"
             "/* Min. Time = 11; Max. Time = 20 */\n\n"
             "Support:  Minimum = 3 = 60%,  Maximum = 5 = 100%\n" +
             confidenceLine() + regions,
         -2, -1.0, 0},
        {"customer line in an association result",
         header("1") + "Number of Customers = 5\n" + assocStatistics() + confidenceLine() + regions,
         -2, -1.0, 0},
        {"association result without its confidence line",
         header("1") + assocStatistics() + "\n" + regions, -2, -1.0, 0},
        {"association result without its rule region",
         header("1") + assocStatistics() + confidenceLine() + itemsets(0, ""), -2, -1.0, 0},
        {"association result without its itemset region",
         header("1") + assocStatistics() + confidenceLine() + rules(0, ""), -2, -1.0, 0},
        {"sequential patterns", header("2") + seqStatistics() + seqRegions, 0, 40.0, 5},
        {"sequential patterns over no customers",
         header("2") + seqStatistics("0", "0") + seqRegions, 0, 0.0, 0},
        {"type 0 with a customer line", header("0") + seqStatistics() + seqRegions, 0, 40.0, 5},
        {"sequential patterns without the customer line",
         header("2") + assocStatistics() + "\n" + seqRegions, -2, -1.0, 0},
        {"sequential patterns without their sequence region",
         header("2") + seqStatistics() + itemsets(0, ""), -2, -1.0, 0},
        {"no type line", "Program Version: March 10, 1999\n", -2, -1.0, 0},
        {"empty file", "", -2, -1.0, 0},
    };
}

TEST(ResultReader, StatisticsBlocks) {
    TempDir dir;
    int row = 0;
    for (const OpenCase& c : openCases()) {
        SCOPED_TRACE(c.name);
        std::string file = dir.write("open" + std::to_string(row++), c.file);
        // Starts as a non-null pointer so that the null check below proves that a failed open
        // resets it.
        void* result = &row;
        EXPECT_EQ(ZYROpenAssocResult(file.data(), &result), c.openRc);
        if (c.openRc != 0) {
            EXPECT_EQ(result, nullptr);
            continue;
        }
        void* statistics = nullptr;
        ASSERT_EQ(ZYRGetAssocStatistics(result, &statistics), 0);
        EXPECT_FLOAT_EQ(ZYRGetMinimumSupport(statistics), c.minimumSupport);
        // Stays 0 for association results, whose statistics block has no customer line.
        EXPECT_EQ(ZYRGetNumberOfCustomers(statistics), c.customers);
        ZYRCloseAssocResult(&result);
    }
}

// The interval columns of a result written with confidence intervals are
// not the figures the reader knows: every element is refused.
TEST(ResultReader, ConfidenceIntervalsGiveErrors) {
    TempDir dir;
    std::string file = dir.write(
        "intervals",
        header("1") + assocStatistics() + confidenceLine() +
            "--------------------------------- Itemsets -----------------------------------\n"
            "2 itemsets:\n"
            "                95% Conf Interval\n"
            "Group  Support     for Support         P-value     Lift    Itemset\n"
            "   1   60.0000  [23.0621, 88.2440]       -4.00     0.94  [bread] [milk] \n"
            "   1   80.0000  [37.5383, 96.3798]        0.00     1.00  [bread] \n"
            "------------------------------------------------------------------------------\n"
            "---------------------------------- Rules ----------------------------------\n"
            "1 rules:\n"
            "                       95% Conf Interval   95% Conf Interval\n"
            "Group  Support   Conf      for Support        for Confidence       P-value    "
            "Lift   Kind  Body ==> Head\n"
            "   1   60.0000   75.00  [23.0621, 88.2440]  [33.5849, 94.6802]       -5.00     "
            "0.94    .   [milk]   ==>   [bread]\n"
            "---------------------------------------------------------------------------\n");
    void* result = nullptr;
    ASSERT_EQ(ZYROpenAssocResult(file.data(), &result), 0);
    // Opening works because finding a region needs only its title, its count line and one more
    // line. This region has two heading lines, so the "Group" line is read as the first of the two
    // counted elements and the [bread] [milk] line as the second; both give -2. The count of 2 is
    // then used up, and the third call gives 1.
    EXPECT_EQ(readItemsets(result, 3), (std::vector<std::string>{"-2", "-2", "1"}));
    // The count is 1 and the "Group" line uses it up with the first -2; the second -2 is the end
    // of the region, as in the rule rows of the element table.
    EXPECT_EQ(readRules(result, 2), (std::vector<std::string>{"-2", "-2"}));
    ZYRCloseAssocResult(&result);
}

} // namespace
