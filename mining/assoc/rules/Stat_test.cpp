// Statistical measures: the normal tail, critical values, Wilson intervals,
// the chi-square rule kind and the statistics of itemsets and rules.
#include "mining/assoc/AssocTestSupport.h"
#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/StringArr.h"
#include "mining/assoc/rules/Stat.h"
#include "mining/assoc/rules/StatisticAttribs.h"
#include "mining/assoc/rules/XRule.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

using namespace assoctest;

// Checks the statistics against known values and against hand-built transaction counts. RuleData
// writes a small database, loads it and fills a tree with matching supports; its measure method
// then sends one rule through rules_pv_lift_ci. chi2 computes the test value by a separate
// formula, so the expected rule kinds do not lean on the code under test.
TEST(Stat, NormalTailAndCriticalValues) {
    EXPECT_NEAR(Stat::NormalTail(0.0), 0.5000196, 1e-7);
    EXPECT_EQ(Stat::NormalTail(1.0), 0.1587);
    EXPECT_EQ(Stat::NormalTail(3.0), 0.0013);
    // Above the last table bound the result is a tiny negative number, which keeps the bisection
    // bracketed even for very small targets.
    EXPECT_LT(Stat::NormalTail(4.0), 0.0);
    EXPECT_NEAR(Stat::criticalValue(0.95), 1.96082145, 1e-6);
    EXPECT_NEAR(Stat::criticalValue(0.9), 1.64688602, 1e-6);
    EXPECT_NEAR(Stat::criticalValue(0.99), 2.57845372, 1e-6);
    // Level 1 asks for a tail of 0, so the search runs up to the end of its range.
    EXPECT_GT(Stat::criticalValue(1.0), 99.0);
}

TEST(Stat, WilsonInterval) {
    double lo = -1.0;
    double hi = -1.0;
    Stat::wilson(0.1, 1000, 0.95, lo, hi);
    EXPECT_NEAR(lo, 0.0829026, 1e-7);
    EXPECT_NEAR(hi, 0.1201615, 1e-7);
    Stat::wilson(0.1, 1000, 0.0, lo, hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 0.0);
    // The threshold itself does not yet count as correlated.
    EXPECT_EQ(Stat::correlated(6.63), 0);
    EXPECT_EQ(Stat::correlated(6.631), 1);
}

namespace {

// 100 transactions over items 1 (head) and 2, 3 (body): the counts give
// sAB, sB and sH of the rule {2} => {1}, and the counts of 3 make {2, 3}
// => {1} possible.
struct RuleData {
    explicit RuleData(int both, int body, int head, int n = 100) {
        std::vector<Rec> recs;
        for (int i = 0; i < n; ++i) {
            std::vector<int32_t> items;
            // Item 1 goes into the first both rows, then into head - both rows behind the body
            // rows. For 30, 40, 50 these are rows 0 to 29 and 40 to 59, while item 2 fills rows 0
            // to 39. n must be at least body + head - both.
            bool h = i < both || (i >= body && i < body + head - both);
            bool b = i < body;
            if (h) {
                items.push_back(1);
            }
            if (b) {
                items.push_back(2);
            }
            items.push_back(3);
            recs.push_back({i + 1, i + 1, items});
        }
        writeTransactions(dir.file("d"), recs);
        db = std::make_unique<Db>(dir.file("d").c_str(), nullptr, nullptr, 0);
        stat = std::make_unique<DbStat>(*db, false, 0);
        String::dbsize = n;
        large = std::make_unique<HashTree>(5, 1);
        add({1}, head);
        add({2}, body);
        add({3}, n);
        // The supports are entered by hand and must agree with the rows written above; item 3 is
        // in every row, so adding it to a set changes no support.
        add({1, 2}, both);
        add({1, 3}, head);
        add({2, 3}, body);
        add({1, 2, 3}, both);
    }
    void add(std::vector<ItemNo> v, Count support) {
        large->add(new XString(static_cast<int32_t>(v.size()), v.data(), support));
    }
    XRule* measure(std::vector<ItemNo> body, Count minsup, double c = 0.0) {
        std::vector<ItemNo> all{1};
        all.insert(all.end(), body.begin(), body.end());
        XString s(static_cast<int32_t>(all.size()), all.data(), 0);
        // The body, alone and together with item 1, must be among the sets added in the
        // constructor, because the lookup result is used directly.
        s.support = large->get_str(&s)->support;
        XString bs(static_cast<int32_t>(body.size()), body.data(), 0);
        double conf =
            static_cast<double>(s.support) / static_cast<double>(large->get_str(&bs)->support);
        auto* rules = new StringArr(4);
        rules->add(new Rule(s, 1, conf));
        rules = StatisticAttribs::rules_pv_lift_ci(rules, large.get(), *stat, minsup, c);
        // The call has consumed the input array, and result now owns the new one. The returned
        // rule therefore lives only until the next measure call on the same object.
        result.reset(rules);
        return static_cast<XRule*>((*rules)[0]);
    }
    // Declared first, the directory is destroyed last, after the objects built from its file.
    TempDir dir;
    std::unique_ptr<Db> db;
    std::unique_ptr<DbStat> stat;
    std::unique_ptr<HashTree> large;
    std::unique_ptr<StringArr> result;
};

// The 2x2 chi-square of independent counts.
double chi2(double a, double b, double c, double d) {
    double n = a + b + c + d;
    // The arguments are the four cells: both, body only, head only, neither. For 30, 10, 20, 40
    // the difference of products is 1000 and the result about 16.67.
    double num = n * (a * d - b * c) * (a * d - b * c);
    return num / ((a + b) * (c + d) * (a + c) * (b + d));
}

} // namespace

