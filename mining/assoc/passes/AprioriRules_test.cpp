// Rules and their pruning in the drivers: the taxonomy and sub-rule interest
// measures, the automatic minimum confidence, interest levels and the
// p-value bound of rules.
#include "mining/assoc/AssocTestSupport.h"
#include "mining/assoc/constraints/Taxonomy.h"
#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/HashTreeIter.h"
#include "mining/assoc/itemsets/StringArr.h"
#include "mining/assoc/passes/Apriori.h"
#include "mining/assoc/passes/AprioriStat.h"
#include "mining/assoc/rules/XRule.h"

#include <gtest/gtest.h>

using namespace assoctest;

namespace {

using Set = std::vector<ItemNo>;

struct Data {
    explicit Data(std::vector<std::pair<Set, int>> groups) {
        std::vector<Rec> recs;
        for (auto& [items, times] : groups) {
            for (int i = 0; i < times; ++i) {
                int32_t n = static_cast<int32_t>(recs.size()) + 1;
                recs.push_back({n, n, items});
            }
        }
        writeTransactions(dir.file("d"), recs);
        db = std::make_unique<Db>(dir.file("d").c_str(), nullptr, nullptr, 0);
        stat = std::make_unique<DbStat>(*db, false, 0);
        String::dbsize = stat->ntrans;
    }
    TempDir dir;
    std::unique_ptr<Db> db;
    std::unique_ptr<DbStat> stat;
};

XString* set(HashTree& t, Set v, Count support) {
    auto* s = new XString(static_cast<int32_t>(v.size()), v.data(), support);
    t.add(s);
    return s;
}

} // namespace

TEST(Interest, TaxonomyMeasureOfItemsets) {
    // milk (1) under dairy (10) under food (20); bread (2) without a node.
    Data d({{{1, 10, 20}, 40}, {{10, 20}, 60}, {{2}, 5}});
    TempDir dir;
    writeInts(dir.file("t"), {1, 10, 10, 20});
    Taxonomy tax(dir.file("t").c_str());
    for (Count milkBread : {12, 30}) {
        HashTree T(3, 1);
        set(T, {2, 10}, 30);
        XString* mb = set(T, {1, 2}, milkBread);
        // E = 30 * 40 / 100 = 12: uninteresting between 6 and 24 at R = 2.
        long n = Apriori::interestPruneSets(T, &tax, *d.stat, 2.0, 1);
        EXPECT_EQ(n, milkBread == 12 ? 1 : 0);
        EXPECT_EQ(mb->lift < 0.0, milkBread == 12);
    }
    // Without {dairy, bread}, the itemset of dairy's parent decides, with
    // E = 30 * count(dairy) / count(food) = 30.
    HashTree T(3, 1);
    set(T, {2, 20}, 30);
    XString* mb = set(T, {1, 2}, 20);
    EXPECT_EQ(Apriori::interestPruneSets(T, &tax, *d.stat, 2.0, 1), 1);
    EXPECT_EQ(mb->lift, -4.0);
}

TEST(Interest, SubRulesDecideByConfidenceToo) {
    Data d({{{2}, 50}, {{3}, 50}});
    auto rule = [](Set head, Set body, Count support, double conf) {
        Set all = head;
        all.insert(all.end(), body.begin(), body.end());
        XString s(static_cast<int32_t>(all.size()), all.data(), support);
        return new Rule(s, head.data(), static_cast<int32_t>(head.size()), body.data(), conf);
    };
    StringArr rules(4);
    rules.add(rule({3}, {1}, 20, 0.5));
    // E = 20 * 50 / 100 = 10; 30 lies outside (5, 20), but the confidence
    // 0.6 lies inside (0.25, 1.0).
    rules.add(rule({3}, {1, 2}, 30, 0.6));
    rules.add(rule({3}, {1, 4}, 30, 0.1));
    EXPECT_EQ(Apriori::interestPruneRules(rules, *d.stat, 2.0, 1), 1);
    ASSERT_EQ(rules.last, 2);
    EXPECT_EQ(static_cast<Rule*>(rules[1])->items[2], 4);
}

TEST(FindConfidence, BisectionAndItsStops) {
    Data d({{{1}, 1000}});
    ControlPar ctl;
    auto pairs = [](int n, auto supportOf) {
        auto R = std::make_unique<HashTree>(5, 64);
        for (ItemNo i = 1; i <= n; ++i) {
            set(*R, {i}, 100);
            set(*R, {100 + i}, 100);
            set(*R, {i, 100 + i}, supportOf(i));
        }
        return R;
    };
    PatternPar par;
    par.minSupCount = 1;
    // Pair i has the confidence i / 100 both ways: 102 rules at 0.5.
    auto R = pairs(100, [](ItemNo i) { return static_cast<Count>(i); });
    Apriori::find_confidence(par, ctl, *d.stat, *d.db, R.get());
    EXPECT_EQ(par.minConf, 0.5);
    // 400 rules at every confidence: the search ends near 1.
    auto full = pairs(200, [](ItemNo) { return Count(100); });
    Apriori::find_confidence(par, ctl, *d.stat, *d.db, full.get());
    EXPECT_GT(par.minConf, 0.999);
    EXPECT_LE(par.minConf, 1.0);
    // 20 rules at every confidence: it ends, keeping the highest of the
    // equally near confidences.
    auto few = pairs(10, [](ItemNo) { return Count(50); });
    Apriori::find_confidence(par, ctl, *d.stat, *d.db, few.get());
    EXPECT_EQ(par.minConf, 0.5);
}

TEST(ComputeRules, InterestLevelsAndThePvalueBound) {
    Data d({{{1, 2}, 10}, {{1}, 40}, {{2}, 40}, {{3}, 10}});
    TempDir trace;
    traceInto(trace);
    PatternPar par;
    par.minSupCount = 5;
    par.minConf = 0.1;
    ControlPar ctl;
    ctl.interests = {1.5, 2.0};
    ctl.nInterests = 2;
    d.stat->calc_nlarge(5);
    AprioriStat astat(0);
    HashTree* R = nullptr;
    long count = 0;
    std::unique_ptr<StringArr> rules(
        Apriori::compute_rules(*d.db, par, ctl, d.stat.get(), &astat, nullptr, &R, count));
    std::unique_ptr<HashTree> keep(R);
    std::vector<std::string> lines = traceTexts(trace);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Interest Level[0] = 1.500000"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Interest Level[1] = 2.000000"), lines.end());
    // Both levels add their rules to one array.
    EXPECT_EQ(rules->last, 4);

    // {1} => {2} and back: conf 0.2, head support 0.5: pval -30; the
    // itemset's is -15. A bound of -20 keeps the itemset and deletes the
    // rules; one of -40 keeps both.
    for (double bound : {-40.0, -20.0}) {
        ControlPar c2;
        c2.maxPValue = bound;
        HashTree* R2 = nullptr;
        AprioriStat a2(0);
        std::unique_ptr<StringArr> r2(
            Apriori::compute_rules(*d.db, par, c2, d.stat.get(), &a2, nullptr, &R2, count));
        delete R2;
        for (int32_t i = 0; i < r2->last; ++i) {
            EXPECT_GE((*r2)[i]->get_pval(), bound);
        }
        EXPECT_EQ(r2->last, bound == -40.0 ? 2 : 0);
    }
    messagesToStderr();
}
