// Record-selection predicates on the road from the object model to the
// kernel: every predicate the selection knows selects over a flat file and
// a table what SQL selects, after the base was saved and loaded in another
// process; any other predicate (a blank in it, empty, SQL words) is refused
// when the selection is made, updated or set, and the base saved after the
// refusal still loads, with the selection it had.
#include "tests/data/SelectionsFixture.h"

namespace zyrtestselections {
namespace {

class Predicates : public SelectionRoad {};

TEST_F(Predicates, KnownOnesSelectWhatSqlSelectsAfterALoadElsewhere) {
    const std::set<std::string> known = ZYRAtomicSelection::getPredicateNames();
    ASSERT_EQ(known.size(), 6u);
    struct Case {
        Selections selections;
        std::string condition;
    };
    std::vector<Case> cases;
    short rc = 0;
    for (const std::string& p : known) {
        cases.push_back({{{ZYRAtomicSelection(rc, 1, p, "CITY",
                                              ZYRAtomicSelection::encode(std::string("oslo")))}},
                         "\"CITY\" " + p + " 'oslo'"});
        cases.push_back({{{ZYRAtomicSelection(rc, 1, p, "X", ZYRAtomicSelection::encode(0.5))}},
                         "\"X\" " + p + " 0.5"});
    }
    // A negation and a disjunction of conjunctions.
    cases.push_back(
        {{{ZYRAtomicSelection(rc, 1, "=", "CITY", ZYRAtomicSelection::encode(std::string("rome"))),
           ZYRAtomicSelection(rc, 0, ">", "X", ZYRAtomicSelection::encode(1.0))},
          {ZYRAtomicSelection(rc, 1, "<=", "X", ZYRAtomicSelection::encode(-1.5))}},
         "(\"CITY\" = 'rome' AND NOT \"X\" > 1) OR \"X\" <= -1.5"});
    for (Source source : {Flat, Table}) {
        for (const Case& c : cases) {
            const std::string what = std::string(sourceName(source)) + ": " + c.condition;
            ASSERT_EQ(settings_[source]->setSelection(c.selections), 0) << what << number();
            ASSERT_EQ(base_->save(), 0) << what << number();
            ASSERT_EQ(loadElsewhere(source), 0) << what;
            int exit = 0;
            std::string messages;
            const std::string listed = kernelRecords(exit, messages);
            EXPECT_EQ(exit, 0) << what << "\n" << messages;
            const std::string want = sqlRecords(c.condition);
            EXPECT_EQ(listed, want) << what;
        }
    }
}

TEST_F(Predicates, OthersAreRefusedBeforeTheSaveAndTheBaseLoads) {
    short rc = 0;
    const Selections earlier{
        {ZYRAtomicSelection(rc, 1, "=", "CITY", ZYRAtomicSelection::encode(std::string("rome")))}};
    const std::string condition = "\"CITY\" = 'rome'";
    const std::vector<std::string> others{
        "NOT LIKE", "", "LIKE", " =", "= 'x' OR 1 = 1 OR \"CITY\" =", "=\t", "=="};
    for (Source source : {Flat, Table}) {
        ASSERT_EQ(settings_[source]->setSelection(earlier), 0) << number();
        for (const std::string& predicate : others) {
            const std::string what = std::string(sourceName(source)) + ": [" + predicate + "]";
            const std::vector<std::string> operands{
                "CITY", ZYRAtomicSelection::encode(std::string("rome"))};
            ZYRAtomicSelection made(rc, 1, predicate, operands);
            EXPECT_LT(rc, 0) << what;
            EXPECT_EQ(number(), 1601) << what;
            EXPECT_EQ(made.getRc(), -2) << what;

            ZYRAtomicSelection valid(rc, 1, "=", operands);
            ASSERT_EQ(rc, 0);
            EXPECT_LT(valid.update(1, predicate, operands), 0) << what;
            EXPECT_EQ(number(), 1601) << what;
            int sign = 0;
            std::string kept;
            std::vector<std::string> keptOperands;
            ASSERT_EQ(valid.get(sign, kept, keptOperands), 0);
            EXPECT_EQ(kept, "=") << what;

            // Neither the refused selection nor a fresh one is taken; the
            // earlier selection stays and is what the base saves.
            EXPECT_LT(settings_[source]->setSelection({{made}}), 0) << what;
            EXPECT_LT(settings_[source]->setSelection({{valid}, {ZYRAtomicSelection()}}), 0)
                << what;
            ASSERT_EQ(base_->save(), 0) << what << number();
            ASSERT_EQ(loadElsewhere(source), 0) << what;
            int exit = 0;
            std::string messages;
            EXPECT_EQ(kernelRecords(exit, messages), sqlRecords(condition)) << what;
            EXPECT_EQ(exit, 0) << what << messages;
        }
    }

    // A selection that cannot be read back is not written.
    std::ostringstream out;
    EXPECT_LT(ZYRAtomicSelection().save(out), 0);
    EXPECT_EQ(number(), 1600);
    EXPECT_EQ(out.str(), "");
}

} // namespace
} // namespace zyrtestselections
