// The passes of large-itemset mining: the second pass and its variants, the
// consolidation of negative itemsets, the pass loop's limits and memory
// batches, item-constraint marks and extra passes, rule generation and the
// interest measures.
#include "mining/assoc/AssocTestSupport.h"
#include "mining/assoc/constraints/ItemConstraints.h"
#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/itemsets/BitMap.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/HashTreeIter.h"
#include "mining/assoc/itemsets/StringArr.h"
#include "mining/assoc/passes/Apriori.h"
#include "mining/assoc/passes/AprioriStat.h"
#include "mining/assoc/passes/WorkingMem.h"
#include "mining/assoc/rules/RuleGenerator.h"
#include "mining/assoc/rules/XRule.h"

#include <gtest/gtest.h>
#include <map>

using namespace assoctest;

namespace {

using Set = std::vector<ItemNo>;

// A binary database of the transactions (customer i + 1 unless given) and
// its statistics.
struct Data {
    // Writes the transactions to a file, opens it as a database and takes its statistics,
    // numbering transactions from 1. cust needs one entry per transaction when it is given.
    explicit Data(std::vector<Set> trans, std::vector<int32_t> cust = {}, bool byCust = false,
                  int32_t hash = 0) {
        std::vector<Rec> recs;
        for (std::size_t i = 0; i < trans.size(); ++i) {
            recs.push_back({cust.empty() ? static_cast<int32_t>(i + 1) : cust[i],
                            static_cast<int32_t>(i + 1), trans[i]});
        }
        writeTransactions(dir.file("d"), recs);
        db = std::make_unique<Db>(dir.file("d").c_str(), nullptr, nullptr, 0);
        stat = std::make_unique<DbStat>(*db, byCust, hash);
        // dbsize is shared by all itemsets, so the Data built last decides it: the number of
        // customers when support counts customers, otherwise of transactions.
        String::dbsize = byCust ? stat->ncust : stat->ntrans;
    }
    // Declared first and so destroyed last, after the database and statistics that were built from
    // its file.
    TempDir dir;
    std::unique_ptr<Db> db;
    std::unique_ptr<DbStat> stat;
};

// Keys are the items in stored order. An itemset held twice in the tree would fold into one entry,
// so a test for duplicates has to look at the tree's size as well.
std::map<Set, Count> contents(const HashTree& t) {
    std::map<Set, Count> out;
    HashTreeIter it(t);
    while (String* s = it()) {
        out[Set(s->items.get(), s->items.get() + s->count)] = s->support;
    }
    return out;
}

PatternPar params(Count minsup) {
    PatternPar par;
    par.minSupCount = minsup;
    par.memSize = 64 << 20;
    return par;
}

// Runs the second pass with freeBytes left for its counters, whatever is already in use. The
// caller owns the returned tree.
std::unique_ptr<HashTree> secondPass(Data& d, PatternPar& par, AprioriStat& astat,
                                     int64_t freeBytes = 1 << 24, HashTree* neg = nullptr) {
    // The pass builds its pairs from the large items, so these must be determined for the current
    // minimum support first.
    d.stat->calc_nlarge(par.minSupCount);
    // The pass makes its result tree before the first batch.
    int64_t before = WorkingMem::memInUse();
    int64_t treeBytes = 0;
    {
        // Lives only in this block: it measures what an empty tree costs and is released before
        // the limit is computed, so the tree is not charged to freeBytes.
        HashTree probe(1, 1);
        treeBytes = WorkingMem::memInUse() - before;
    }
    WorkingMem mem(WorkingMem::memInUse() + freeBytes + treeBytes);
    return std::unique_ptr<HashTree>(
        Apriori::mk_second_pass(*d.db, *d.stat, astat, par, &mem, neg, nullptr, nullptr));
}

// Every pair of 1..n twice: the pairs are large at 2, no triple occurs.
std::vector<Set> allPairs(ItemNo n) {
    // Gives n(n - 1) transactions: for 14 items 91 pairs and 182 transactions. Because all pairs
    // are large, every triple becomes a candidate although its count stays 0.
    std::vector<Set> t;
    for (ItemNo a = 1; a <= n; ++a) {
        for (ItemNo b = a + 1; b <= n; ++b) {
            t.push_back({a, b});
            t.push_back({a, b});
        }
    }
    return t;
}

} // namespace

