// Itemset entry lines and headings of the result file.
#include "mining/assoc/input/Names.h"
#include "mining/assoc/itemsets/XString.h"

#include <clocale>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Compares entry lines and headings with exact expected text. Capture redirects output_stream and
// sets the delimiters, and entry supplies one fixed set of statistics, so cases differ only in
// items, support, dbsize and flag. Each case that writes entry lines sets the static dbsize first,
// since it decides between percentage and count.
struct Capture {
    Capture() {
        output_stream = &out;
        String::startDelimiter = "[";
        String::endDelimiter = "]";
    }
    ~Capture() { output_stream = &std::cout; }
    std::ostringstream out;
};

XString entry(std::vector<ItemNo> items, Count support) {
    // The constructor leaves the statistics at 0, so they are filled in afterwards.
    XString x(static_cast<int32_t>(items.size()), items.data(), support);
    x.group = 3;
    x.pval = 12.345;
    x.lift = 1.5;
    x.supLow = 0.0829026;
    x.supHigh = 0.12016147;
    return x;
}

} // namespace

TEST(XString, EntryLinesWithAndWithoutBaseCount) {
    Capture c;
    String::dbsize = 1000;
    XString x = entry({1, 2}, 12);
    x.display(nullptr, 0);
    x.display(nullptr, 1);
    // Without a base count the numbers are in general notation: precision 4 turns 8.29026 into
    // 8.29, and precision 2 turns 12.345 into 12. Only the lift is still fixed.
    String::dbsize = 0;
    x.display(nullptr, 1);
    EXPECT_EQ(c.out.str(), "   3    1.2000       12.35     1.50  [1] [2] \n"
                           "   3    1.2000  [ 8.2903, 12.0161]       12.35     1.50  [1] [2] \n"
                           "   3        12  [   8.29,   12.02]          12     1.50  [1] [2] \n");
    // General notation is back after an entry.
    c.out.str("");
    c.out << 100.0 * 2 / 3;
    EXPECT_EQ(c.out.str(), "66.6667");
}

TEST(XString, HeadingsByConfidenceLevel) {
    Capture c;
    XString x = entry({1}, 1);
    x.display_header(0.0);
    x.display_header(0.95);
    EXPECT_EQ(c.out.str(), "Group  Support     P-value     Lift    Itemset\n"
                           "                95% Conf Interval\n"
                           "Group  Support     for Support         P-value     Lift    Itemset\n");
}

TEST(XString, ItemTextsFromNames) {
    Capture c;
    String::dbsize = 10;
    // Room up to item 3: item 2 has no text and item 9 lies beyond, and both print as empty
    // brackets. Line breaks in a text become blanks, which keeps an entry on one line.
    Names names(3);
    names.set(1, "fresh\nmilk\r");
    names.set(3, "bread");
    XString x = entry({1, 2, 3, 9}, 5);
    x.display(&names, 0);
    EXPECT_EQ(c.out.str(), "   3   50.0000       12.35     1.50  [fresh milk ] [] [bread] [] \n");
}

TEST(XString, DecimalPointWhateverTheLocale) {
    // A failed setlocale changes nothing, so skipping needs no restoring.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    }
    std::locale::global(std::locale("de_DE.UTF-8"));
    Capture c;
    // A new stream takes the global locale, which would write 1,2000; the classic locale on the
    // stream itself keeps the point.
    c.out.imbue(std::locale::classic());
    String::dbsize = 1000;
    entry({1}, 12).display(nullptr, 0);
    EXPECT_EQ(c.out.str(), "   3    1.2000       12.35     1.50  [1] \n");
    // Both locales are process-wide and must be put back for the tests that follow.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
}
