// Taxonomies: the relation graph (add, remove, replace), the mining-base
// text and its checks on reading, the parameter-file lines, deletion and
// the cascades from categories and relations.
#include "api/rules/ZYRTaxonomy.h"

#include "tests/support/api/ZYRTaxonomyTestFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Builds small graphs of relations between categories and checks the bottom category, the one that
// is a child but no parent, together with the relations held and the message after each change.
// Categories come first, then relations between them, then the taxonomy over a list of relations;
// each level is tied to the one below by use relations, which block deleteObject but make
// ZYRDelete cascade. A negative result means refusal, and the tests then check that the graph is
// as it was before.
class Taxonomy : public ZYRTaxonomyTest {};

// For a refused case the field bottom stays empty and is not read, since the taxonomy must then
// still have its starting bottom a.
struct GraphCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> relations;
    short result;
    long message;
    std::string insert;
    std::string bottom;
};

TEST_F(Taxonomy, ReplacingTheRelations) {
    for (const char* n : {"a", "b", "c", "d", "x", "y"})
        cat(n);
    std::map<std::string, ZYRTaxonomyRelation*> r;
    // The relations are made once and picked by name in the cases. Several share a child, such as
    // a->b and a->c, and b->a exists beside a->b, because a cycle is refused by the taxonomy and
    // not by the relations.
    for (auto [c, p] : std::vector<std::pair<const char*, const char*>>{{"a", "b"},
                                                                        {"b", "c"},
                                                                        {"c", "b"},
                                                                        {"b", "a"},
                                                                        {"c", "d"},
                                                                        {"x", "y"},
                                                                        {"y", "x"},
                                                                        {"a", "c"}})
        r[std::string(c) + "->" + p] = rel(c, p);
    // In a->b, c->b neither a nor c is a parent, so both are bottoms and the message names them.
    // In the unreached cycle x and y are each a parent, which leaves a as the only bottom, yet
    // they cannot be reached from it; the message then names the taxonomy. The last two cases hold
    // the same relations: a->c draws the warning only when listed after the path a->b->c that
    // implies it.
    const std::vector<GraphCase> cases = {
        {"chain", {{"b", "c"}, {"a", "b"}}, 0, 0, "", "a"},
        {"two bottoms under one parent", {{"a", "b"}, {"c", "b"}}, -2, 1441, "a, c", ""},
        {"cycle", {{"a", "b"}, {"b", "a"}}, -2, 1445, "b->a", ""},
        {"two chains", {{"a", "b"}, {"c", "d"}}, -2, 1441, "a, c", ""},
        {"unreached cycle", {{"a", "b"}, {"b", "c"}, {"x", "y"}, {"y", "x"}}, -2, 1441, "T", ""},
        {"implied first", {{"a", "b"}, {"b", "c"}, {"a", "c"}}, 1, 1444, "a->c", "a"},
        {"direct first", {{"a", "c"}, {"a", "b"}, {"b", "c"}}, 0, 0, "", "a"},
    };
    for (const GraphCase& k : cases) {
        // Each case starts from the taxonomy a->b, b->c; a refusal keeps it.
        ZYRTaxonomy* t = nullptr;
        ASSERT_EQ(ZYRTaxonomy::createObject("T", base_, list({r["a->b"], r["b->c"]}), t), 0);
        ZYRTaxRelationList given;
        // The list is keyed by the child's name and keeps several relations under one key, in the
        // order they were added.
        for (auto [c, p] : k.relations)
            given.emplace(c, r[std::string(c) + "->" + p]);
        // Needed for the cases that expect no message, where number must give 0.
        ZYRException::clear(ZYRBase::pcvException);
        EXPECT_EQ(t->updateTaxRelations(given), k.result) << k.what;
        EXPECT_EQ(number(), k.message) << k.what;
        if (k.message != 0) {
            EXPECT_EQ(insert(), k.insert) << k.what;
        }
        EXPECT_EQ(bottomName(*t), k.result < 0 ? "a" : k.bottom) << k.what;
        if (k.result < 0) {
            EXPECT_EQ(relations(*t), "a->b b->c") << k.what;
        }
        // Frees the name T for the next case and releases the relations.
        ZYRDelete(t);
    }
    // All taxonomies of the loop are gone, so a use relation still found here would have leaked
    // from a refused or a replaced list.
    EXPECT_EQ(ZYRUseRel::isReferenced(r["a->b"]), 0);

    // A refused replacement in update keeps the new name.
    ZYRTaxonomy* u = nullptr;
    ASSERT_EQ(ZYRTaxonomy::createObject("U", base_, list({r["a->b"]}), u), 0);
    ZYRTaxRelationList cycle{{"a", r["a->b"]}, {"b", r["b->a"]}};
    // The name is set before the relations are checked, so a result of -2 does not mean that
    // nothing changed.
    EXPECT_EQ(u->update("V", cycle), -2);
    EXPECT_EQ(u->getName(), "V");
    EXPECT_EQ(relations(*u), "a->b");
    ZYRDelete(u);

    // An empty list makes no taxonomy, nor does a name with a line break.
    ZYRTaxonomy* t = nullptr;
    EXPECT_EQ(ZYRTaxonomy::createObject("T", base_, {}, t), -1);
    EXPECT_EQ(number(), 1442);
    EXPECT_EQ(t, nullptr);
    ZYRTaxonomy* found = nullptr;
    // The refused taxonomy must not stay registered in the base either.
    ZYRGetElement(base_, "T", found);
    EXPECT_EQ(found, nullptr);
    // The saved text puts each value on a line of its own, the name first, so a line break inside
    // the name would shift all that follows.
    EXPECT_EQ(ZYRTaxonomy::createObject("T\nU", base_, list({r["a->b"]}), t), -1);
    EXPECT_EQ(number(), 1017);
    EXPECT_EQ(ZYRUseRel::isReferenced(r["a->b"]), 0);
}

