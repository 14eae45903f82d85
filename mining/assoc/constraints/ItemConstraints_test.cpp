// Item constraints: reading constraint files, conditions over itemsets with
// and without a taxonomy, and the item selection.
#include "mining/assoc/AssocTestSupport.h"
#include "mining/assoc/constraints/FlatTax.h"
#include "mining/assoc/constraints/ItemConstraints.h"
#include "mining/assoc/constraints/ItemSelect.h"
#include "mining/assoc/constraints/Taxonomy.h"
#include "mining/assoc/input/Names.h"
#include "mining/assoc/itemsets/String.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace assoctest;

namespace {

// Runs constraint texts through the real file reader and checks the resulting conditions from two
// sides: which itemsets satisfy them and which items they select. The helpers write the text to a
// file in the test's temporary directory, build an itemset from a plain vector, and list the
// selected items in ascending order. Names and taxonomies are passed in only by the cases that
// need them.
std::unique_ptr<Condition> parse(const TempDir& dir, const std::string& text,
                                 const Names* names = nullptr) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is opened for reading. Later calls in the same directory overwrite it.
    std::ofstream(dir.file("c.items")) << text;
    return get_constraints(dir.file("c.items").c_str(), nullptr, names);
}

bool holds(const Condition& c, std::vector<ItemNo> v, const FlatTax* ft = nullptr) {
    String s(static_cast<int32_t>(v.size()), v.data(), 0);
    return c.eval(s, ft) != 0;
}

std::vector<ItemNo> selected(const Condition& c, const Taxonomy* tax) {
    // Covers items 0 to 31, so the item numbers used in these tests must stay below 32.
    ItemSelect sel(c, 32, tax);
    std::vector<ItemNo> out;
    for (ItemNo i = 0; i < 32; ++i) {
        if (sel.selMap->isSet(i)) {
            out.push_back(i);
        }
    }
    return out;
}

} // namespace

TEST(ItemConstraints, FilesAndTheirModes) {
    TempDir dir;
    auto none = parse(dir, "NumTerms 0");
    EXPECT_EQ(none->noConjunct(), 1);
    // A disjunction of nothing is false, whatever the itemset holds.
    EXPECT_FALSE(holds(*none, {1, 2}));
    EXPECT_TRUE(selected(*none, nullptr).empty());

    auto negated = parse(dir, "not NumTerms 1\nor 1 x item 0 \"3\"\n");
    EXPECT_EQ(negated->negate, 1);
    EXPECT_EQ(negated->noConjunct(), 1);
    EXPECT_FALSE(holds(*negated, {3, 4}));
    EXPECT_TRUE(holds(*negated, {4}));
    // The selection lists the items the condition names and ignores the negation: item 3 is
    // selected although itemsets with it are rejected.
    EXPECT_EQ(selected(*negated, nullptr), (std::vector<ItemNo>{3}));

    // Words before NumTerms are skipped; two terms make a conjunct.
    auto both = parse(dir, "items of the run NumTerms 2 or 2 x item 0 \"1\" x item 0 \"2\" "
                           "or 1 x item 0 \"7\"");
    EXPECT_EQ(both->noConjunct(), 0);
    EXPECT_TRUE(holds(*both, {1, 2, 5}));
    // Item 2 is lacking for the first conjunct and item 7 for the second.
    EXPECT_FALSE(holds(*both, {1, 5}));
    EXPECT_TRUE(holds(*both, {7}));

    // A name that cannot be resolved matches nothing and selects nothing.
    auto unknown = parse(dir, "NumTerms 1 or 1 x item 0 \"milk\"");
    EXPECT_EQ(unknown->conj[0]->terms[0]->item, -1);
    EXPECT_FALSE(holds(*unknown, {1}));
}

TEST(ItemConstraints, NamesAndLevels) {
    TempDir dir;
    Names names(4);
    names.set(1, "shoes");
    names.set(2, "shoesc");
    names.set(3, "two words");
    auto c = parse(dir, "NumTerms 2 or 1 x item 2 \"shoes\" or 1 x item 0 \"two words\"", &names);
    // Level 2 turns "shoes" into "shoesc", which is item 2 and not item 1.
    EXPECT_EQ(c->conj[0]->terms[0]->item, 2);
    EXPECT_EQ(c->conj[1]->terms[0]->item, 3);
}

TEST(ItemConstraints, TaxonomyTerms) {
    TempDir dir;
    // 1 and 2 under 10, 10 under 20; 3 under 11.
    writeInts(dir.file("t"), {1, 10, 2, 10, 10, 20, 3, 11});
    Taxonomy tax(dir.file("t").c_str());
    FlatTax ft(tax, nullptr);
    auto both = parse(dir, "NumTerms 1 or 1 x both 0 \"10\"");
    // Item 10 brings in 20 from above and 1 and 2 from below; 3 and 11 are on a separate branch.
    EXPECT_EQ(selected(*both, &tax), (std::vector<ItemNo>{1, 2, 10, 20}));
    auto anc = parse(dir, "NumTerms 1 or 1 x anc 0 \"10\"");
    // An ancestor term is met by 20, which lies above 10, but not by 1, which lies below it. The
    // descendant term below gives the opposite results.
    EXPECT_TRUE(holds(*anc, {20, 3}, &ft));
    EXPECT_FALSE(holds(*anc, {1, 3}, &ft));
    auto desc = parse(dir, "NumTerms 1 or 1 x desc 0 \"10\"");
    EXPECT_TRUE(holds(*desc, {1, 3}, &ft));
    EXPECT_FALSE(holds(*desc, {20, 3}, &ft));
    // Without a taxonomy an item's list is the item alone.
    EXPECT_TRUE(holds(*desc, {10}));
    EXPECT_FALSE(holds(*desc, {1}));

    // Parameter-file constraints: each value is satisfied by a descendant.
    Names names(21);
    names.set(10, "dairy");
    names.set(11, "bakery");
    // Both values sit in one conjunct, so both must be met: 2 is under 10 and 3 under 11, whereas
    // 1 and 2 are both under 10.
    Condition pf(0, {{"dairy", "bakery"}}, nullptr, &names);
    EXPECT_EQ(pf.noConjunct(), 0);
    EXPECT_TRUE(holds(pf, {2, 3}, &ft));
    EXPECT_FALSE(holds(pf, {1, 2}, &ft));
}
