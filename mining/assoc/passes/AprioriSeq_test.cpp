// The sequential-pattern mode: candidates through the pass loop's
// generators, the second pass under item selection, the extra pass, the
// taxonomy pruning of 2-sequences, the interest, lift and p-value prunings,
// and the pass loop when memory runs out.
#include "mining/assoc/AssocTestSupport.h"
#include "mining/assoc/PatternPar.h"
#include "mining/assoc/constraints/Taxonomy.h"
#include "mining/assoc/input/BinaryWriter.h"
#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/itemsets/BitMap.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/HashTreeIter.h"
#include "mining/assoc/itemsets/XSequence.h"
#include "mining/assoc/passes/AprioriSeq.h"
#include "mining/assoc/passes/AprioriStat.h"
#include "mining/assoc/passes/SeqGen.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// "(1 2)(3)" -> <(1 2)(3)>.
Sequence* parse(const std::string& text, Count support = 0) {
    std::vector<ItemNo> items;
    std::vector<unsigned char> flags;
    bool start = false;
    std::string num;
    auto flush = [&] {
        if (!num.empty()) {
            items.push_back(std::stoi(num));
            flags.push_back(start ? 1 : 0);
            start = false;
            num.clear();
        }
    };
    for (char ch : text) {
        if (ch == '(') {
            start = true;
        } else if (ch == ' ' || ch == ')') {
            flush();
        } else {
            num += ch;
        }
    }
    return new Sequence(static_cast<int32_t>(items.size()), items.data(), flags.data(), support);
}

std::string show(const Sequence& s) {
    std::string out;
    for (int32_t i = 0; i < s.count; ++i) {
        out += s.itemsetStart[static_cast<std::size_t>(i)] == 1 ? (i == 0 ? "(" : ")(") : " ";
        out += std::to_string(s.items[static_cast<std::size_t>(i)]);
    }
    return s.count > 0 ? out + ")" : out;
}

// The candidates that the pass loop's generator for the gap setting puts
// into a candidate tree, in text form, sorted.
std::vector<std::string> gen(const std::vector<std::string>& large, int32_t maxGap) {
    HashTree tree(4, 8);
    for (const auto& t : large) {
        std::unique_ptr<Sequence> s(parse(t, 5));
        tree.add(new XSequence(s.get()));
    }
    AprioriStat astat(0);
    std::unique_ptr<SeqGen> g;
    if (maxGap > 0) {
        g = std::make_unique<SeqGenMaxGap>(tree, astat);
    } else {
        g = std::make_unique<SeqGenNormal>(tree, astat);
    }
    HashTree cand(4, 8);
    EXPECT_EQ(AprioriSeq::apriori_gen(g.get(), cand, nullptr), 0);
    std::vector<std::string> out;
    HashTreeIter it(cand);
    while (String* c = it()) {
        out.push_back(show(*static_cast<Sequence*>(c)));
    }
    std::sort(out.begin(), out.end());
    return out;
}

using Strings = std::vector<std::string>;

} // namespace

TEST(AprioriSeq, CandidatesFromJoinAndPrune) {
    struct Case {
        Strings large;
        int32_t maxGap;
        Strings expected;
    } cases[] = {
        // Head-tail join: <(1)(2)> and <(2)(3)>, with <(1)(3)> large.
        {{"(1)(2)", "(2)(3)", "(1)(3)"}, 0, {"(1)(2)(3)"}},
        // Without <(1)(3)> the candidate is pruned, unless a maximum gap
        // asks only for contiguous subsequences.
        {{"(1)(2)", "(2)(3)"}, 0, {}},
        {{"(1)(2)", "(2)(3)"}, 2, {"(1)(2)(3)"}},
        // Joins into the last itemset and from a first itemset of two items.
        {{"(1)(2)", "(1)(3)", "(2 3)"}, 0, {"(1)(2 3)"}},
        {{"(1 2)", "(2)(3)", "(1)(3)"}, 0, {"(1 2)(3)"}},
        {{"(1 2)", "(2)(3)"}, 0, {}},
        // The same item again.
        {{"(1)(1)"}, 0, {"(1)(1)(1)"}},
        {{"(1 2)", "(1 3)", "(2 3)"}, 0, {"(1 2 3)"}},
        {{"(1 2)", "(1 3)"}, 0, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gen(c.large, c.maxGap), c.expected) << c.large.front();
    }
}