TEST_F(Taxonomy, AddingAndRemovingOneRelation) {
    for (const char* n : {"a", "b", "c", "d", "e"})
        cat(n);
    ZYRTaxonomyRelation* ab = rel("a", "b");
    ZYRTaxonomyRelation* bc = rel("b", "c");
    ZYRTaxonomyRelation* dc = rel("d", "c");
    ZYRTaxonomyRelation* da = rel("d", "a");
    ZYRTaxonomyRelation* ae = rel("a", "e");
    ZYRTaxonomyRelation* ac = rel("a", "c");
    ZYRTaxonomy* t = nullptr;
    ASSERT_EQ(ZYRTaxonomy::createObject("T", base_, list({bc, ab}), t), 0);
    EXPECT_EQ(bottomName(*t), "a");

    struct Step {
        const char* what;
        bool add;
        ZYRTaxonomyRelation* relation;
        short result;
        long message;
        std::string bottom;
    };
    // The steps build on each other, so their order matters. From a->b->c, adding d->c would make
    // d a second bottom beside a, but d->a puts d below a and makes it the only one. Removing a->c
    // fails because both categories are held without that direct relation. Removing d->a takes d
    // out altogether, so removing d->c afterwards is only a warning.
    const std::vector<Step> steps = {
        {"second bottom", true, dc, -2, 1441, "a"},
        {"new bottom", true, da, 0, 0, "d"},
        {"second parent", true, ae, 0, 0, "d"},
        {"not held, both in it", false, ac, -2, 1453, "d"},
        {"bottom's only relation", false, da, 0, 0, "a"},
        {"not both in it", false, dc, 1, 1447, "a"},
    };
    for (const Step& s : steps) {
        ZYRException::clear(ZYRBase::pcvException);
        EXPECT_EQ(s.add ? t->addRelation(s.relation) : t->removeRelation(s.relation), s.result)
            << s.what;
        EXPECT_EQ(number(), s.message) << s.what;
        EXPECT_EQ(bottomName(*t), s.bottom) << s.what;
    }
    EXPECT_EQ(insert(), "d->c");

    // Removals that would leave a second bottom: the middle of a->b->c->d,
    // and one of two parents of the bottom whose parent is a child.
    cat("f");
    ZYRTaxonomyRelation* cf = rel("c", "f");
    ZYRTaxonomy* chain = nullptr;
    ASSERT_EQ(ZYRTaxonomy::createObject("C", base_, list({ab, bc, cf}), chain), 0);
    // Without b->c the rest is a->b and c->f, with the bottoms a and c.
    EXPECT_EQ(chain->removeRelation(bc), -2);
    EXPECT_EQ(number(), 1441);
    // A removal reports the taxonomy's name here, not the names of the two bottoms as a
    // replacement does.
    EXPECT_EQ(insert(), "C");
    EXPECT_EQ(chain->addRelation(ae), 0);
    // Without a->b the rest is a->e and b->c->f, and b would become a bottom beside a.
    EXPECT_EQ(chain->removeRelation(ab), -2);
    EXPECT_EQ(number(), 1441);
    EXPECT_EQ(relations(*chain), "a->b a->e b->c c->f");
    ZYRDelete(chain);

    // The only relation cannot go.
    ZYRTaxonomy* single = nullptr;
    ASSERT_EQ(ZYRTaxonomy::createObject("S", base_, list({ab}), single), 0);
    // Removing the last relation gives the same message as creating a taxonomy from an empty list.
    EXPECT_EQ(single->removeRelation(ab), -2);
    EXPECT_EQ(number(), 1442);
    EXPECT_EQ(relations(*single), "a->b");
    ZYRDelete(single);
    ZYRDelete(t);
}

