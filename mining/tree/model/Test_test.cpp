// Split tests and category sets: deciding, costing, the tree-file and rule
// forms, and the set operations.
#include "mining/tree/model/Test.h"
#include "mining/tree/data/CategFtr.h"
#include "mining/tree/data/DataVector.h"
#include "mining/tree/data/Set.h"
#include "mining/tree/model/TreeNode.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>

using namespace zyr::tree;

// Inside a test body plain Test names the test framework's class.
using SplitTest = zyr::tree::Test;

namespace {

// The names get their codes in the order of conversion: red 0, green 1, blue 2. The field index is
// left for the tests that read records or costs to set.
std::unique_ptr<CategFtr> colors() {
    auto f = std::make_unique<CategFtr>("color", FtrCategorical);
    for (const char* v : {"red", "green", "blue"}) {
        f->values.convert(v, 0);
    }
    return f;
}

} // namespace

TEST(SplitTest, ThresholdAndCategoryDecisions) {
    Feature age("age", FtrContinuous);
    // The threshold itself belongs to the failing side, so 3.5 gives 0 and the value just below it
    // gives 1.
    SplitTest t(&age, 3.5f, 0.0);
    EXPECT_EQ(t.apply(3.5f), 0);
    EXPECT_EQ(t.apply(3.4999f), 1);
    auto color = colors();
    // Has to be set before a record is applied: it selects slot 1 of the values, the 2.0, and not
    // the 0.0 in front.
    color->fieldIndex = 1;
    int codes[] = {2};
    Set s(1, codes);
    SplitTest c(color.get(), &s, 0.0);
    EXPECT_EQ(c.apply(2.9f), 1) << "2.9 is category 2";
    EXPECT_EQ(c.apply(1.0f), 0);
    EXPECT_EQ(c.apply(1e20f), 0) << "no code for a value beyond an int";
    double values[] = {0.0, 2.0};
    DataVector record(values);
    EXPECT_EQ(c.apply(&record), 1);
    EXPECT_EQ(c.index(&record), 2);
    Feature target("risk", FtrClassification);
    // 0.0 is below the threshold, so a continuous feature would give 1 here. The feature's type
    // alone makes the result 0.
    EXPECT_EQ(SplitTest(&target, 1.0f, 0.0).apply(0.0f), 0);
}

TEST(SplitTest, OwnsACopyOfTheSet) {
    auto color = colors();
    int codes[] = {0, 2};
    auto s = std::make_unique<Set>(2, codes);
    SplitTest t(color.get(), s.get(), 0.5);
    // The caller's set is gone before the test is used, so the checks below can only pass on the
    // test's own copy.
    s.reset();
    ASSERT_NE(t.set(), nullptr);
    EXPECT_EQ(t.set()->count(), 2);
    EXPECT_EQ(t.apply(2.0f), 1);
    EXPECT_EQ(t.rating(), 0.5);
}

TEST(SplitTest, DescriptionCost) {
    Feature age("age", FtrContinuous);
    auto color = colors();
    color->fieldIndex = 1;
    // The slot is the feature's field index, so color reads the 2. Its logarithm, 0.69, is raised
    // to the minimum of 1.
    int counts[] = {0, 2};
    EXPECT_EQ(SplitTest(&age, 1.0f, 0.0).cost(counts), 1.0);
    int codes[] = {0};
    Set s(1, codes);
    SplitTest t(color.get(), &s, 0.0);
    EXPECT_EQ(t.cost(counts), 1.0);
    // The count is read at each call, so the same test now costs ln 20.
    counts[1] = 20;
    EXPECT_NEAR(t.cost(counts), 2.9957323, 1e-7);
    // Exact equality pins the rounding to float, which the tolerance in the line above would let
    // slip.
    EXPECT_EQ(t.cost(counts), static_cast<double>(2.9957323f));
    Feature target("risk", FtrRegression);
    EXPECT_EQ(SplitTest(&target, 1.0f, 0.0).cost(counts), 0.0);
}

