// A GoogleTest fixture for the taxonomy tests: a fresh mining base with the
// real readers of the rule-mining classes, and helpers that make item
// categories and taxonomy relations over one small relation table.
#ifndef ZYR_TESTS_SUPPORT_API_ZYRTAXONOMYTESTFIXTURE_H
#define ZYR_TESTS_SUPPORT_API_ZYRTAXONOMYTESTFIXTURE_H

#include "api/rules/ZYRItemCategory.h"
#include "api/rules/ZYRNameMapping.h"
#include "api/rules/ZYRTaxonomy.h"
#include "api/rules/ZYRTaxonomyRelation.h"
#include "tests/support/api/ZYRMiningBaseTestDir.h"
#include "tests/support/api/ZYRRulesTestSupport.h"

#include <map>
#include <string>

// Builds small taxonomies for tests by name: cat makes a category and remembers it, rel links two
// remembered categories, and list gathers relations into the form a taxonomy takes. All objects
// are created in one mining base that lives for a single test. The two static or const readers
// turn a finished taxonomy back into names that a test can compare.
class ZYRTaxonomyTest : public ZYRMiningBaseTest {
protected:
    void SetUp() override {
        // The parent set-up comes first, since the table below is written under root_.
        ZYRMiningBaseTest::SetUp();
        zyrRegisterRuleLoaders();
        // The counter is static and outlives a test, so it is reset to keep numbering independent
        // of the tests run before.
        ZYRItemCategory::cvCounter = 0;
        ASSERT_EQ(ZYRMiningBase::createObject("B", base_), 0);
        // In "x  B1" column 1 is the item x and columns 4 to 5 are the group B1.
        table_ = zyrTestFlatTable(root_ + "/rel.dat", "x  B1\ny  B1\n",
                                  {{"item", 0, 1, 1}, {"group", 0, 4, 5}});
    }
    void TearDown() override {
        // The base is deleted before the parent tear-down; it is still null if set-up failed
        // early, which delete accepts.
        delete base_;
        ZYRMiningBaseTest::TearDown();
    }
    ZYRItemCategory* cat(const std::string& name, ZYRNameMapping* mapping = nullptr) {
        ZYRItemCategory* c = nullptr;
        EXPECT_EQ(ZYRItemCategory::createObject(name, base_, mapping, c), 0) << name;
        // Stored even when creation failed, and a second call with the same name replaces the
        // earlier entry. The map does not own the categories.
        cats_[name] = c;
        return c;
    }
    ZYRTaxonomyRelation* rel(const std::string& child, const std::string& parent) {
        ZYRTaxonomyRelation* r = nullptr;
        // Both names must have been made with cat before, otherwise at throws std::out_of_range.
        EXPECT_EQ(ZYRTaxonomyRelation::createObject(cats_.at(child), cats_.at(parent), base_,
                                                    table_, "item", "group", r),
                  0)
            << child << "->" << parent;
        return r;
    }
    static ZYRTaxRelationList list(std::initializer_list<ZYRTaxonomyRelation*> relations) {
        ZYRTaxRelationList out;
        for (ZYRTaxonomyRelation* r : relations)
            out.emplace(r->keyTaxRelName(), r);
        return out;
    }
    // The taxonomy's relations as "c->p" in record order.
    static std::string relations(const ZYRTaxonomy& t) {
        std::string out;
        for (const auto& [key, record] : t.getIntTaxRels())
            out += (out.empty() ? "" : " ") + record->relation()->getName();
        return out;
    }
    // Compares category numbers, so it finds only categories made through cat; for any other
    // bottom category the result is empty.
    std::string bottomName(const ZYRTaxonomy& t) const {
        for (const auto& [name, c] : cats_)
            if (c->getNumber() == t.getBottomCatNumber())
                return name;
        return "";
    }

    ZYRMiningBase* base_ = nullptr;
    ZYRDataTable table_;
    std::map<std::string, ZYRItemCategory*> cats_;
};

#endif