TEST_F(Taxonomy, TextRoundTripAndImportTranslation) {
    cat("a");
    cat("b");
    cat("c");
    ZYRTaxonomy* t = nullptr;
    ASSERT_EQ(ZYRTaxonomy::createObject("T", base_, list({rel("a", "b"), rel("b", "c")}), t), 0);
    // The common head is taken from saveBasic, so the expected text below spells out only the
    // taxonomy's own part.
    std::ostringstream head;
    t->saveBasic(head);
    std::ostringstream text;
    EXPECT_EQ(t->save(text), 0);
    // The body holds the bottom's number, 1, then the count of categories, 3, and for each its
    // name, its number of parents and its number of children: a has 1 and 0, b has 1 and 1, c has
    // 0 and 1. Then come the count of relations, 2, and the child and parent name of each.
    EXPECT_EQ(text.str(), head.str() + "1\n3\na\n1\n0\nb\n1\n1\nc\n0\n1\n2\na\nb\nb\nc\n");
    std::ostringstream dump;
    dump << *t;
    EXPECT_EQ(dump.str(), "taxonomy                T\n");

    // Read back under the same name once the first one is gone.
    ZYRDelete(t);
    std::istringstream in(text.str());
    EXPECT_EQ(ZYRTaxonomy::load(in, base_), 0);
    ZYRGetElement(base_, "T", t);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getBottomCatNumber(), 1u);
    EXPECT_EQ(relations(*t), "a->b b->c");
    std::ostringstream again;
    t->save(again);
    // Saving what was loaded must give the same text, so nothing is lost or reordered on the way.
    EXPECT_EQ(again.str(), text.str());

    // Through a real export and import: the imported categories become
    // a_1, b_1, c_1 with new numbers, and the taxonomy follows them.
    ASSERT_EQ(base_->save(), 0);
    ASSERT_EQ(base_->exportBase(root_, "tax"), 0);
    // The import goes into the base that still holds the originals, which is why the new objects
    // get the suffix _1.
    ASSERT_EQ(base_->import(root_, "tax"), 0);
    ZYRTaxonomy* imported = nullptr;
    ZYRGetElement(base_, "T_1", imported);
    ASSERT_NE(imported, nullptr);
    ZYRItemCategory* a1 = nullptr;
    ZYRGetElement(base_, "a_1", a1);
    ASSERT_NE(a1, nullptr);
    EXPECT_NE(a1->getNumber(), 1u);
    // The exported text carries the bottom as number 1, which in this base is still the old a; the
    // import must translate it to the number of a_1.
    EXPECT_EQ(imported->getBottomCatNumber(), a1->getNumber());
    ZYRTaxRelationList got;
    std::string name;
    ZYRMiningBase* b = nullptr;
    imported->get(name, b, got);
    std::string names;
    for (const auto& [key, r] : got)
        names += r->getName() + " ";
    // The relations must be the imported ones too, not those of the same name that the base
    // already held.
    EXPECT_EQ(names, "a_1->b_1 b_1->c_1 ");
}

