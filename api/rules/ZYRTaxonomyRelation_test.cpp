// Taxonomy relations: the checks in their order, update and get, copies,
// and the names.
#include "api/rules/ZYRTaxonomyRelation.h"

#include "api/data/ZYRDataField.h"
#include "api/data/ZYRValueMapping.h"
#include "api/data/ZYRValueMappingField.h"
#include "tests/support/api/ZYRTaxonomyTestFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Creates relations over a fixture's mining base and checks what the calls return, which message
// number they leave and which objects a lookup in the base then finds. The helper cat makes a
// category and files it in cats_ under its name, and rel makes a relation between two of these, so
// categories must exist before rel is called. Message numbers and inserts are read from the
// session's exception, which keeps the last message until it is cleared.
class TaxonomyRelation : public ZYRTaxonomyTest {};

TEST_F(TaxonomyRelation, ChecksInTheirOrder) {
    ZYRItemCategory* a = cat("a");
    ZYRItemCategory* b = cat("b");
    ZYRDataTable invalid;
    struct Case {
        const char* what;
        ZYRItemCategory* child;
        ZYRItemCategory* parent;
        ZYRDataTable* table;
        std::string childField;
        std::string parentField;
        long message;
    };
    // A row that breaks several rules shows which check runs first: the first row has both one
    // category twice and an invalid table, and 1421 rather than 1240 must come out.
    const std::vector<Case> cases = {
        {"same category, before the table", a, a, &invalid, "item", "group", 1421},
        {"no child before no parent", nullptr, nullptr, &table_, "item", "group", 1424},
        {"no parent", a, nullptr, &table_, "item", "group", 1425},
        {"table not valid", a, b, &invalid, "item", "group", 1240},
        {"neither field: the child's", a, b, &table_, "x", "y", 1422},
        {"parent field", a, b, &table_, "item", "y", 1423},
        {"null table", a, b, nullptr, "item", "group", 1242},
    };
    for (const Case& k : cases) {
        ZYRTaxonomyRelation* r = nullptr;
        // Without the clear, a message left by the previous row could satisfy this row's check.
        ZYRException::clear(ZYRBase::pcvException);
        EXPECT_EQ(ZYRTaxonomyRelation::createObject(k.child, k.parent, base_, k.table, k.childField,
                                                    k.parentField, r),
                  -1)
            << k.what;
        EXPECT_EQ(number(), k.message) << k.what;
        EXPECT_EQ(r, nullptr) << k.what;
    }
    // The category a was the child in six of the refused calls; a refusal must not leave a use
    // relation behind, or a could no longer be deleted.
    EXPECT_EQ(ZYRUseRel::isReferenced(a), 0);
}

TEST_F(TaxonomyRelation, UpdateGetAndCopies) {
    cat("Article");
    cat("Group");
    ZYRTaxonomyRelation* r = rel("Article", "Group");
    EXPECT_EQ(r->getName(), "Article->Group");
    // The key is the child's name alone, so relations with the same child share a key and a lookup
    // needs the parent's name too.
    EXPECT_EQ(r->keyTaxRelName(), "Article");
    EXPECT_EQ(zyrKeyTaxRelName(r), "Article");
    EXPECT_EQ(zyrParentTaxRelName(r), "Group");
    // The relation's copy holds both fields as categorical.
    EXPECT_EQ(r->getDataTable().getField("item")->getFieldType(), 0);

    // A new table with numeric fields: the relation's copy is categorical,
    // the caller's table gets its types back.
    ZYRDataTable other =
        zyrTestFlatTable(root_ + "/other.dat", "1  2\n", {{"c", 2, 1, 1}, {"p", 4, 4, 4}});
    EXPECT_EQ(r->update(other, "c", "p"), 0);
    EXPECT_EQ(other.getField("c")->getFieldType(), 2);
    EXPECT_EQ(other.getField("p")->getFieldType(), 4);
    EXPECT_EQ(r->getDataTable().getField("p")->getFieldType(), 0);
    // An update replaces the table and the fields but not the categories, from which the name is
    // made.
    EXPECT_EQ(r->getName(), "Article->Group");
    EXPECT_EQ(r->getChildField(), "c");
    EXPECT_EQ(r->update(other, "c", "nope"), -1);
    EXPECT_EQ(number(), 1423);
    // The refused update changed nothing: the parent field is still the one set by the update
    // before it.
    EXPECT_EQ(r->getParentField(), "p");

    // The table handed out survives the relation.
    ZYRItemCategory* child = nullptr;
    ZYRItemCategory* parent = nullptr;
    ZYRMiningBase* base = nullptr;
    ZYRDataTable* table = nullptr;
    std::string childField, parentField;
    // This form of get hands out a table that the caller owns, which is why the test deletes it at
    // the end.
    EXPECT_EQ(r->get(child, parent, base, table, childField, parentField), 0);
    EXPECT_EQ(child, cats_["Article"]);
    EXPECT_EQ(parent, cats_["Group"]);

    // A copy owns no use relation: destroying it leaves the stored
    // relation's.
    auto* copy = new ZYRTaxonomyRelation(*r);
    EXPECT_EQ(copy->getName(), "Article->Group");
    std::set<ZYRTaxonomyRelation*> users;
    cats_["Article"]->getReferences(users);
    EXPECT_EQ(users, (std::set<ZYRTaxonomyRelation*>{r}));
    ZYRDelete(copy);
    cats_["Article"]->getReferences(users);
    EXPECT_EQ(users, (std::set<ZYRTaxonomyRelation*>{r}));
    ZYRTaxonomyRelation* stored = nullptr;
    EXPECT_EQ(r->getElement(base_, stored), 0);
    EXPECT_EQ(stored, r);

    // Deleting a copy deletes the stored relation and the copy.
    copy = new ZYRTaxonomyRelation(*r);
    // Both r and copy are gone after this call, so the checks below go through the base and the
    // category only.
    EXPECT_EQ(copy->deleteObject(), 0);
    ZYRMiningClass* found = nullptr;
    ZYRGetElement(base_, "Article", "Group", found);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(ZYRUseRel::isReferenced(cats_["Article"]), 0);
    ASSERT_NE(table, nullptr);
    EXPECT_NE(table->getField("c"), nullptr);
    delete table;
}