TEST(SecondPass, TriangularRowsInOneOrSeveralScans) {
    Data d({{1, 2}, {1, 3}, {2, 3}, {1, 2, 3}});
    PatternPar par = params(3);
    AprioriStat one(0);
    // Each item occurs three times and is large, but each pair only twice, so the three candidates
    // add 2 + 2 + 2 = 6 to the candidate support and none is kept.
    EXPECT_TRUE(contents(*secondPass(d, par, one)).empty());
    EXPECT_EQ(one.ncand[0], 3);
    EXPECT_EQ(one.cand_sup[0], 6);
    EXPECT_EQ(one.npasses, 0);

    // Room for one row a batch: N - 1 = 3 scans, the last over a row
    // without pairs; every batch after the first opens a row of length 2.
    AprioriStat rows(0);
    secondPass(d, par, rows, 12);
    EXPECT_EQ(rows.npasses, 2);
    // Item 1 opens the pairs {1, 2} and {1, 3}, item 2 only {2, 3} and item 3 none. With two
    // occurrences each, the first two scans count 4 and 2.
    EXPECT_EQ((std::vector<long>{rows.ncand[0], rows.ncand[1], rows.ncand[2]}),
              (std::vector<long>{2, 1, 0}));
    EXPECT_EQ((std::vector<long>{rows.cand_sup[0], rows.cand_sup[1]}), (std::vector<long>{4, 2}));
    EXPECT_EQ(rows.len[1], 2);
    EXPECT_EQ(rows.len[2], 2);

    PatternPar low = params(2);
    AprioriStat found(0);
    EXPECT_EQ(contents(*secondPass(d, low, found)),
              (std::map<Set, Count>{{{1, 2}, 2}, {{1, 3}, 2}, {{2, 3}, 2}}));
}

TEST(SecondPassDeath, NoRowFits) {
    Data d({{1, 2}, {1, 3}, {2, 3}});
    PatternPar par = params(1);
    AprioriStat astat(0);
    // One byte less than the 12 that hold a row in the test above: the process ends with message
    // 8010 instead of returning a tree.
    EXPECT_EXIT(secondPass(d, par, astat, 11), testing::ExitedWithCode(255), "8010");
}

TEST(SecondPass, CustomersCountOnceAndSelectionsShapeThePairs) {
    // Customer 7 buys the pair twice and customer 8 once, so three transactions give a support of
    // 2. The grouping in Data and custSupport in the parameters have to agree.
    Data byCust({{1, 2}, {1, 2}, {1, 2}}, {7, 7, 8}, true);
    PatternPar par = params(2);
    par.custSupport = 1;
    AprioriStat astat(0);
    EXPECT_EQ(contents(*secondPass(byCust, par, astat)), (std::map<Set, Count>{{{1, 2}, 2}}));

    Data d({{1, 2, 3}, {1, 2, 3}});
    PatternPar excl = params(2);
    // In mode 2 the marked items are left out: without item 2 only {1, 3} remains. Mode 1 below
    // instead keeps the pairs with at least one marked item.
    excl.constraintMode = 2;
    excl.itemSelection = std::make_shared<BitMap>(8);
    excl.itemSelection->set(2);
    AprioriStat a2(0);
    EXPECT_EQ(contents(*secondPass(d, excl, a2)), (std::map<Set, Count>{{{1, 3}, 2}}));

    // Item 3 selected: the pairs with 3, also {1, 3} where 1 comes first.
    PatternPar sel = params(2);
    sel.constraintMode = 1;
    sel.itemSelection = std::make_shared<BitMap>(8);
    sel.itemSelection->set(3);
    AprioriStat a3(0);
    // This test calls the pass directly, without the secondPass helper, and therefore has to
    // determine the large items itself.
    d.stat->calc_nlarge(2);
    WorkingMem mem(WorkingMem::memInUse() + (1 << 20));
    std::unique_ptr<HashTree> t(
        Apriori::mk_second_pass_item_constraint(*d.db, *d.stat, a3, sel, &mem, nullptr, nullptr));
    EXPECT_EQ(contents(*t), (std::map<Set, Count>{{{1, 3}, 2}, {{2, 3}, 2}}));
    EXPECT_EQ(a3.ncand[0], 2);
}