TEST_F(Taxonomy, DamagedTextsAreRefused) {
    cat("a");
    cat("b");
    rel("a", "b");
    // Both directions must exist, or the cycle text would be refused for a missing relation before
    // its graph is looked at.
    rel("b", "a");
    std::ostringstream head;
    ZYRTaxonomy probe;
    probe.saveBasic(head);
    // The first line of the head is the name; it is replaced by D and the rest is kept.
    const std::string h = "D\n" + head.str().substr(head.str().find('\n') + 1);
    struct Case {
        const char* what;
        std::string body;
        long message;
    };
    // In the cycle text the counts agree with the relations, so only the graph check can refuse
    // it. The counts text gives b two children where a->b makes one, the wrong-bottom text names
    // number 2 although a, number 1, is the bottom, and the last text asks for b->c, which was
    // never made.
    const std::vector<Case> cases = {
        {"cycle", "1\n2\na\n1\n1\nb\n1\n1\n2\na\nb\nb\na\n", 1445},
        {"counts", "1\n2\na\n1\n0\nb\n0\n2\n1\na\nb\n", 1441},
        {"wrong bottom", "2\n2\na\n1\n0\nb\n0\n1\n1\na\nb\n", 1441},
        {"missing relation", "1\n2\na\n1\n0\nb\n0\n1\n1\nb\nc\n", 1427},
    };
    for (const Case& k : cases) {
        std::istringstream in(h + k.body);
        EXPECT_EQ(ZYRTaxonomy::load(in, base_), -2) << k.what;
        EXPECT_EQ(number(), k.message) << k.what;
        ZYRTaxonomy* t = nullptr;
        ZYRGetElement(base_, "D", t);
        // A text refused halfway must leave neither a registered taxonomy nor a use relation on
        // the categories it had already read.
        EXPECT_EQ(t, nullptr) << k.what;
        std::set<ZYRTaxonomy*> users;
        cats_["a"]->getReferences(users);
        EXPECT_TRUE(users.empty()) << k.what;
    }
}

TEST_F(Taxonomy, ManySharedPathsStayCheap) {
    // A bottom and 30 layers of two, each category a child of both of the
    // next layer: 2^30 upward paths.
    cat("bottom");
    std::vector<std::pair<std::string, std::string>> layers;
    for (int i = 0; i < 30; ++i)
        layers.push_back({cat("l" + std::to_string(i) + "a")->getName(),
                          cat("l" + std::to_string(i) + "b")->getName()});
    ZYRTaxRelationList all;
    auto add = [&](const std::string& c, const std::string& p) {
        ZYRTaxonomyRelation* r = rel(c, p);
        all.emplace(c, r);
    };
    add("bottom", layers[0].first);
    add("bottom", layers[0].second);
    // Each of the 29 steps between layers adds four relations; with the two from the bottom that
    // makes 118 relations, while the number of paths doubles with every layer.
    for (int i = 0; i + 1 < 30; ++i)
        for (const std::string& c : {layers[i].first, layers[i].second}) {
            add(c, layers[i + 1].first);
            add(c, layers[i + 1].second);
        }
    ZYRTaxonomy* t = nullptr;
    ASSERT_EQ(ZYRTaxonomy::createObject("T", base_, all, t), 0);
    EXPECT_EQ(t->getIntTaxRels().size(), all.size());
    cat("below");
    // The new bottom lies below the whole graph, so a check that followed each path singly would
    // not finish in reasonable time.
    EXPECT_EQ(t->addRelation(rel("below", "bottom")), 0);
    EXPECT_EQ(bottomName(*t), "below");
    // A relation implied by the paths is found without walking them all.
    ZYRException::clear(ZYRBase::pcvException);
    // The top layer already lies above the new bottom by way of the layers between, so the direct
    // relation is implied and gives a warning.
    EXPECT_EQ(t->addRelation(rel("below", layers[29].first)), 1);
    EXPECT_EQ(number(), 1444);
}

