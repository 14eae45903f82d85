// The clustering model on the vote data against pandas: the global segment's
// Condorcet figures over the 16 votes, per field and in total, and the value
// weights of two votes (tests/democlus/peer/vote_model.expected).
#include "mining/democlus/ZYRSSegment.h"
#include "mining/democlus/ZYRSSegmentationModel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Also fixes the record layout: each vote takes two columns, so the class text starts at column 2
// * 16 = 32.
constexpr int kVotes = 16;

std::string sourcePath(const std::string& rel) {
    const char* src = std::getenv("ZYR_SOURCE_DIR");
    return std::string(src ? src : ".") + "/" + rel;
}

// Splits each line that is neither empty nor a # comment into words; the first word names the kind
// of row and decides what the others mean. An unreadable file gives no rows, which the tests
// notice through their count of checked rows.
std::vector<std::vector<std::string>> expected() {
    std::ifstream in(sourcePath("tests/democlus/peer/vote_model.expected"));
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream ls(line);
        std::vector<std::string> row;
        std::string t;
        while (ls >> t) {
            row.push_back(t);
        }
        rows.push_back(row);
    }
    return rows;
}

// Reads with the classic locale, so the expected figures parse the same under any global locale;
// text without a number gives 0.
double num(const std::string& s) {
    std::istringstream ls(s);
    ls.imbue(std::locale::classic());
    double d = 0;
    ls >> d;
    return d;
}

// The 16 votes active, Class supplementary, each with the statistics of the
// whole file.
struct VoteModel {
    // Owns the vote fields, while active holds plain pointers to them. Being declared before the
    // model, votes and klass are destroyed after it.
    std::vector<std::unique_ptr<ZYRCategoricalField>> votes;
    ZYRCategoricalField klass{"Class", 10, ZYR_FT_CATEGORICAL};
    ZYRSSegmentationModel model;
    ZYRArray<ZYRNumericField*> noNum{nullptr, 2};
    ZYRArray<ZYRCategoricalField*> active{nullptr, kVotes};
    ZYRArray<ZYRCategoricalField*> suppl{nullptr, 2};
    long records = 0;

    // Reads the whole file into the field statistics first and only then hands the fields to the
    // model. It stops after the score buckets, because a test may still have to set weighting
    // types before the similarity matrices are calculated.
    VoteModel() {
        for (int k = 0; k < kVotes; ++k) {
            votes.push_back(std::make_unique<ZYRCategoricalField>(("v" + std::to_string(k)).c_str(),
                                                                  1, ZYR_FT_CATEGORICAL));
            votes.back()->initStatistics();
            active.addAsLast(votes.back().get());
        }
        klass.initStatistics();
        suppl.addAsLast(&klass);
        std::ifstream in(sourcePath("tests/democlus/vote.dat"));
        std::string line;
        while (std::getline(in, line)) {
            for (int k = 0; k < kVotes; ++k) {
                // Vote k stands in column 2 * k, so vote 3 is read from column 6. A blank is
                // passed on as null and not as a one-blank text.
                std::string v = line.substr(2 * k, 1);
                votes[k]->setValue(v == " " ? nullptr : v.c_str());
                votes[k]->updateStatistics();
            }
            std::string c = line.substr(2 * kVotes);
            // Cuts trailing blanks. For an all-blank text the search gives npos, npos + 1 wraps to
            // 0, and the whole text is erased.
            c.erase(c.find_last_not_of(' ') + 1);
            klass.setValue(c.c_str());
            klass.updateStatistics();
            ++records;
        }
        // The first three lists are the active fields and the last three the supplementary ones,
        // each group in the order continuous, discrete numeric, categorical. The one empty list
        // noNum serves for all four numeric places.
        model.setFieldLists(noNum, noNum, active, noNum, noNum, suppl);
        model.calculateScoreBuckets();
    }
};

TEST(DemoClusVote, GlobalSegmentCondorcetMatchesPandas) {
    VoteModel v;
    v.model.calculateSimilarityMatrices();
    // The segment is constructed after the matrices and the statistics arrays, and its figures are
    // asked for only once construction has returned 0.
    v.model.constructArraysOfStatistics();
    ASSERT_EQ(v.model.constructGlobalSegment(), 0);
    ZYRSSegment* g = v.model.getGlobalSegment();
    double pro = 0, total = 0;
    // The call fills pro and total and returns the Condorcet value; all three are held against the
    // total row below.
    double c = g->calculateCondorcet(pro, total);
    int checked = 0;
    for (const auto& row : expected()) {
        if (row[0] == "records") {
            EXPECT_EQ(g->getPopulation(), std::stol(row[1]));
            EXPECT_EQ(v.records, std::stol(row[1]));
            ++checked;
        } else if (row[0] == "field") {
            int k = std::stoi(row[1]);
            // Word 1 is the vote's position in the active list and word 4 its figure; words 2 and
            // 3 are not compared.
            EXPECT_NEAR(g->getDiscNonCondorcet().get(k), num(row[4]), 1e-12) << "vote " << k;
            ++checked;
        } else if (row[0] == "total") {
            EXPECT_DOUBLE_EQ(pro, num(row[1]));
            EXPECT_DOUBLE_EQ(total, num(row[2]));
            EXPECT_NEAR(c, num(row[3]), 1e-12);
            ++checked;
        }
    }
    // One records row, 16 field rows and one total row make 18, so a row lost from the expected
    // file fails the test.
    EXPECT_EQ(checked, 1 + kVotes + 1);
}

TEST(DemoClusVote, ValueWeightsMatchPandas) {
    VoteModel v;
    ZYRArray<ZYR_WeightingType> none(ZYR_WeightingType(0), 2);
    ZYRArray<ZYR_WeightingType> cat(ZYR_WeightingType(0), kVotes);
    // Positions in this list match the votes: vote 0 gets type 2 and vote 1 type 1. The other 14
    // get no entry, and the test expects no weight object for vote 2.
    cat.addAsLast(ZYR_WeightingType(2));
    cat.addAsLast(ZYR_WeightingType(1));
    v.model.setWeightingTypes(none, none, cat);
    v.model.calculateSimilarityMatrices();
    v.model.calculateValueWeights();
    ASSERT_NE(v.model.getDiscNonWeight(0), nullptr);
    ASSERT_NE(v.model.getDiscNonWeight(1), nullptr);
    EXPECT_EQ(v.model.getDiscNonWeight(2), nullptr);
    int checked = 0;
    for (const auto& row : expected()) {
        if (row[0] != "probability" && row[0] != "information") {
            continue;
        }
        int k = std::stoi(row[1]);
        ZYRCategoricalField* f = v.votes[k].get();
        f->setValue(row[2].c_str());
        // Setting the text makes the field look up its index among the values gathered from
        // vote.dat, and the weights are addressed by that index. A negative index ends the test
        // before it can be used.
        long i = f->getIndexValue();
        ASSERT_GE(i, 0);
        const ZYRSDiscreteNonNumericWeight* w = v.model.getDiscNonWeight(k);
        // A probability row carries one figure, the value weight; an information row carries two,
        // the weight and the anti-weight.
        if (row[0] == "probability") {
            EXPECT_NEAR(w->getValueWeight(i), num(row[3]), 1e-12) << row[2];
        } else {
            EXPECT_NEAR(w->getInfoWeight(i), num(row[3]), 1e-12) << row[2];
            EXPECT_NEAR(w->getInfoAntiWeight(i), num(row[4]), 1e-12) << row[2];
        }
        ++checked;
    }
    EXPECT_EQ(checked, 4);
}

} // namespace