TEST(SecondPass, ASingleHashBucketAdmitsEveryPair) {
    // With one bucket all pairs share a count of 2 + 1 + 1 = 4, which reaches the minimum of 2, so
    // the filter rejects nothing. The exact counts then leave only {1, 2}.
    Data d({{1, 2, 3}, {1, 2}, {3}}, {}, false, 1);
    PatternPar par = params(2);
    par.hashFilter = 1;
    d.stat->calc_nlarge(2);
    AprioriStat astat(0);
    WorkingMem mem(WorkingMem::memInUse() + (1 << 20));
    std::unique_ptr<HashTree> t(
        Apriori::hashfilter_second_pass(*d.db, *d.stat, astat, par, &mem, nullptr));
    EXPECT_EQ(contents(*t), (std::map<Set, Count>{{{1, 2}, 2}}));
    EXPECT_EQ(astat.cand_sup[0], 2 + 1 + 1);
}

TEST(Consolidate, NegativeItemsetsByTheLargestEstimate) {
    // The estimate for {1, 2} is 400 * 300 / 1000 = 120 and the count is 40, a gap of 80. A
    // minimum of 80 just admits the itemset as negative, 81 does not; as 40 is below both, it
    // never becomes large.
    for (Count minsup : {80, 81}) {
        Data d(std::vector<Set>{Set{1}});
        // Must come after d, whose constructor sets the size to its single transaction.
        String::dbsize = 1000;
        std::vector<HashTree*> large(4, nullptr);
        std::vector<HashTree*> neg(4, nullptr);
        for (int k = 1; k < 3; ++k) {
            large[static_cast<std::size_t>(k)] = new HashTree(3, 1);
            neg[static_cast<std::size_t>(k)] = new HashTree(3, 1);
        }
        large[1]->add(new XString(1, Set{1}.data(), 400));
        large[1]->add(new XString(1, Set{2}.data(), 300));
        HashTree cand(3, 1);
        cand.add(new String(2, Set{1, 2}.data(), 40));
        AprioriStat astat(0);
        Apriori::consolidate(cand, large.data(), neg.data(), astat, minsup);
        EXPECT_EQ(neg[2]->size(), minsup == 80 ? 1 : 0) << minsup;
        EXPECT_EQ(astat.nneg[0], minsup == 80 ? 1 : 0);
        EXPECT_EQ(large[2]->size(), 0);
        for (auto* t : large) {
            delete t;
        }
        for (auto* t : neg) {
            delete t;
        }
    }
}

TEST(PassLoop, PassLimitsAndMemoryBatches) {
    Data d(allPairs(14));
    ControlPar ctl;
    for (int32_t passes : {1, 2}) {
        PatternPar par = params(2);
        par.maxPasses = passes;
        AprioriStat astat(0);
        long count = 0;
        std::unique_ptr<HashTree> R(
            Apriori::compute_lits(*d.db, par, ctl, d.stat.get(), &astat, nullptr, count));
        // One pass leaves the 14 single items, two passes add the 91 pairs.
        EXPECT_EQ(R->size(), passes == 1 ? 14 : 14 + 91);
    }
    // Without a limit on memory the third pass counts all 364 triples at
    // once; with about half their memory it counts them in batches of the
    // same length.
    PatternPar par = params(2);
    par.mergeLimit = 0;
    par.maxPasses = 3;
    std::vector<HashTree*> large(20, nullptr);
    AprioriStat full(0);
    apriori_lit(*d.db, par, large.data(), *d.stat, full, nullptr);
    // 14 * 13 * 12 / 6 = 364: with every pair large, no triple can be pruned.
    EXPECT_EQ(full.ncand[2], 364);
    long m2 = full.memory[1];
    long m3 = full.memory[2];
    // The next run fills the same array, so the slots go back to null after their trees are
    // deleted.
    for (auto*& t : large) {
        delete t;
        t = nullptr;
    }
    TempDir trace;
    traceInto(trace);
    // The measured memory of passes 2 and 3 sets the limit, so the test follows the real size of
    // the trees. Half of the growth is too little for all the triples at once but enough for
    // batches.
    par.memSize = m2 + (m3 - m2) / 2 + 8192;
    par.memReserve = 4096;
    AprioriStat batched(0);
    apriori_lit(*d.db, par, large.data(), *d.stat, batched, nullptr);
    // Two passes for lengths 1 and 2 and at least two batches for length 3.
    EXPECT_GE(batched.npasses, 4);
    long counted = 0;
    // Rows 0 and 1 belong to the first two passes; the batches start at row 2. Together they must
    // count each triple exactly once.
    for (long r = 2; r < batched.npasses; ++r) {
        EXPECT_EQ(batched.len[static_cast<std::size_t>(r)], 3) << r;
        counted += batched.ncand[static_cast<std::size_t>(r)];
    }
    EXPECT_EQ(counted, 364);
    EXPECT_EQ(readFile(trace.file("msg")).find("8012"), std::string::npos);
    std::vector<std::string> lines = traceTexts(trace);
    ASSERT_GE(lines.size(), 6u);
    // The continued batches repeat the length: " ." in the length column.
    EXPECT_EQ(lines[4].substr(26, 4), "   3");
    EXPECT_EQ(lines[5].substr(26, 4), "   .");
    for (auto*& t : large) {
        delete t;
        t = nullptr;
    }

    // No room for the third pass at all: warning 8012 names pass 2, and the
    // lengths up to 2 remain.
    par.memSize = m2 + 1000;
    par.memReserve = 102400;
    AprioriStat out(0);
    apriori_lit(*d.db, par, large.data(), *d.stat, out, nullptr);
    EXPECT_NE(readFile(trace.file("msg")).find("8012"), std::string::npos);
    EXPECT_EQ(large[2]->size(), 91);
    EXPECT_EQ(large[3], nullptr);
    for (auto*& t : large) {
        delete t;
        t = nullptr;
    }
    // The message file lies in trace, which ends with this test, so messages are sent elsewhere
    // before that.
    messagesToStderr();
}