TEST_F(Taxonomy, ParameterLines) {
    const std::string nmpDir = root_;
    ZYRNameMapping* texts = zyrTestNameMapping(base_, "Texts", nmpDir);
    // The next category gets the number 7, so the numbers 7, 8 and 9 in the expected texts can be
    // told from the counts.
    ZYRItemCategory::cvCounter = 6;
    cat("Article", texts);
    cat("Group");
    ASSERT_EQ(cats_["Article"]->getNumber(), 7u);
    ZYRTaxonomyRelation* r = rel("Article", "Group");
    EXPECT_EQ(r->getName(), "Article->Group");
    // The external name is the mapping's name followed by the category's number, which keeps two
    // categories with the same mapping apart; without a mapping it is empty.
    EXPECT_EQ(cats_["Article"]->extNmpName(), "Texts 7");
    EXPECT_EQ(cats_["Group"]->extNmpName(), "");
    ZYRTaxonomy* t = nullptr;
    ASSERT_EQ(ZYRTaxonomy::createObject("T", base_, list({r}), t), 0);

    std::ostringstream names;
    EXPECT_EQ(t->writeNameMappingNames(names), 0);
    // After the count, each line gives the category's number and then the external name, hence the
    // 7 at both ends.
    EXPECT_EQ(names.str(), "1\n7 Texts 7\n");

    std::ostringstream section;
    EXPECT_EQ(ZYRTaxWriteNameMappings(t, section), 0);
    const std::string nmpFile = nmpDir + "/Texts.nmp";
    EXPECT_EQ(section.str(), "name-mappings 1\nTexts 7\ndatatype UVXFILE\ndatafiles 1\n" + nmpFile +
                                 "\nreclen 9\ndatafields 2\nCODE\ncat single 1 1 2 \nTEXT\ncat "
                                 "single 1 4 8 \ncomputed-fields 0\nrecord-filter-disjunctions "
                                 "0\nargument-field CODE\ndescription-field TEXT\n");
    EXPECT_EQ(texts->getDataTable().getField("CODE")->getFieldType(), 0);

    std::ostringstream paths;
    EXPECT_EQ(t->writeTaxRelations(paths), 0);
    // The last lines tie each field to its category's number: item holds the values of Article, 7,
    // and group those of Group, 8.
    EXPECT_EQ(paths.str(), "1\nArticle->Group\ndatatype UVXFILE\ndatafiles 1\n" + root_ +
                               "/rel.dat\nreclen 6\ndatafields 2\ngroup\ncat single 1 4 "
                               "5 \nitem\ncat single 1 1 1 \ncomputed-fields "
                               "0\nrecord-filter-disjunctions 0\ntaxonomy-path-fields 2\n7 "
                               "item\n8 group\n");

    // A second category with the same mapping: two blocks, two levels.
    cat("Brand", texts);
    ZYRTaxonomyRelation* rb = rel("Group", "Brand");
    EXPECT_EQ(t->addRelation(rb), 0);
    std::ostringstream two;
    t->writeNameMappingNames(two);
    // Group, number 8, lies between the two but has no mapping, so it is neither counted nor
    // listed.
    EXPECT_EQ(two.str(), "2\n7 Texts 7\n9 Texts 9\n");
    std::ostringstream blocks;
    t->writeNameMappings(blocks);
    EXPECT_TRUE(blocks.str().starts_with("name-mappings 2\nTexts 7\n")) << blocks.str();
    EXPECT_NE(blocks.str().find("\nTexts 9\ndatatype"), std::string::npos) << blocks.str();
    std::ostringstream none;
    ZYRTaxonomy* plain = nullptr;
    cat("p");
    cat("q");
    ASSERT_EQ(ZYRTaxonomy::createObject("P", base_, list({rel("p", "q")}), plain), 0);
    plain->writeNameMappings(none);
    plain->writeNameMappingNames(none);
    // Both writers went to the same stream: the first line is the empty section, the second the
    // empty list of names. A taxonomy without mappings still writes its counts.
    EXPECT_EQ(none.str(), "name-mappings 0\n0\n");
}