TEST(SplitTest, TextForms) {
    Feature age("age", FtrContinuous);
    SplitTest t(&age, 30.5f, 0.0);
    auto color = colors();
    int codes[] = {0, 2};
    Set s(2, codes);
    SplitTest c(color.get(), &s, 0.0);
    struct Case {
        const SplitTest* test;
        int holds;
        const char* text;
    };
    // Codes 0 and 2 print as names, in the order of the set. The failing form changes only the
    // operator and keeps the same threshold or list.
    for (Case k : {Case{&t, 1, "( age: < 30.5 )\n"}, Case{&t, 0, "( age: >= 30.5 )\n"},
                   Case{&c, 1, "( color: in [ red blue ] )\n"},
                   Case{&c, 0, "( color: not in [ red blue ] )\n"}}) {
        std::ostringstream out;
        k.test->print2(out, k.holds);
        EXPECT_EQ(out.str(), k.text);
    }
    std::ostringstream file;
    t.print(file);
    c.print(file);
    // Every test starts with a line break, which leaves the blank line between the two. The
    // category test writes its count and then one name per line.
    EXPECT_EQ(file.str(), "\nage\n < 30.5\n\ncolor\n in 2\nred\nblue\n");
}

TEST(SplitTest, PathConditionsOfANode) {
    Feature age("age", FtrContinuous);
    auto color = colors();
    int codes[] = {1};
    Set s(1, codes);
    TreeNode root(2, 2);
    root.test = std::make_unique<SplitTest>(&age, 30.5f, 0.0);
    root.recordCount = 10;
    root.classCounts = {5, 5};
    // The children are made from the root's test and counts, so these are filled in first. Child 1
    // is the side on which the age test fails.
    root.expand();
    ASSERT_EQ(root.children.size(), 2u);
    TreeNode* right = root.children[1].get();
    right->test = std::make_unique<SplitTest>(color.get(), &s, 0.0);

    std::ostringstream top;
    // The second argument says whether the node's own test holds. The conditions above it follow
    // from which child the node is.
    root.printAncestors(top, 1);
    EXPECT_EQ(top.str(), "\tIf ( age: < 30.5 )\n");
    std::ostringstream below;
    // Here the node's own test fails, giving "not in", while the root's condition is negated
    // because this is child 1. The outermost condition is written first and opens with "If".
    right->printAncestors(below, 0);
    EXPECT_EQ(below.str(), "\tIf ( age: >= 30.5 )\n\tand ( color: not in [ green ] )\n");
    std::ostringstream leaf;
    root.children[0]->printAncestors(leaf, 1);
    EXPECT_EQ(leaf.str(), "\tIf ( age: < 30.5 )\n") << "a node without a test adds nothing";
}

TEST(Set, CopyCompareAndPrint) {
    Set empty(0);
    std::unique_ptr<Set> e(empty.copy());
    EXPECT_EQ(e->count(), 0);
    EXPECT_EQ(e->capacity(), 0);
    int codes[] = {4, 1, 3};
    Set s(3, codes);
    // The set was built full with three codes, so this insert has to make room. The copy shows the
    // new capacity of 4 and the added code in last place.
    s.insert(9);
    std::unique_ptr<Set> c(s.copy());
    EXPECT_EQ(c->capacity(), 4);
    EXPECT_EQ((*c)[3], 9);
    int other[] = {9, 3, 1, 4};
    Set o(4, other);
    // The same codes in another order compare equal. After the removal below, the sets differ in
    // size and no longer do.
    EXPECT_EQ(s == &o, 1);
    o.remove(3);
    EXPECT_EQ(s == &o, 0);
    EXPECT_EQ(s[5], Set::kNoCode);
    std::ostringstream out;
    s.print(out);
    EXPECT_EQ(out.str(), " [ 4 1 3 9 ]");
}

TEST(Set, ReadStopsAtTheCapacityOrAFailure) {
    std::istringstream full("4 7 9 11");
    // The capacity sets how many codes are read: 4, 7 and 9 are taken and the 11 is left in the
    // stream.
    Set s(3);
    EXPECT_EQ(s.read(full), 0);
    EXPECT_EQ(s.count(), 3);
    std::istringstream shortInput("4 7");
    Set t(3);
    // Capturing must begin before the read, which writes its message straight to the error stream.
    // The two codes read before the failure stay in the set.
    testing::internal::CaptureStderr();
    EXPECT_EQ(t.read(shortInput), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Set::read -  read error\n");
    EXPECT_TRUE(shortInput.fail());
    EXPECT_EQ(t.count(), 2);
    EXPECT_EQ(t[0], 4);
    EXPECT_EQ(t[1], 7);
    std::istringstream nothing("");
    Set none(0);
    // With a capacity of 0 there is nothing to read, so even an empty stream is a success.
    EXPECT_EQ(none.read(nothing), 0);
}