TEST(PassLoop, UnselectedItemsAreMarkedAndBodiesCountedInAnExtraPass) {
    Data d({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {2, 3}});
    PatternPar par = params(2);
    par.constraintMode = 1;
    par.minConf = 0.5;
    par.itemSelection = std::make_shared<BitMap>(8);
    // Only item 1 is selected. Items 2 and 3 still have to be counted, because they can stand in
    // the body of a rule for an itemset that holds item 1.
    par.itemSelection->set(1);
    ControlPar ctl;
    AprioriStat astat(0);
    long count = 0;
    std::unique_ptr<HashTree> R(
        Apriori::compute_lits(*d.db, par, ctl, d.stat.get(), &astat, nullptr, count));
    std::map<Set, double> lifts;
    HashTreeIter it(*R);
    while (String* s = it()) {
        lifts[Set(s->items.get(), s->items.get() + s->count)] = s->get_lift();
    }
    EXPECT_EQ(lifts[Set{2}], -1.0);
    EXPECT_EQ(lifts[Set{3}], -1.0);
    EXPECT_GE(lifts[Set{1}], 0.0);
    // {2, 3} holds no selected item: it is the body counted for {1, 2, 3}.
    EXPECT_EQ(lifts[(Set{2, 3})], -3.0);
    // {2, 3} occurs in all four transactions and {1, 2, 3} in three, so the body's support cannot
    // be taken from the larger itemset.
    EXPECT_EQ(contents(*R)[(Set{2, 3})], 4);
    // Counts {1}, {1, 2}, {1, 3} and {1, 2, 3}; the marked {2}, {3} and {2, 3} are in the tree but
    // not in this number.
    EXPECT_EQ(count, 4);
}

TEST(ConditionCheck, StopsAtTheFirstEmptyLength) {
    std::vector<HashTree*> T(6, nullptr);
    T[1] = new HashTree(3, 1);
    // Left empty on purpose: the check goes up through the lengths and ends here, so T[3] keeps
    // its itemset untested while {1} in T[1] fails the condition and is removed.
    T[2] = new HashTree(3, 1);
    T[3] = new HashTree(3, 1);
    T[1]->add(new String(1, Set{1}.data(), 1));
    T[3]->add(new String(1, Set{7}.data(), 1));
    Condition c;
    c.conj.push_back(std::make_unique<Conjunct>());
    c.conj[0]->terms.push_back(std::make_unique<Term>(0, 0, 5));
    check_condition(T.data(), 5, &c, nullptr);
    EXPECT_EQ(T[1]->size(), 0);
    EXPECT_EQ(T[3]->size(), 1);
    for (auto* t : T) {
        delete t;
    }
}

