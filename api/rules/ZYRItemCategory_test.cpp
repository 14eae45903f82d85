// Item categories: numbers and the class-level counter across mining bases
// and imports, the mining-base text, names, updates and deletion.
#include "api/rules/ZYRItemCategory.h"

#include "api/core/ZYRIFStream.h"
#include "tests/support/api/ZYRTaxonomyTestFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Adds nothing to the shared fixture and only names the suite. The counter is static and keeps its
// value between tests, so tests that expect exact numbers set it themselves.
class ItemCategory : public ZYRTaxonomyTest {};

TEST_F(ItemCategory, NumbersNeverRepeat) {
    ZYRItemCategory::cvCounter = 0;
    EXPECT_EQ(cat("one")->getNumber(), 1u);
    EXPECT_EQ(cat("two")->getNumber(), 2u);

    // A base saved with counter 40, then one saved with counter 10.
    ZYRItemCategory::cvCounter = 40;
    // The save stores the counter along with the base, so base B carries 40 and S, saved below,
    // carries 10.
    ASSERT_EQ(base_->save(), 0);
    ZYRMiningBase* second = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("S", second), 0);
    ZYRItemCategory::cvCounter = 10;
    ASSERT_EQ(second->save(), 0);
    delete second;
    delete base_;
    base_ = nullptr;
    cats_.clear();
    // Back to 0 as in a new process: the 41 below can then come only from the value stored in B.
    ZYRItemCategory::cvCounter = 0;
    ASSERT_EQ(ZYRMiningBase::load("B", base_), 0);
    EXPECT_EQ(cat("after40")->getNumber(), 41u);
    // S brings 10, which must not lower the counter from 41; the next category therefore gets 42.
    ASSERT_EQ(ZYRMiningBase::load("S", second), 0);
    EXPECT_EQ(cat("more")->getNumber(), 42u);
    delete second;
}

TEST_F(ItemCategory, TextAndImportNumbers) {
    ZYRNameMapping* texts = zyrTestNameMapping(base_, "Texts", root_);
    // From 2, Group gets number 3 and Plain gets 4, the values expected in the texts below.
    ZYRItemCategory::cvCounter = 2;
    ZYRItemCategory* group = cat("Group", texts);
    ZYRItemCategory* plain = cat("Plain");
    std::ostringstream head;
    // The basic part is written separately, so the comparison pins down only the lines that the
    // category adds: its number and the mapping flag.
    plain->saveBasic(head);
    std::ostringstream text;
    plain->save(text);
    EXPECT_EQ(text.str(), head.str() + "4\n0\n");
    std::ostringstream mapped;
    group->save(mapped);
    EXPECT_TRUE(mapped.str().ends_with("\n3\n1\nTexts\n")) << mapped.str();
    std::ostringstream dump;
    dump << *group;
    EXPECT_EQ(dump.str(), "item category: Group 3\n");

    // An old-format category part read normally keeps the stored numbers.
    ZYRItemCategory::cvCounter = 20;
    const std::string old = root_ + "/old.txt";
    // Two categories, Group with number 5 and X with number 3, both with flag 0 for no mapping.
    write(old, "2\nGroup\n5\n0\nX\n3\n0\n");
    ZYRException* exc = nullptr;
    ZYRIFStream in(old, "", exc);
    ASSERT_EQ(exc, nullptr);
    ZYRItemCategory* x = nullptr;
    {
        ZYRMiningBase* other = nullptr;
        ASSERT_EQ(ZYRMiningBase::createObject("O", other), 0);
        EXPECT_EQ(ZYRItemCategory::loadV1(in, other), 0);
        ZYRGetElement(other, "X", x);
        ASSERT_NE(x, nullptr);
        // The counter at 20 has no influence: the stored 3 is kept because this is not an import.
        EXPECT_EQ(x->getNumber(), 3u);
        delete other;
    }
}