TEST(AprioriSeq, PruningsMarkRemoveAndReport) {
    std::ostringstream out;
    std::ostream* saved = output_stream;
    output_stream = &out;
    HashTree tree(4, 8);
    auto add = [&](const char* text, double lift, double pval) {
        std::unique_ptr<Sequence> s(parse(text));
        auto* x = new XSequence(*s, pval, lift, 0.0, 0.0);
        tree.add(x);
        return x;
    };
    XSequence* high = add("(1)(2)", 2.0, 5.0);
    XSequence* low = add("(1)(3)", 1.2, 5.0);
    XSequence* marked = add("(2)(3)", -7.0, 5.0);
    EXPECT_EQ(AprioriSeq::liftPrune(1.5, &tree, 0), 1);
    EXPECT_DOUBLE_EQ(high->lift, 2.0);
    EXPECT_DOUBLE_EQ(low->lift, -5.0);
    EXPECT_DOUBLE_EQ(marked->lift, -7.0);
    // One item is never removed by the p-value bound.
    add("(4)", 1.0, 0.5);
    add("(3)(4)", 1.0, 0.5);
    EXPECT_EQ(AprioriSeq::pvaluePrune(1.0, &tree, 0), 1);
    EXPECT_EQ(tree.size(), 4);
    AprioriSeq::sweep(tree);
    EXPECT_EQ(tree.size(), 2);
    EXPECT_EQ(out.str(), "Lift measure pruned 1 Sequences\nP-value measure pruned 1 Sequences\n");
    output_stream = saved;
}

// A report line that cannot be written ends the run with 8040.
TEST(AprioriSeq, UnwritableReportLineEndsTheRun) {
    using Pruning = long (*)(HashTree*);
    const Pruning prunings[] = {
        [](HashTree* t) { return AprioriSeq::liftPrune(1.5, t, 0); },
        [](HashTree* t) { return AprioriSeq::pvaluePrune(1.0, t, 0); },
    };
    for (Pruning prune : prunings) {
        EXPECT_EXIT(
            {
                std::ostringstream failed;
                failed.setstate(std::ios::badbit);
                output_stream = &failed;
                HashTree tree(4, 8);
                prune(&tree);
                std::exit(0);
            },
            testing::ExitedWithCode(254), "8040");
    }
}

namespace {

using assoctest::Rec;
using assoctest::TempDir;

// A binary database of customer histories and its statistics by customer.
struct SeqData {
    explicit SeqData(const std::vector<Rec>& recs, const std::string& taxLinks = "") {
        assoctest::writeTransactions(dir.file("d"), recs);
        std::string tax;
        if (!taxLinks.empty()) {
            tax = dir.file("t");
            BinaryWriter w;
            w.rewrite(tax);
            std::istringstream in(taxLinks);
            int32_t v = 0;
            while (in >> v) {
                w.writeInt32(v);
            }
            w.close();
        }
        db = std::make_unique<Db>(dir.file("d").c_str(), tax.empty() ? nullptr : tax.c_str(),
                                  nullptr, 0);
        stat = std::make_unique<DbStat>(*db, true, 0);
        String::dbsize = stat->ncust;
    }
    TempDir dir;
    std::unique_ptr<Db> db;
    std::unique_ptr<DbStat> stat;
};

// c1: {1 2} {2 3} {2}; c2: {2} {1} {3} {2}; c3: {1} {2}.
std::size_t at(long i) {
    return static_cast<std::size_t>(i);
}

std::vector<Rec> histories() {
    return {{1, 1, {1, 2}}, {1, 2, {2, 3}}, {1, 3, {2}}, {2, 1, {2}}, {2, 2, {1}},
            {2, 3, {3}},    {2, 4, {2}},    {3, 1, {1}}, {3, 2, {2}}};
}

std::map<std::string, Count> contents(const HashTree& t) {
    std::map<std::string, Count> out;
    HashTreeIter it(t);
    while (String* s = it()) {
        out[show(*static_cast<Sequence*>(s))] = s->support;
    }
    return out;
}

XSequence* addSeq(HashTree& tree, const char* text, Count support, double lift = 0.0) {
    std::unique_ptr<Sequence> s(parse(text, support));
    auto* x = new XSequence(*s, 0.0, lift, 0.0, 0.0);
    x->support = support;
    tree.add(x);
    return x;
}

} // namespace