TEST_F(Taxonomy, BottomPathsComeFirst) {
    // Numbers c 1, a 2, b 3, d 4; the chain a->b->c->d.
    for (const char* n : {"c", "a", "b", "d"})
        cat(n);
    ZYRTaxonomy* t = nullptr;
    ASSERT_EQ(ZYRTaxonomy::createObject("T", base_,
                                        list({rel("a", "b"), rel("b", "c"), rel("c", "d")}), t),
              0);
    std::ostringstream paths;
    t->writeTaxRelations(paths);
    std::vector<std::string> heads;
    std::istringstream in(paths.str());
    for (std::string line; std::getline(in, line);)
        if (line.find("->") != std::string::npos)
            heads.push_back(line);
    // The bottom's path leads although a is number 2; the others follow by their child's number, c
    // with 1 before b with 3.
    EXPECT_EQ(heads, (std::vector<std::string>{"a->b", "c->d", "b->c"}));
}

TEST_F(Taxonomy, DeletionAndCascades) {
    for (const char* n : {"a", "b", "c"})
        cat(n);
    ZYRTaxonomyRelation* ab = rel("a", "b");
    ZYRTaxonomyRelation* bc = rel("b", "c");
    ZYRTaxonomy* t = nullptr;
    ASSERT_EQ(ZYRTaxonomy::createObject("T", base_, list({ab, bc}), t), 0);

    struct User {
        ZYRTypedPointer::Type type;
        long message;
    };
    // The message depends on the type of the user that still holds the taxonomy.
    for (User u : {User{0, 1448}, User{1, 1449}, User{7, 1452}}) {
        int subject = 0;
        // The use relation lasts for one pass only, so each pass sees a single user and the
        // taxonomy is free again after the loop.
        ZYRUseRel use(ZYRTypedPointer(&subject, u.type), t);
        EXPECT_EQ(t->deleteObject(), -2);
        EXPECT_EQ(number(), u.message);
        EXPECT_EQ(insert(), "T");
    }
    EXPECT_EQ(ab->deleteObject(), -2);
    EXPECT_EQ(number(), 1426);
    EXPECT_EQ(insert(), "a->b");
    // The category c is only a parent and a, below, only a child; a relation blocks deletion in
    // either role.
    EXPECT_EQ(cats_["c"]->deleteObject(), -2);
    EXPECT_EQ(number(), 1401);
    EXPECT_EQ(cats_["a"]->deleteObject(), -2);
    EXPECT_EQ(number(), 1401);
    // Users that are no taxonomy or relation.
    cat("d");
    ZYRTaxonomyRelation* da = rel("d", "a");
    {
        int subject = 0;
        ZYRUseRel byObject(ZYRTypedPointer(&subject, 7), da);
        // The block ends the use relation before da is destroyed.
        EXPECT_EQ(da->deleteObject(), -2);
        EXPECT_EQ(number(), 1429);
    }
    ZYRDelete(da);
    {
        int subject = 0;
        ZYRUseRel byObject(ZYRTypedPointer(&subject, 7), cats_["d"]);
        EXPECT_EQ(cats_["d"]->deleteObject(), -2);
        EXPECT_EQ(number(), 1405);
    }
    {
        int subject = 0;
        cat("e");
        // A user of type 11 gives a message of its own, 1404, where type 7 gave 1405 for the
        // category d.
        ZYRUseRel byTaxonomy(ZYRTypedPointer(&subject, 11), cats_["e"]);
        EXPECT_EQ(cats_["e"]->deleteObject(), -2);
        EXPECT_EQ(number(), 1404);
        EXPECT_EQ(insert(), "e");
    }
    ZYRItemCategory* d = nullptr;
    ZYRGetElement(base_, "d", d);
    // The refused deletion must leave the category registered.
    EXPECT_NE(d, nullptr);

    // Deleting a copy deletes the registered taxonomy and the copy.
    auto* copy = new ZYRTaxonomy(*t);
    EXPECT_EQ(copy->deleteObject(), 0);
    ZYRTaxonomy* left = nullptr;
    ZYRGetElement(base_, "T", left);
    EXPECT_EQ(left, nullptr);

    // A category that a relation and a taxonomy both use: destroying it
    // destroys both once.
    ASSERT_EQ(ZYRTaxonomy::createObject("T", base_, list({ab, bc}), t), 0);
    // Unlike deleteObject, ZYRDelete does not refuse a category in use. T can be reached through b
    // itself and through both relations, so the cascade meets it more than once and must destroy
    // it a single time.
    ZYRDelete(cats_["b"]);
    ZYRMiningClass* found = nullptr;
    ZYRGetElement(base_, "a", "b", found);
    EXPECT_EQ(found, nullptr);
    ZYRGetElement(base_, "T", left);
    EXPECT_EQ(left, nullptr);
    std::set<ZYRTaxonomyRelation*> users;
    cats_["a"]->getReferences(users);
    // The destroyed relation a->b must also have released its other category.
    EXPECT_TRUE(users.empty());
}