namespace {

// Stores XString objects, not plain String, because rule generation works with the lift; the cast
// to XString in the marking loop below relies on this.
std::unique_ptr<HashTree> itemsets(std::vector<std::pair<Set, Count>> sets) {
    auto t = std::make_unique<HashTree>(3, 1);
    for (auto& [v, c] : sets) {
        t->add(new XString(static_cast<int32_t>(v.size()), v.data(), c));
    }
    return t;
}

// A rule keeps its head in the first headCount items and its body after them. Items {2, 1} with a
// headCount of 1 therefore read "1 => 2".
std::vector<std::string> ruleTexts(StringArr& rules) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < rules.last; ++i) {
        auto* r = static_cast<Rule*>(rules[i]);
        std::string s;
        for (int32_t k = r->headCount; k < r->count; ++k) {
            s += std::to_string(r->items[static_cast<std::size_t>(k)]) + " ";
        }
        s += "=>";
        for (int32_t k = 0; k < r->headCount; ++k) {
            s += " " + std::to_string(r->items[static_cast<std::size_t>(k)]);
        }
        out.push_back(s);
    }
    return out;
}

} // namespace

TEST(RuleGenerator, SingleAndGrowingHeads) {
    Data d(std::vector<Set>{Set{1}});
    PatternPar par = params(1);
    par.minConf = 0.5;
    ControlPar ctl;
    // a = 1 (50), b = 2 (100): only a => b reaches 0.5; a confidence of
    // exactly the minimum counts.
    auto R = itemsets({{{1}, 50}, {{2}, 100}, {{1, 2}, 40}});
    StringArr rules(4);
    RuleGenerator::get_rules(par, ctl, *R, *d.stat, nullptr, nullptr, rules);
    EXPECT_EQ(ruleTexts(rules), (std::vector<std::string>{"1 => 2"}));
    StringArr exact(4);
    par.minConf = 0.8;
    RuleGenerator::get_rules(par, ctl, *R, *d.stat, nullptr, nullptr, exact);
    EXPECT_EQ(ruleTexts(exact), (std::vector<std::string>{"1 => 2"}));

    // Marked itemsets make no rules but give body supports; heads grow in
    // increasing item order, each once.
    auto M = itemsets({{{1}, 10},
                       {{2}, 10},
                       {{3}, 10},
                       {{1, 2}, 10},
                       {{1, 3}, 10},
                       {{2, 3}, 10},
                       {{1, 2, 3}, 10}});
    HashTreeIter it(*M);
    while (String* s = it()) {
        if (s->count == 2) {
            // Marks the pairs, so that just {1, 2, 3} makes rules. All supports are 10, every
            // confidence is 1, and its 2^3 - 2 = 6 splits into body and head all appear.
            static_cast<XString*>(s)->lift = -3.0;
        }
    }
    par.minConf = 0.5;
    // Allows heads of more than one item, as in 1 => 2 3.
    ctl.multi = 1;
    StringArr multi(4);
    RuleGenerator::get_rules(par, ctl, *M, *d.stat, nullptr, nullptr, multi);
    std::vector<std::string> texts = ruleTexts(multi);
    // Sorted so that the order of generation does not matter to the comparison.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"1 2 => 3", "1 3 => 2", "1 => 2 3", "2 3 => 1",
                                               "2 => 1 3", "3 => 1 2"}));
}

TEST(RuleGenerator, TwoPartRulesOfNegativeMode) {
    // Ten transactions, the divisor of the estimate below. The supports come from the itemsets in
    // R, which need not match this data.
    Data d({{1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}});
    PatternPar par = params(2);
    par.neg = 1;
    par.minConf = 0.9;
    ControlPar ctl;
    // E = 6 * 5 / 10 = 3, D = |3 - 1| = 2 >= 2: both directions.
    auto R = itemsets({{{1}, 6}, {{2}, 5}, {{1, 2}, 1}});
    StringArr rules(4);
    RuleGenerator::get_rules(par, ctl, *R, *d.stat, nullptr, nullptr, rules);
    EXPECT_EQ(ruleTexts(rules), (std::vector<std::string>{"2 => 1", "1 => 2"}));
    // The confidence 0.2 lies far below minConf = 0.9 and the rule is still made: the deviation
    // from the estimate decides here.
    EXPECT_DOUBLE_EQ(static_cast<Rule*>(rules[0])->conf, 1.0 / 5.0);
    // The deviation of 2 no longer reaches the minimum, so neither direction is made.
    par.minSupCount = 3;
    StringArr none(4);
    RuleGenerator::get_rules(par, ctl, *R, *d.stat, nullptr, nullptr, none);
    EXPECT_EQ(none.last, 0);
}