TEST(StatisticAttribs, RuleMeasuresKindsAndChiSquare) {
    // {2} => {1}: sAB 30, sB 40, sH 50 of 100.
    RuleData d(30, 40, 50);
    XRule* r = d.measure({2}, 20, 0.95);
    // The confidence is 30/40 = 0.75, and the head alone occurs in 0.5 of the transactions.
    EXPECT_NEAR(r->lift, 0.75 / 0.5, 1e-12);
    EXPECT_NEAR(r->pval, (0.75 - 0.5) * 100.0, 1e-12);
    double chi = chi2(30, 10, 20, 40);
    EXPECT_GT(chi, 6.63);
    EXPECT_EQ(r->kind, 0);
    double lo = 0.0;
    double hi = 0.0;
    Stat::wilson(0.3, 100, 0.95, lo, hi);
    EXPECT_DOUBLE_EQ(r->ruleSupLow, lo);
    EXPECT_DOUBLE_EQ(r->ruleSupHigh, hi);
    Stat::wilson(0.75, 100, 0.95, lo, hi);
    EXPECT_DOUBLE_EQ(r->confLow, lo);
    EXPECT_DOUBLE_EQ(r->confHigh, hi);

    // Support 30 is below the minimum of 31, which decides the kind before confidence matters.
    EXPECT_EQ(d.measure({2}, 31)->kind, 2);
    // conf = h: kind 1 whatever the test says.
    RuleData eq(20, 40, 50);
    // Confidence 20/40 equals the head's share 50/100.
    EXPECT_EQ(eq.measure({2}, 10)->kind, 1);
    // conf < h with a significant chi-square: kind 2; without: 1.
    RuleData low(5, 40, 50);
    EXPECT_GT(chi2(5, 35, 45, 15), 6.63);
    // The confidence 5/40 lies far below 0.5, and chi-square is 37.5.
    EXPECT_EQ(low.measure({2}, 1)->kind, 2);
    RuleData weak(18, 40, 50);
    EXPECT_LT(chi2(18, 22, 32, 28), 6.63);
    // Here 18/40 = 0.45 is only just below 0.5, and chi-square is about 0.67.
    EXPECT_EQ(weak.measure({2}, 1)->kind, 1);
}

TEST(StatisticAttribs, TwoItemBodiesTakeTheSmallestChiSquare) {
    // Item 3 is in every transaction. {2} => {1} alone is significant; in
    // {2, 3} => {1} the item 3 adds nothing within the transactions of {2}
    // (chi-square 0), and the smallest value decides: no correlation.
    RuleData d(30, 40, 50);
    EXPECT_EQ(d.measure({2}, 1)->kind, 0);
    // Leaving out item 2 compares within all 100 transactions and gives 16.67 again; leaving out
    // item 3 compares within the 40 of {2}, where observed and expected counts agree.
    XRule* r = d.measure({2, 3}, 1);
    EXPECT_EQ(r->kind, 1);
    EXPECT_NEAR(r->lift, 1.5, 1e-12);
}

TEST(StatisticAttribs, IntervalColumnsOfAnItemset) {
    RuleData d(30, 40, 50);
    // This replaces the 100 set by RuleData, so that 100 occurrences print as a tenth of the
    // database.
    String::dbsize = 1000;
    String::startDelimiter = "[";
    String::endDelimiter = "]";
    XString s(1, std::vector<ItemNo>{1}.data(), 100);
    StatisticAttribs::setPvalLiftConf(&s, *d.stat, 1000, 0.95);
    std::ostringstream out;
    std::ostream* saved = output_stream;
    output_stream = &out;
    s.display(nullptr, 1);
    output_stream = saved;
    // These are the limits from the Wilson test for p = 0.1 and n = 1000, shown in percent.
    EXPECT_NE(out.str().find("[ 8.2903, 12.0161]"), std::string::npos) << out.str();
}

TEST(StatisticAttribs, ItemsetMeasuresAndEmptyRuleArrays) {
    RuleData d(30, 40, 50);
    XString s(2, std::vector<ItemNo>{1, 2}.data(), 30);
    StatisticAttribs::setPvalLiftConf(&s, *d.stat, 100, 0.95);
    // The expected share under independence is 0.5 times 0.4, that is 0.2.
    EXPECT_NEAR(s.lift, 0.3 / (0.5 * 0.4), 1e-12);
    EXPECT_NEAR(s.pval, (0.3 - 0.2) * 100.0, 1e-12);
    EXPECT_GT(s.supHigh, s.supLow);
    auto* empty = new StringArr(4);
    // An empty array comes back as the same object, so the test still has to delete it.
    EXPECT_EQ(StatisticAttribs::rules_pv_lift_ci(empty, d.large.get(), *d.stat, 1, 0.95), empty);
    delete empty;
}
