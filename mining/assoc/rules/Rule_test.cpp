// Rules: moving items into the head, containment, equality, the rule order
// and the entry lines and heading of the rules section.
#include "mining/assoc/rules/XRule.h"

#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace {

// Checks how rules are built, compared, ordered and printed. make and rule build the inputs from
// plain item lists, itemsOf reads the stored array back, and written captures output by pointing
// the global output_stream at a local buffer. The printing test also sets static members of
// String, which keep their values after it ends.
XString make(std::vector<ItemNo> v, Count support = 0) {
    return XString(static_cast<int32_t>(v.size()), v.data(), support);
}

std::vector<ItemNo> itemsOf(const BaseString& s) {
    return std::vector<ItemNo>(s.items.get(), s.items.get() + s.count);
}

Rule rule(std::vector<ItemNo> head, std::vector<ItemNo> body) {
    std::vector<ItemNo> all = head;
    all.insert(all.end(), body.begin(), body.end());
    // The support stays 0 here, so tests that print a support set it themselves.
    XString s = make(all);
    return Rule(s, head.data(), static_cast<int32_t>(head.size()), body.data(), 0.5);
}

// What a writer puts on the result stream.
std::string written(const std::function<void()>& write) {
    std::ostringstream out;
    std::ostream* saved = output_stream;
    output_stream = &out;
    write();
    // The old stream must be put back before out goes out of scope, or output_stream would point
    // to a dead object.
    output_stream = saved;
    return out.str();
}

} // namespace

TEST(Rule, MovingItemsIntoTheHead) {
    XString s = make({1, 2, 3}, 7);
    Rule r(s, 3, 0.5);
    EXPECT_EQ(itemsOf(r), (std::vector<ItemNo>{3, 1, 2}));
    EXPECT_EQ(r.headCount, 1);
    EXPECT_EQ(r.support, 7);
    Rule r2(r, 2, 0.4);
    EXPECT_EQ(itemsOf(r2), (std::vector<ItemNo>{3, 2, 1}));
    EXPECT_EQ(r2.headCount, 2);
    // Only the two head items are sorted; the body item 1 stays last although it is the smallest.
    r2.cleanup_head();
    EXPECT_EQ(itemsOf(r2), (std::vector<ItemNo>{2, 3, 1}));
}

TEST(Rule, ContainmentAndEquality) {
    Rule small = rule({3}, {1});
    EXPECT_TRUE(rule({3}, {1, 2}).contains(&small));
    // Item 1 is present but in the head, so it does not satisfy the body of small.
    EXPECT_FALSE(rule({1, 3}, {2}).contains(&small));
    // Both arrays hold 1, 2, 3; only headCount tells the rules apart.
    EXPECT_FALSE(rule({1}, {2, 3}) == rule({1, 2}, {3}));
    EXPECT_TRUE(rule({1}, {2, 3}) == rule({1}, {2, 3}));
}

TEST(XRule, OrderByKindThenPvalue) {
    XRule a(rule({1}, {2}), 0, 5.0, 1.0, 0, 0, 0, 0);
    XRule b(rule({1}, {2}), 1, -5.0, 1.0, 0, 0, 0, 0);
    XRule c(rule({1}, {2}), 1, 3.0, 1.0, 0, 0, 0, 0);
    // Kind decides first: a precedes b despite its larger p-value.
    EXPECT_LT(rule_cmp(&a, &b), 0);
    EXPECT_LT(rule_cmp(&b, &c), 0);
    EXPECT_EQ(rule_cmp(&c, &c), 0);
}

TEST(XRule, EntryLinesAndHeading) {
    String::startDelimiter = "[";
    String::endDelimiter = "]";
    String::dbsize = 1000;
    XRule r(rule({3, 4}, {1}), 5, 12.345, 1.5, 0.1, 0.2, 0.3, 0.4);
    r.support = 12;
    r.conf = 0.25;
    r.group = 2;
    // With a database size of 1000 the support 12 prints as 1.2 percent. The body is printed
    // before the head although it is stored behind it.
    EXPECT_EQ(written([&] { r.display(nullptr, 0); }),
              "   2    1.2000   25.00       12.35     1.50    ?   [1]   ==>   [3] AND [4]\n");
    EXPECT_EQ(written([&] { r.display(nullptr, 1); }),
              "   2    1.2000   25.00  [10.0000, 20.0000]  [30.0000, 40.0000]       12.35     1.50"
              "    ?   [1]   ==>   [3] AND [4]\n");
    r.kind = 1;
    // Without a database size the support column shows the plain count 12.
    String::dbsize = 0;
    EXPECT_EQ(written([&] { r.display(nullptr, 0); }),
              "   2        12  25.00       12.35     1.50    .   [1]   ==>   [3] AND [4]\n");
    EXPECT_EQ(written([&] { r.display_header(0.0); }),
              "Group  Support   Conf      P-value    Lift   Kind  Body ==> Head\n");
    EXPECT_EQ(written([&] { r.display_header(0.95); }),
              std::string(23, ' ') + "95% Conf Interval   95% Conf Interval\n" +
                  "Group  Support   Conf      for Support        for Confidence       P-value    "
                  "Lift   Kind  Body ==> Head\n");
}
