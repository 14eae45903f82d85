// Sequential patterns: construction around a sequence, the orders of
// candidate generation, itemset counts and sorting, untimed containment,
// expected support and the growth of a customer history.
#include "mining/assoc/input/Customer.h"
#include "mining/assoc/input/Transaction.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/XSequence.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// "(1 2)(3)" -> <(1 2)(3)>.
Sequence parse(const std::string& text, Count support = 0) {
    // A "(" is remembered in start until the next number is stored, so only the first number of
    // each group gets flag 1: "(1 2)(3)" yields items 1 2 3 and flags 1 0 1. Empty text yields an
    // empty sequence.
    std::vector<ItemNo> items;
    std::vector<unsigned char> flags;
    bool start = false;
    std::string num;
    auto flush = [&] {
        // A separator that follows no digits stores nothing, so repeated blanks do no harm.
        if (!num.empty()) {
            items.push_back(std::stoi(num));
            flags.push_back(start ? 1 : 0);
            start = false;
            num.clear();
        }
    };
    for (char ch : text) {
        if (ch == '(') {
            start = true;
        } else if (ch == ' ' || ch == ')') {
            flush();
        } else {
            num += ch;
        }
    }
    return Sequence(static_cast<int32_t>(items.size()), items.data(), flags.data(), support);
}

// The inverse of parse, so expected values can be written as text. Each start mark after the first
// also closes the itemset before it, and the last one is closed at the return.
std::string show(const Sequence& s) {
    std::string out;
    for (int32_t i = 0; i < s.count; ++i) {
        if (s.itemsetStart[static_cast<std::size_t>(i)] == 1) {
            out += i == 0 ? "(" : ")(";
        } else {
            out += " ";
        }
        out += std::to_string(s.items[static_cast<std::size_t>(i)]);
    }
    return s.count > 0 ? out + ")" : out;
}

} // namespace

// The same item is attached at either end with both flag values, so a mix-up of the border flag
// shows in the text. The last cases build flags from set sizes and check that a copy keeps its
// support.
TEST(Sequence, ConstructionAroundASequence) {
    Sequence s = parse("(3)(5)");
    EXPECT_EQ(show(Sequence(7, s, 0)), "(7 3)(5)");
    EXPECT_EQ(show(Sequence(7, s, 1)), "(7)(3)(5)");
    EXPECT_EQ(show(Sequence(s, 7, 0)), "(3)(5 7)");
    EXPECT_EQ(show(Sequence(s, 7, 1)), "(3)(5)(7)");
    ItemNo items[] = {1, 2, 3, 4};
    int32_t sizes[] = {2, 1, 1};
    EXPECT_EQ(show(Sequence(4, items, 3, sizes, 9)), "(1 2)(3)(4)");
    Sequence copy(parse("(1 2)(3)", 4));
    EXPECT_EQ(show(copy), "(1 2)(3)");
    EXPECT_EQ(copy.support, 4);
}

// Checks each ordering in both its deciding steps: seq_cmp by flag and then by length, seq_2_cmp
// by flag and then by item.
TEST(Sequence, OrdersOfGeneration) {
    Sequence together = parse("(1 2)");
    Sequence apart = parse("(1)(2)");
    EXPECT_LT(seq_cmp(&together, &apart), 0);
    EXPECT_GT(seq_cmp(&apart, &together), 0);
    Sequence longer = parse("(1)(2)(3)");
    EXPECT_LT(seq_cmp(&apart, &longer), 0);
    EXPECT_EQ(seq_cmp(&apart, &apart), 0);
    // Differs from (1)(2) in the first item and in the flag of the second, exactly the two things
    // seq_2_cmp ignores.
    Sequence other = parse("(7 2)");
    EXPECT_EQ(seq_2_cmp(&apart, &other), 0);
    // From the third position on the flag counts: (x)(2 3) before (x)(2)(3).
    Sequence joined = parse("(1)(2 3)");
    // Items 2 and 3 agree after the first position, so the flag of the 3 decides: 0 in joined
    // against 1 here.
    Sequence split = parse("(9 2)(3)");
    EXPECT_LT(seq_2_cmp(&joined, &split), 0);
    Sequence tail3 = parse("(1)(3)");
    EXPECT_LT(seq_2_cmp(&apart, &tail3), 0);
}

TEST(Sequence, ItemsetsCleanupAndEquality) {
    EXPECT_EQ(parse("(1 2)(3)").num_itemsets(), 2);
    // Capacity without items: count is 0, so the four flag slots are not looked at.
    EXPECT_EQ(Sequence(4, 0).num_itemsets(), 0);
    Sequence s = parse("(5 2)(9 4)");
    s.cleanup();
    EXPECT_EQ(show(s), "(2 5)(4 9)");
    EXPECT_TRUE(parse("(1 2)(3)") == parse("(1 2)(3)"));
    EXPECT_FALSE(parse("(1 2)(3)") == parse("(1)(2)(3)"));
    // Equally empty, but not a Sequence, so the type check alone must make the comparison false.
    String plain(0, 0);
    EXPECT_FALSE(parse("") == plain);
}

