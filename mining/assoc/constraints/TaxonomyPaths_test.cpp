// The taxonomy of kernel input from the taxonomy paths of a parameter file,
// and its rebuild over another item numbering.
#include "mining/assoc/AssocTestSupport.h"
#include "mining/assoc/ControlPar.h"
#include "mining/assoc/constraints/Taxonomy.h"
#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/ItemHash.h"
#include "mining/assoc/program/AssocParameterFile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace assoctest;

namespace {

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

std::string table(const std::string& name, const std::string& file) {
    return name + "\ndatatype UVXFILE\ndatafiles 1\n" + file +
           "\nrecllen 20\ndatafields 2\nCHILD\ncat single 1 1 6\nPARENT\ncat single 1 8 20\n"
           "computed-fields 0\nrecord-filter-disjunctions 0\n";
}

// Data (a, b in t1; a, c in t2), and the paths: the data's items of
// category 1 under categories of 2 (with a row of an item the data lacks
// and one without a parent), those under 3.
void writeParameterFile(const TempDir& dir) {
    writeText(dir.file("data.flat"), "c1   t1   a\nc1   t1   b\nc1   t2   a\nc2   t2   c\n");
    writeText(dir.file("tax1.flat"), "a      fruit\nb      fruit\nx      fruit\nc\n");
    writeText(dir.file("tax2.flat"), "fruit  food\n");
    writeText(dir.file("t.par"),
              "Version   6.0\nTB-Version  6.1.0\nsettings-name\nPaths\nalgorithm assoc-seqpat\n"
              "message-file " +
                  dir.file("t.err") + "\nlast-message-file " + dir.file("t.lst") + "\ntrace-file " +
                  dir.file("t.trc") + "\ntrace-level 0\nstatus-file " + dir.file("t.sts") +
                  "\nmining-class-type 1\nvalue-mappings 0\ndiscretizations 0\n"
                  "name-mappings 0\ndata-source\nRecords\ndatatype UVXFILE\ndatafiles 1\n" +
                  dir.file("data.flat") +
                  "\nrecllen 20\ndatafields 3\nC\ncat single 1 1 2\nT\ncat single 1 6 7\nI\n"
                  "cat single 1 11 16\ncomputed-fields 0\nrecord-filter-disjunctions 0\n"
                  "sequential-patterns 0\nname-mappings 0\ntaxonomy-paths 2\n" +
                  table("Groups", dir.file("tax1.flat")) +
                  "taxonomy-path-fields 2\n1 CHILD\n2 PARENT\n" +
                  table("Kinds", dir.file("tax2.flat")) +
                  "taxonomy-path-fields 2\n2 CHILD\n3 PARENT\n"
                  "transaction-id-field T\nitem-id-field I\nresult-file " +
                  dir.file("t.res") + "\n");
}

std::vector<ItemNo> parentsOf(const Taxonomy& t, ItemNo x) {
    const TaxNode* n = t.node(x);
    return n != nullptr ? n->parents : std::vector<ItemNo>{};
}

} // namespace

TEST(TaxonomyPaths, NumbersCategoriesAfterTheItemsAndFollowsANewNumbering) {
    TempDir dir;
    writeParameterFile(dir);
    ControlPar cp;
    std::string options;
    std::string par = dir.file("t.par");
    ASSERT_EQ(readAssocParameterFile(par.c_str(), nullptr, nullptr, cp, options), 0)
        << std::ifstream(dir.file("t.lst")).rdbuf();
    ASSERT_EQ(cp.taxonomy, 1);
    EXPECT_EQ(assocItemCategory(), 1);

    Db db(assocDataCursor(), DateNone, nullptr, 0, nullptr, true);
    ASSERT_NE(db.taxonomy(), nullptr);
    const ItemHash& h = *db.item_ht;
    // The data numbered a, b, c; the categories follow in table order.
    EXPECT_EQ(h.lookup("1@a"), 1);
    EXPECT_EQ(h.lookup("1@c"), 3);
    ItemNo fruit = h.lookup("2@fruit");
    ItemNo food = h.lookup("3@food");
    EXPECT_EQ(fruit, 4);
    EXPECT_EQ(food, 5);
    EXPECT_EQ(h.lookup("1@x"), -1);
    const Taxonomy& t = *db.taxonomy();
    EXPECT_EQ(parentsOf(t, 1), std::vector<ItemNo>{fruit});
    EXPECT_EQ(parentsOf(t, 2), std::vector<ItemNo>{fruit});
    EXPECT_EQ(parentsOf(t, fruit), std::vector<ItemNo>{food});
    EXPECT_EQ(t.node(3), nullptr);
    EXPECT_EQ(t.nleaves, 2);
    EXPECT_EQ(t.max_depth, 3);

    // Another numbering of the same texts (as the tasks of a job agree on
    // one): the rebuilt taxonomy links the items by their new numbers.
    auto other = std::make_unique<ItemHash>(16384, 0.6);
    for (const char* key : {"3@food", "1@c", "2@fruit", "1@b", "1@a"}) {
        other->convert(key);
    }
    db.set_ht(other.release());
    db.recomputeTaxonomy();
    const Taxonomy& r = *db.taxonomy();
    EXPECT_EQ(parentsOf(r, 5), std::vector<ItemNo>{3});
    EXPECT_EQ(parentsOf(r, 4), std::vector<ItemNo>{3});
    EXPECT_EQ(parentsOf(r, 3), std::vector<ItemNo>{1});
    EXPECT_EQ(r.node(2), nullptr);
    EXPECT_EQ(r.max_depth, 3);
}