TEST(SeqPasses, SecondPassUnderSelectionPairsEverySelectedItem) {
    SeqData d(histories());
    PatternPar par;
    par.constraintMode = 1;
    par.itemSelection = std::make_shared<BitMap>(d.stat->nitem_slots);
    par.itemSelection->set(2);
    // Selected {2}, the others {1, 3}: every candidate, with its customers.
    const std::map<std::string, Count> all = {{"(1 2)", 1}, {"(2)(1)", 1}, {"(1)(2)", 3},
                                              {"(2 3)", 1}, {"(2)(3)", 2}, {"(3)(2)", 2},
                                              {"(2)(2)", 2}};
    for (Count minsup : {1, 2}) {
        par.minSupCount = minsup;
        AprioriStat astat(0);
        std::unique_ptr<HashTree> large(AprioriSeq::mk_second_pass_item_const(
            *d.db, *d.stat, astat, par, nullptr, nullptr, nullptr, 1));
        std::map<std::string, Count> want;
        for (const auto& [text, n] : all) {
            if (n >= minsup) {
                want[text] = n;
            }
        }
        EXPECT_EQ(contents(*large), want) << minsup;
        EXPECT_EQ(astat.ncand[0], 7);
        EXPECT_EQ(astat.cand_sup[0], 12);
        EXPECT_EQ(astat.nfreq[0], static_cast<long>(want.size()));
    }
}

TEST(SeqPasses, ExtraPassCountsOnlyItemsetsMissingFromTheLargeTrees) {
    SeqData d(histories());
    std::vector<HashTree*> large(8, nullptr);
    for (std::size_t k = 1; k <= 3; ++k) {
        large[k] = new HashTree(4, 8);
    }
    addSeq(*large[1], "(1)", 3);
    addSeq(*large[1], "(2)", 3);
    addSeq(*large[1], "(3)", 2);
    addSeq(*large[2], "(1)(3)", 2);
    addSeq(*large[3], "(1 2)(3)", 1);
    AprioriStat astat(0);
    for (int i = 0; i < 3; ++i) {
        astat.inc_npasses(0);
    }
    std::unique_ptr<HashTree> X(
        AprioriSeq::mk_extra_pass(*d.db, large.data(), *d.stat, astat, nullptr, nullptr, 1, 0, 0));
    EXPECT_EQ(contents(*X), (std::map<std::string, Count>{{"(1 2)", 1}}));
    for (HashTree* t : large) {
        delete t;
    }
}

TEST(SeqPasses, TaxonomyPruningLooksAtTheFirstTwoItems) {
    // Item 4 is the parent of item 1.
    SeqData d({{1, 1, {1, 2, 4}}}, "1 4");
    HashTree tree(4, 8);
    addSeq(tree, "(1 4)", 10);
    addSeq(tree, "(1)(4)", 5);
    addSeq(tree, "(1 2)", 3);
    addSeq(tree, "(1 4)(2)", 2);
    addSeq(tree, "(2)(1 4)", 2);
    AprioriStat astat(0);
    astat.nfreq[0] = 5;
    astat.freq_sup[0] = 22;
    AprioriSeq::prune_l2(tree, *d.db->taxonomy(), &astat);
    EXPECT_EQ(contents(tree),
              (std::map<std::string, Count>{{"(1)(4)", 5}, {"(1 2)", 3}, {"(2)(1 4)", 2}}));
    EXPECT_EQ(astat.npruned[0], 2);
    EXPECT_EQ(astat.nfreq[0], 3);
    EXPECT_EQ(astat.freq_sup[0], 10);
}