TEST_F(ItemCategory, ChecksUpdateAndReferences) {
    ZYRItemCategory* c = nullptr;
    EXPECT_EQ(ZYRItemCategory::createObject("", base_, nullptr, c), -1);
    EXPECT_EQ(number(), 1001);
    EXPECT_EQ(ZYRItemCategory::createObject("a\nb", base_, nullptr, c), -1);
    EXPECT_EQ(number(), 1017);
    EXPECT_EQ(c, nullptr);

    ZYRNameMapping* texts = zyrTestNameMapping(base_, "Texts", root_);
    ZYRItemCategory* a = cat("A", texts);
    EXPECT_EQ(a->getNameMapping(), texts);
    // The use relation of A protects the mapping from deletion.
    EXPECT_EQ(texts->deleteObject(), -2);
    EXPECT_EQ(number(), 1305);
    // A null mapping releases the old one and keeps the category valid.
    EXPECT_EQ(a->update("A2", nullptr), 0);
    EXPECT_EQ(a->getName(), "A2");
    EXPECT_EQ(a->getNameMapping(), nullptr);

    // A mapping that is not stored (a copy of one deleted).
    ZYRNameMapping* gone = zyrTestNameMapping(base_, "Gone", root_);
    ZYRNameMapping copy(*gone);
    ZYRDelete(gone);
    // The check of the mapping fails before the rename, so both the name and the empty mapping
    // must be unchanged afterwards.
    EXPECT_EQ(a->update("A3", &copy), -2);
    EXPECT_EQ(number(), 1306);
    EXPECT_EQ(a->getName(), "A2");
    EXPECT_EQ(a->getNameMapping(), nullptr);

    // A category whose registration failed has number 0, which means
    // "none" to the taxonomies; once valid it takes a real number.
    short rc = 0;
    // The name A2 is taken, so registration fails before a number is drawn.
    auto* twin = new ZYRItemCategory(rc, "A2", base_, nullptr);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(number(), 1000);
    EXPECT_EQ(twin->getNumber(), 0u);
    EXPECT_EQ(twin->update("A4", nullptr), 0);
    EXPECT_EQ(twin->getRc(), 0);
    EXPECT_NE(twin->getNumber(), 0u);
    ZYRItemCategory* registered = nullptr;
    ZYRGetElement(base_, "A4", registered);
    // The update registers the twin itself, not a copy, so from here on the base holds this very
    // pointer.
    EXPECT_EQ(registered, twin);

    // References: a missing name.
    std::istringstream ref("Nope\n");
    ZYRItemCategory* found = nullptr;
    EXPECT_EQ(ZYRItemCategory::load(ref, base_, found), -2);
    EXPECT_EQ(number(), 1402);
    ZYRItemCategory empty;
    ZYRItemCategory* stored = nullptr;
    EXPECT_EQ(empty.originalPtr(stored, ZYRBase::pcvException, 1), 0);
    EXPECT_EQ(stored, nullptr);
}

TEST_F(ItemCategory, ImportedCategoriesGetFreshNumbersWhenTheirsAreTaken) {
    // Group meets an existing Group: Group_1 with a new number, former
    // number the stored one.
    ZYRItemCategory::cvCounter = 4;
    ZYRItemCategory* group = cat("Group");
    ASSERT_EQ(group->getNumber(), 5u);
    ASSERT_EQ(base_->save(), 0);
    ASSERT_EQ(base_->exportBase(root_, "grp"), 0);
    // Importing into the base that was exported makes the names collide. The rename alone forces a
    // new number, the counter's 5 plus 1.
    ASSERT_EQ(base_->import(root_, "grp"), 0);
    ZYRItemCategory* imported = nullptr;
    ZYRGetElement(base_, "Group_1", imported);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->getFormerNumber(), 5u);
    EXPECT_EQ(imported->getNumber(), 6u);

    // X numbered 3 in another base, imported where Z has number 3.
    ZYRMiningBase* other = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("E", other), 0);
    ZYRItemCategory::cvCounter = 2;
    ZYRItemCategory* x = nullptr;
    ASSERT_EQ(ZYRItemCategory::createObject("X", other, nullptr, x), 0);
    ASSERT_EQ(x->getNumber(), 3u);
    ASSERT_EQ(other->save(), 0);
    ASSERT_EQ(other->exportBase(root_, "x"), 0);
    delete other;
    // Set back a second time so that Z gets the same number 3 that X has in the exported base.
    ZYRItemCategory::cvCounter = 2;
    ASSERT_EQ(cat("Z")->getNumber(), 3u);
    // Lies above both numbers in use, 5 and 6, so the next one drawn must be 7.
    ZYRItemCategory::cvCounter = 6;
    ASSERT_EQ(base_->import(root_, "x"), 0);
    ZYRGetElement(base_, "X", x);
    ASSERT_NE(x, nullptr);
    // X keeps its name, since only the number collides: numberTaken finds Z with 3, which becomes
    // the former number of X.
    EXPECT_EQ(x->getFormerNumber(), 3u);
    EXPECT_EQ(x->getNumber(), 7u);
}

} // namespace
