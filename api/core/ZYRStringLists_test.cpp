// Helpers over lists of names.
#include "api/core/ZYRStringLists.h"

#include <gtest/gtest.h>

namespace {

// Checks the joined text, then runs the subset, intersection, membership and disjointness helpers,
// mostly against one set of three field names.
typedef std::vector<std::string> Sequence;
typedef std::set<std::string> Set;

TEST(StringLists, SequenceText) {
    EXPECT_EQ(zyrSequenceString({"a", "b", "c"}), "a, b, c");
    EXPECT_EQ(zyrSequenceString({"a"}), "a");
    EXPECT_EQ(zyrSequenceString({}), "");
}

TEST(StringLists, SubsetsAndIntersections) {
    const Set fields{"AGE", "INCOME", "REGION"};
    // The stale element must be gone after a call that finds nothing missing.
    Sequence missing{"stale"};
    EXPECT_EQ(zyrIsSubSet({}, fields, missing), 1);
    EXPECT_TRUE(missing.empty());
    EXPECT_EQ(zyrIsSubSet({"AGE", "X", "REGION", "Y"}, fields, missing), 0);
    EXPECT_EQ(missing, (Sequence{"X", "Y"}));
    EXPECT_EQ(zyrIsSubSet({"REGION", "AGE"}, fields, missing), 1);

    Sequence both{"stale"};
    zyrSeqSetIntersection({"REGION", "X", "AGE"}, fields, both);
    EXPECT_EQ(both, (Sequence{"REGION", "AGE"}));

    EXPECT_EQ(zyrElementOfSequence("b", {"a", "b"}), 1);
    EXPECT_EQ(zyrElementOfSequence("c", {"a", "b"}), 0);
    EXPECT_EQ(disjointSets("X", fields), 1);
    EXPECT_EQ(disjointSets("AGE", fields), 0);
    // Sequence is spelled out because a bare {"X", "Y"} could also initialise a std::string from a
    // pair of pointers and so fit the other overload.
    EXPECT_EQ(disjointSets(Sequence{"X", "Y"}, fields), 1);
    EXPECT_EQ(disjointSets(Sequence{"X", "AGE"}, fields), 0);
    EXPECT_EQ(disjointSets(Sequence{}, fields), 1);
}

} // namespace