TEST(SeqPasses, SelectionPruningLooksAtEveryItemset) {
    // Item 4 is the parent of item 1.
    SeqData d({{1, 1, {1, 2, 4}}}, "1 4");
    HashTree tree(4, 8);
    addSeq(tree, "(1 4)", 10);
    addSeq(tree, "(1)(4)", 5);
    addSeq(tree, "(2)(1 4)", 2);
    addSeq(tree, "(2)(1 2 4)", 2);
    addSeq(tree, "(1 2)(4)", 3);
    AprioriSeq::prune_tax(tree, *d.db->taxonomy());
    EXPECT_EQ(contents(tree), (std::map<std::string, Count>{{"(1)(4)", 5}, {"(1 2)(4)", 3}}));
}

TEST(SeqInterest, EveryAncestorVersionMustDeviateByTheFactor) {
    // Item 1 has the parents 5 and 6; 6 has the parent 7.
    SeqData d({{1, 1, {1, 2, 3, 4, 5, 6, 7}}}, "1 5 1 6 6 7");
    const Taxonomy* tax = d.db->taxonomy();
    d.stat->item_count[1] = 10;
    d.stat->item_count[5] = 20;
    d.stat->item_count[6] = 40;
    d.stat->item_count[7] = 80;
    struct Case {
        Count s5, s6, s7; // supports of <(5)(2)>, <(6)(2)>, <(7)(2)>; 0: absent
        bool want;
    } cases[] = {
        // Expected 40 and 30 against 10 at the factor 2: both deviate.
        {80, 120, 0, true},
        // Expected 10 from parent 6: inside the band.
        {80, 40, 0, false},
        // The first parent alone decides.
        {20, 120, 0, false},
        // Above the band: expected 4.
        {8, 120, 0, true},
        // Parent 6 is not large: its own parent 7 is asked, expected
        // 320 * 40 / 80 = 160, then 20 * 40 / 80 = 10.
        {80, 0, 320, true},
        {80, 0, 20, false},
        // Neither 6 nor 7 is large: nothing objects.
        {80, 0, 0, true},
    };
    for (const Case& c : cases) {
        HashTree tree(4, 8);
        XSequence* s = addSeq(tree, "(1)(2)", 10);
        if (c.s5 > 0) {
            addSeq(tree, "(5)(2)", c.s5);
        }
        if (c.s6 > 0) {
            addSeq(tree, "(6)(2)", c.s6);
        }
        if (c.s7 > 0) {
            addSeq(tree, "(7)(2)", c.s7);
        }
        EXPECT_EQ(AprioriSeq::interesting(s, tree, *d.stat, tax, 2.0, 1, 0), c.want)
            << c.s5 << " " << c.s6 << " " << c.s7;
    }

    // The tree's measure: the most general level is never examined, and a
    // marked sequence is skipped.
    std::ostringstream out;
    std::ostream* saved = output_stream;
    output_stream = &out;
    HashTree tree(4, 8);
    XSequence* general = addSeq(tree, "(5)(2)", 80);
    XSequence* middle = addSeq(tree, "(6)(2)", 40);
    XSequence* special = addSeq(tree, "(1)(2)", 10);
    XSequence* marked = addSeq(tree, "(1)(3)", 10, -7.0);
    addSeq(tree, "(6)(3)", 40);
    EXPECT_EQ(AprioriSeq::interestPruneSeqs(tree, tax, *d.stat, 2.0, 0), 1);
    EXPECT_DOUBLE_EQ(special->lift, -4.0);
    EXPECT_DOUBLE_EQ(general->lift, 0.0);
    EXPECT_DOUBLE_EQ(middle->lift, 0.0);
    EXPECT_DOUBLE_EQ(marked->lift, -7.0);
    EXPECT_EQ(tree.size(), 5);
    EXPECT_EQ(out.str(), "Taxonomy based interest measure pruned 1 sequences.\n");
    output_stream = saved;
}