TEST(Interest, OpenBandOfTheInterestFactor) {
    Data d(std::vector<Set>{Set{1}});
    XString in(2, Set{1, 2}.data(), 1);
    // Lies inside the band from 1 / 1.1 = 0.909 to 1.1, so the itemset is pruned, which also
    // overwrites its lift with the mark -4. The bound 1.1 itself is outside and survives.
    in.lift = 1.05;
    EXPECT_EQ(Apriori::interestPruneSet(&in, *d.stat, 1.1), 1);
    EXPECT_EQ(in.lift, -4.0);
    XString edge(2, Set{1, 2}.data(), 1);
    edge.lift = 1.1;
    EXPECT_EQ(Apriori::interestPruneSet(&edge, *d.stat, 1.1), 0);
    XString negative(2, Set{1, 2}.data(), 1);
    // A negative lift is a mark, not a measure: -2 is below the limit of 1.5 and yet does not
    // prune the itemset.
    negative.lift = -2.0;
    negative.pval = -50.0;
    EXPECT_EQ(Apriori::liftPruneSet(&negative, 1.5), 0);
    EXPECT_EQ(Apriori::pvaluePruneSet(&negative, 5.0), 0);
    XString single(1, Set{1}.data(), 1);
    single.lift = 1.0;
    EXPECT_EQ(Apriori::pvaluePruneSet(&single, 5.0), 0);
}

TEST(PassLoop, SelectionBatchesFindEachCandidateOnce) {
    // Items 1 and 2 selected; every pair of 1..14 and every triple {1, 2, x}
    // twice: 144 candidates of length 3, the 12 triples large. The joins of
    // a selection meet a candidate more than once, also across batches.
    std::vector<Set> trans = allPairs(14);
    for (ItemNo x = 3; x <= 14; ++x) {
        trans.push_back({1, 2, x});
        trans.push_back({1, 2, x});
    }
    Data d(trans);
    // A memSize of 0 keeps the default of params, which is ample for a single batch. Returns the
    // large triples along with the size of their tree.
    auto run = [&d](int64_t memSize, AprioriStat& astat) {
        PatternPar par = params(2);
        par.constraintMode = 1;
        par.itemSelection = std::make_shared<BitMap>(16);
        par.itemSelection->set(1);
        par.itemSelection->set(2);
        par.mergeLimit = 0;
        par.maxPasses = 3;
        par.memReserve = 4096;
        if (memSize > 0) {
            par.memSize = memSize;
        }
        std::vector<HashTree*> large(20, nullptr);
        apriori_lit(*d.db, par, large.data(), *d.stat, astat, nullptr);
        std::map<Set, Count> three = large[3] ? contents(*large[3]) : std::map<Set, Count>{};
        // The tree's own size, as the map above would hide an itemset stored twice; -1 stands for
        // no tree at all.
        long stored = large[3] ? large[3]->size() : -1;
        for (auto* t : large) {
            delete t;
        }
        return std::make_pair(three, stored);
    };
    AprioriStat full(0);
    auto [all, n] = run(0, full);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(all.size(), 12u);
    // 12 triples {1, 2, x}, and for each of items 1 and 2 the 12 * 11 / 2 = 66 pairs of the other
    // items: 12 + 132 = 144.
    EXPECT_EQ(full.ncand[2], 144);
    long m2 = full.memory[1];
    long m3 = full.memory[2];
    AprioriStat batched(0);
    // About a fortieth of the candidates' memory, so the third pass splits into many small
    // batches.
    auto [some, stored] = run(m2 + (m3 - m2) / 40 + 8192, batched);
    EXPECT_GT(batched.npasses, 3);
    long counted = 0;
    for (long r = 2; r < batched.npasses; ++r) {
        counted += batched.ncand[static_cast<std::size_t>(r)];
    }
    // Batches smaller than the suffix join's output: the later joins meet
    // candidates of earlier batches again, and they are counted again.
    EXPECT_GT(counted, 144);
    EXPECT_EQ(some, all);
    // A triple found large in several batches must still be stored only once.
    EXPECT_EQ(stored, 12);
}