TEST_F(Taxonomy, ImportChecksTheDescriptionFile) {
    zyrTestNameMapping(base_, "Texts", root_);
    cat("a");
    cat("b");
    rel("a", "b");
    ASSERT_EQ(base_->save(), 0);
    ASSERT_EQ(base_->exportBase(root_, "x"), 0);
    const std::string des = read(root_ + "/x.des");
    // The cases replace text found in the description file, and a failed find would make the
    // replace throw, so the two places are checked first.
    ASSERT_NE(des.find("#zyr-name-mapping-object-name\nTexts\n"), std::string::npos) << des;
    ASSERT_NE(des.find("#zyr-taxonomy-relation-object-categories\na\nb\n"), std::string::npos)
        << des;
    struct Case {
        const char* what;
        std::string from;
        std::string to;
        long message;
    };
    // The second case changes the child's name in the description only; the exported base text
    // still says a, and the import must notice that they differ.
    const std::vector<Case> cases = {
        {"no mapping key", "#zyr-name-mapping-object-name\n", "#zyr-other\n", 1111},
        {"exported child differs", "#zyr-taxonomy-relation-object-categories\na\n",
         "#zyr-taxonomy-relation-object-categories\nzz\n", 1113},
    };
    for (const Case& k : cases) {
        std::string changed = des;
        changed.replace(changed.find(k.from), k.from.size(), k.to);
        write(root_ + "/y.des", changed);
        // The base text is copied unchanged, so only the description can be the cause of a
        // refusal.
        write(root_ + "/y.mnb", read(root_ + "/x.mnb"));
        ZYRMiningBase* target = nullptr;
        // Each case imports into a new, empty base, named T1111 or T1113 after its message, so
        // nothing from one case reaches the next.
        ASSERT_EQ(ZYRMiningBase::createObject("T" + std::to_string(k.message), target), 0);
        EXPECT_EQ(target->import(root_, "y"), -2) << k.what;
        EXPECT_EQ(number(), k.message) << k.what;
        // For a wrong key the inserts are the expected key and the one found; for a wrong child
        // they are the description's name and the exported one.
        if (k.message == 1111) {
            EXPECT_EQ(insert(1), "#zyr-name-mapping-object-name");
            EXPECT_EQ(insert(2), "#zyr-other");
        } else {
            EXPECT_EQ(insert(1), "zz");
            EXPECT_EQ(insert(2), "a");
        }
        delete target;
    }
}

} // namespace