TEST(SeqPassLoop, NoRoomForTheThirdPassKeepsTheCompletedOnes) {
    TempDir trace;
    assoctest::traceInto(trace);
    SeqData d(histories());
    PatternPar par;
    par.minSupCount = 2;
    // Room for the first two passes, never for a batch of the third.
    par.memSize = 64 << 20;
    par.memReserve = int64_t(1) << 40;
    std::vector<HashTree*> large(at(par.maxPasses) + 10, nullptr);
    AprioriStat astat(0);
    HashTree* extra = AprioriSeq::seq_unified(*d.db, par, large.data(), *d.stat, astat);
    EXPECT_EQ(extra, nullptr);
    ASSERT_NE(large[2], nullptr);
    EXPECT_EQ(contents(*large[2]),
              (std::map<std::string, Count>{
                  {"(1)(2)", 3}, {"(2)(3)", 2}, {"(3)(2)", 2}, {"(2)(2)", 2}, {"(1)(3)", 2}}));
    EXPECT_EQ(large[3], nullptr);
    // Rows: pass 1, pass 2 and the pass that found no room.
    EXPECT_EQ(astat.npasses, 3);
    std::string msg = assoctest::readFile(trace.file("msg"));
    EXPECT_NE(msg.find("8012 (W)"), std::string::npos) << msg;
    for (HashTree* t : large) {
        delete t;
    }
    assoctest::messagesToStderr();
}

TEST(SeqPassLoop, MemoryBatchesCountEveryCandidateOnce) {
    // Two customers for each ordered pair of the items 1..6, a then b: all
    // those pairs are large, and the 120 candidates <(a)(b)(c)> of the
    // third pass are all small.
    std::vector<Rec> recs;
    int32_t c = 0;
    for (ItemNo a = 1; a <= 6; ++a) {
        for (ItemNo b = 1; b <= 6; ++b) {
            for (int n = 0; a != b && n < 2; ++n) {
                ++c;
                recs.push_back({c, 1, {a}});
                recs.push_back({c, 2, {b}});
            }
        }
    }
    SeqData d(recs);
    PatternPar par;
    par.minSupCount = 2;
    par.maxPasses = 3;
    par.memSize = 64 << 20;
    std::vector<HashTree*> large(20, nullptr);
    auto clear = [&large] {
        for (HashTree*& t : large) {
            delete t;
            t = nullptr;
        }
    };
    AprioriStat full(0);
    AprioriSeq::seq_unified(*d.db, par, large.data(), *d.stat, full);
    long cand3 = full.ncand[2];
    EXPECT_EQ(cand3, 120);
    long m2 = full.memory[1];
    long m3 = full.memory[2];
    clear();

    // About half the candidates' memory: the pass counts them in batches,
    // each closing a row of the same length.
    TempDir trace;
    assoctest::traceInto(trace);
    par.memSize = m2 + (m3 - m2) / 2 + 8192;
    par.memReserve = 4096;
    AprioriStat batched(0);
    AprioriSeq::seq_unified(*d.db, par, large.data(), *d.stat, batched);
    EXPECT_GE(batched.npasses, 4);
    long counted = 0;
    for (long r = 2; r < batched.npasses; ++r) {
        EXPECT_EQ(batched.len[at(r)], 3) << r;
        counted += batched.ncand[at(r)];
    }
    EXPECT_EQ(counted, cand3);
    ASSERT_NE(large[3], nullptr);
    EXPECT_EQ(large[3]->size(), 0);
    EXPECT_EQ(assoctest::readFile(trace.file("msg")).find("8012"), std::string::npos);
    std::vector<std::string> lines = assoctest::traceTexts(trace);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[4].substr(26, 4), "   3");
    EXPECT_EQ(lines[5].substr(26, 4), "   .");
    clear();
    assoctest::messagesToStderr();
}