// The false cases cover three separate reasons: items spread over different itemsets, as with (2
// 4); itemsets in need of separate matches, as with (1)(2) in (1 2)(3); and too few itemsets left,
// as with (1)(1) in (1).
TEST(Sequence, UntimedContainment) {
    struct Case {
        const char* hay;
        const char* needle;
        bool expected;
    } cases[] = {
        {"(1 2 3)(4)(2 5)", "(2)(5)", true},
        {"(1 2 3)(4)(2 5)", "(1 3)(2 5)", true},
        {"(1 2 3)(4)(2 5)", "(2 4)", false},
        {"(1 2)(1 3)", "(1 3)", true},
        {"(1 2)(3)", "(1)(2)", false},
        {"(1)(2)", "", true},
        {"", "(1)", false},
        {"(1)(1)", "(1)(1)", true},
        {"(1)", "(1)(1)", false},
    };
    for (const auto& c : cases) {
        Sequence needle = parse(c.needle);
        EXPECT_EQ(parse(c.hay).contains(&needle), c.expected) << c.hay << " / " << c.needle;
    }
}

TEST(Sequence, ExpectedSupportUnderIndependence) {
    // dbsize is shared by the whole class, so it is put back at the end. The EXPECT macros
    // continue after a failure, so the restoring line is still reached.
    Count saved = String::dbsize;
    String::dbsize = 10;
    HashTree singles(4, 8);
    singles.add(new XSequence(new Sequence(parse("(1)", 5))));
    singles.add(new XSequence(new Sequence(parse("(2 3)", 4))));
    EXPECT_DOUBLE_EQ(parse("(2 3)").expectedSeqSupport(&singles), 0.4);
    // The fractions are 5/10 and 4/10, and two itemsets give the divisor 2 * 3 / 2 = 3.
    EXPECT_DOUBLE_EQ(parse("(1)(2 3)").expectedSeqSupport(&singles), 0.5 * 0.4 / 3.0);
    String::dbsize = saved;
}

// The wrapped copy reports the statistics it was given, while the plain source still answers with
// the default 0.0.
TEST(Sequence, StatisticsCarryingCopy) {
    Sequence s = parse("(1)(2)", 3);
    XSequence x(s, 1.5, 2.0, 0.1, 0.2);
    EXPECT_EQ(show(x), "(1)(2)");
    EXPECT_DOUBLE_EQ(x.get_pval(), 1.5);
    EXPECT_DOUBLE_EQ(x.get_lift(), 2.0);
    EXPECT_DOUBLE_EQ(s.get_pval(), 0.0);
    // Both are made from the same sequence, so only the fields set below can tell them apart.
    XSequence a(&s);
    XSequence b(&s);
    a.level = 2;
    b.level = 5;
    EXPECT_LT(qsort_lvlcmp(&a, &b), 0);
    // Equal pval values force the comparison to fall through to lift, where the larger value sorts
    // first.
    b.pval = 1.0;
    a.pval = 1.0;
    a.lift = 3.0;
    EXPECT_LT(seq_dispcmp_pval(&a, &b), 0);
}

TEST(Sequence, MemoryIsReturned) {
    // The counter is static and may already be above zero, so the test compares with this starting
    // value.
    int64_t before = BaseString::mem_used;
    {
        // The inner block makes every destructor run before the final check; a growth step that
        // charged a different amount than it records would show up there.
        Customer c(64);
        Transaction t(70);
        for (int i = 0; i < 70; ++i) {
            t.items[static_cast<std::size_t>(i)] = i;
        }
        t.count = 70;
        t.time = 3;
        // The 70 items exceed the initial 64, so this call has to grow the item and time arrays,
        // which must end with equal capacities.
        c.add_trans(&t);
        EXPECT_EQ(c.capacity, 198);
        EXPECT_EQ(c.timesCapacity, 198);
        EXPECT_EQ(c.count, 70);
        EXPECT_EQ(c.times[69], 3);
        c.build_index(80);
        XSequence x(&c);
        Sequence grown = parse("(1)");
        // Growth from one item to 40 slots goes through the virtual expand, so the flags have to
        // follow the items.
        grown.expand(40);
        EXPECT_EQ(grown.flagCapacity, 40);
    }
    EXPECT_EQ(BaseString::mem_used, before);
}

TEST(Sequence, EntryLineAndHeading) {
    std::ostringstream out;
    std::ostream* saved = output_stream;
    // Output goes to a local stream for the length of the test. Both globals are restored before
    // the comparison, so a mismatch leaves nothing behind.
    output_stream = &out;
    Count savedSize = String::dbsize;
    String::dbsize = 4;
    // Support 2 of a base of 4 is printed as 50.0000.
    XSequence x(parse("(1 2)(3)", 2), 12.5, 2.0, 0.0, 0.0);
    x.group = 1;
    x.display_header(0.0);
    x.display(nullptr, 0);
    // With pval and lift both 0 the heading leaves out the P-value and Lift columns, as the last
    // expected line shows.
    XSequence plain(parse("(1)(3)", 1), 0.0, 0.0, 0.0, 0.0);
    plain.display_header(0.0);
    String::dbsize = savedSize;
    output_stream = saved;
    // The expected text is put together from the current delimiters, so the test doesn't depend on
    // what they hold.
    std::string s = String::startDelimiter;
    std::string e = String::endDelimiter;
    EXPECT_EQ(out.str(), "Group  Support     P-value   Lift     Sequence\n"
                         "   1   50.0000       12.50     2.00  << " +
                             s + "1" + e + " " + s + "2" + e + " >>   << " + s + "3" + e +
                             " >>\n"
                             "Group  Support  Sequence\n");
}