TEST_F(TaxonomyRelation, ARenamedCategoryTakesItsRelationsAlong) {
    cat("a");
    cat("b");
    ZYRTaxonomyRelation* r = rel("a", "b");
    // The relation reads its name from its categories, so the rename changes its key from a to a2
    // and the base must file it anew.
    EXPECT_EQ(cats_["a"]->update("a2", nullptr), 0);
    EXPECT_EQ(r->getName(), "a2->b");
    ZYRMiningClass* found = nullptr;
    ZYRGetElement(base_, "a2", "b", found);
    EXPECT_EQ(found, r);
    ZYRGetElement(base_, "a", "b", found);
    // The lookup sets the pointer to null when it finds nothing; before the call it still held r.
    EXPECT_EQ(found, nullptr);
    // Destroyed under the new name, it leaves the base.
    ZYRDelete(r);
    ZYRGetElement(base_, "a2", "b", found);
    EXPECT_EQ(found, nullptr);
}

TEST_F(TaxonomyRelation, PathAndMappingFieldsRefuseValueMappingFields) {
    ZYRItemCategory* a = cat("a");
    ZYRItemCategory* b = cat("b");
    ZYRDataTable mapTable =
        zyrTestFlatTable(root_ + "/map.dat", "x  A\n", {{"KEY", 0, 1, 1}, {"GRP", 0, 4, 4}});
    ZYRValueMapping* m = nullptr;
    ASSERT_EQ(ZYRValueMapping::createObject("VM", base_, mapTable, {"KEY"}, "GRP", m), 0);
    short rc = 0;
    ZYRValueMappingField mapped(rc, "MAPPED", m, std::vector<std::string>{"item"});
    ASSERT_EQ(rc, 0);
    // The computed field goes into a copy, so table_ itself stays without it.
    ZYRDataTable withVmp = table_;
    ASSERT_GE(withVmp.addComputedField(&mapped), 0);

    ZYRTaxonomyRelation* r = nullptr;
    EXPECT_EQ(ZYRTaxonomyRelation::createObject(a, b, base_, withVmp, "item", "MAPPED", r), -1);
    EXPECT_EQ(number(), 1430);
    // The first insert joins the two field names; the categories would have given a->b.
    EXPECT_EQ(insert(1), "item->MAPPED");
    EXPECT_EQ(insert(2), "MAPPED");
    ZYRNameMapping* nm = nullptr;
    // Here the value-mapping field comes first of the two fields, while the relation above had it
    // as its parent field.
    EXPECT_EQ(ZYRNameMapping::createObject("NM", base_, withVmp, "MAPPED", "group", nm), -1);
    EXPECT_EQ(number(), 1310);
    EXPECT_EQ(insert(1), "NM");
    EXPECT_EQ(insert(2), "MAPPED");
}

} // namespace
