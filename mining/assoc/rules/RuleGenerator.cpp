// Rule generation and the rules section of the result file.
#include "mining/assoc/rules/RuleGenerator.h"

#include "mining/assoc/constraints/Condition.h"
#include "mining/assoc/constraints/FlatTax.h"
#include "mining/assoc/constraints/Taxonomy.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/HashTreeIter.h"
#include "mining/assoc/itemsets/StringArr.h"
#include "mining/assoc/itemsets/StringArrIter.h"
#include "mining/assoc/rules/GroupTable.h"
#include "mining/assoc/rules/XRule.h"

#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

namespace {

// Turns the large itemsets into rules and prints them. get_rules hands over to compute_rules,
// which collects the source itemsets and passes them to one of the process overloads: two-part
// splits for neg, otherwise single-item heads followed by head growth when multi is set. Every
// overload looks its parts up in R for their supports and appends new rules to the shared array.
// show_rules works on a finished array.
std::size_t at(long i) {
    return static_cast<std::size_t>(i);
}

long ruleOrder(String* a, String* b) {
    return rule_cmp(static_cast<XRule*>(a), static_cast<XRule*>(b));
}

} // namespace

void RuleGenerator::get_rules(PatternPar& par, ControlPar& ctl, HashTree& R, DbStat& stats,
                              const Taxonomy* tax, Names*, StringArr& rules) {
    compute_rules(rules, R, stats, tax, par.minConf, par.minSupCount, ctl.multi, ctl.ruleKind, par);
}

void RuleGenerator::compute_rules(StringArr& rules, HashTree& R, DbStat& stats, const Taxonomy* tax,
                                  double minConf, Count minsup, unsigned char multi,
                                  unsigned char ruleKind, PatternPar& par) {
    std::vector<XString*> sources;
    {
        HashTreeIter it(R);
        while (String* s = it()) {
            auto* x = static_cast<XString*>(s);
            // A single item cannot be split into head and body.
            if (x->count >= 2 && x->lift >= 0.0) {
                sources.push_back(x);
            }
        }
    }
    if (par.neg) {
        for (XString* s : sources) {
            process(rules, R, stats, minsup, minConf, *s, ruleKind);
        }
        // This path ends here, so neither the condition, the item selection nor the head growth
        // below applies to it.
        return;
    }
    std::unique_ptr<FlatTax> ft;
    if (par.constraintMode == 3 && tax != nullptr) {
        ft = std::make_unique<FlatTax>(*tax, nullptr);
    }
    for (XString* s : sources) {
        if (par.constraintMode == 3 && par.condition != nullptr) {
            // ft is still null here when no taxonomy was given.
            if (!par.condition->eval(*s, ft.get())) {
                continue;
            }
        } else if (par.constraintMode == 1 && par.itemSelection) {
            if (!s->selected(*par.itemSelection)) {
                continue;
            }
        }
        process(rules, R, stats, minConf, *s, ruleKind);
    }
    if (multi) {
        StringArrIter it(&rules);
        // process appends to the array being walked, and a head reaches three or more items only
        // when an appended rule has its own turn. The growth ends because each new rule has one
        // body item less.
        while (String* r = it()) {
            auto* rule = static_cast<Rule*>(r);
            // Moving the only body item would leave an empty body.
            if (rule->bodyCount() > 1) {
                process(rules, R, stats, minConf, *rule, ruleKind);
            }
        }
    }
}

void RuleGenerator::process(StringArr& rules, HashTree& R, DbStat&, double minConf, XString& s,
                            unsigned char) {
    for (int32_t p = 0; p < s.count; ++p) {
        // The body is s without the item at p, and that item becomes the head.
        std::unique_ptr<String> b(String::truncate(s, p));
        const String* body = R.get_str(b.get());
        if (body == nullptr) {
            continue;
        }
        // Confidence is the support of the whole itemset over that of the body: 30 over 40 gives
        // 0.75.
        double c = static_cast<double>(s.support) / static_cast<double>(body->support);
        if (c >= minConf) {
            rules.add(new Rule(s, s.items[at(p)], c));
        }
    }
}

void RuleGenerator::process(StringArr& rules, HashTree& R, DbStat&, double minConf, Rule& r,
                            unsigned char) {
    const int32_t h = r.headCount;
    const int32_t n = r.count;
    String t(n - 1, 0);
    t.count = n - 1;
    for (int32_t p = h; p < n; ++p) {
        // Only items not below the last head item may join, so a head is built in one order: {1,
        // 2} comes from {1} by adding 2, not from {2} by adding 1.
        if (r.items[at(p)] < r.items[at(h - 1)]) {
            continue;
        }
        // r without its item at p; the head stays in front, the body keeps
        // its order.
        int32_t k = 0;
        for (int32_t q = 0; q < n; ++q) {
            if (q != p) {
                t.items[at(k++)] = r.items[at(q)];
            }
        }
        // The remaining body starts at h. For {1 | 2, 3} and p = 1, t is {1, 3} and the lookup
        // takes one item from position 1, which is {3}.
        const String* body = R.get_str(&t, h, n - h - 1);
        if (body == nullptr) {
            continue;
        }
        double c = static_cast<double>(r.support) / static_cast<double>(body->support);
        // A smaller body has at least the same support, so confidence cannot rise as the head
        // grows, and a rule that fails here needs no further growth.
        if (c >= minConf) {
            rules.add(new Rule(r, r.items[at(p)], c));
        }
    }
}

void RuleGenerator::process(StringArr& rules, HashTree& R, DbStat& stats, Count minsup,
                            double minConf, XString& s, unsigned char) {
    const int32_t k = s.count;
    // Each split is a bit mask in 64 bits, which bounds the itemset length.
    if (k > 63) {
        String::warnLongItemset();
        return;
    }
    String A(k, 0);
    String B(k, 0);
    // Leaving out the top bit keeps the last item in B, so no split appears twice, and starting at
    // 1 keeps A non-empty. Three items give the masks 1 to 3, with A as the first item, the
    // second, or both.
    uint64_t masks = uint64_t(1) << (k - 1);
    for (uint64_t m = 1; m < masks; ++m) {
        A.count = 0;
        B.count = 0;
        for (int32_t i = 0; i < k; ++i) {
            if (m & (uint64_t(1) << i)) {
                A.items[at(A.count++)] = s.items[at(i)];
            } else {
                B.items[at(B.count++)] = s.items[at(i)];
            }
        }
        const String* sA = R.get_str(&A);
        const String* sB = R.get_str(&B);
        if (sA == nullptr || sB == nullptr) {
            continue;
        }
        // The product of two supports may not fit in 64 bits, so it is formed in 128.
        __int128 product = static_cast<__int128>(sA->support) * static_cast<__int128>(sB->support);
        Count E = stats.ntrans > 0 ? static_cast<Count>(product / stats.ntrans) : 0;
        // D is the distance from the support expected under independence. With supports 50 and 40
        // in 100 transactions E is 20, so an itemset support of 30 gives D = 10.
        Count D = E > s.support ? E - s.support : s.support - E;
        double c1 = static_cast<double>(s.support) / static_cast<double>(sB->support);
        // A large enough distance keeps the rule even when its confidence is low. D is the same
        // for both directions, the confidence is not.
        if (c1 >= minConf || D >= minsup) {
            rules.add(new Rule(s, A.items.get(), A.count, B.items.get(), c1));
        }
        double c2 = static_cast<double>(s.support) / static_cast<double>(sA->support);
        if (c2 >= minConf || D >= minsup) {
            rules.add(new Rule(s, B.items.get(), B.count, A.items.get(), c2));
        }
    }
}

void RuleGenerator::show_rules(StringArr* rules, Names* names, ControlPar& ctl) {
    if (ctl.groups) {
        GroupTable table(rules, "Rules");
        table.display(ctl.printGroups, names);
        StringArrIter it(rules);
        while (String* r = it()) {
            // The head is stored first, so items[0] is a head item and decides the group.
            r->group = static_cast<int32_t>(table.group_id(r->items[0]));
        }
    }
    std::ostream& out = *output_stream;
    out << "---------------------------------- Rules ----------------------------------"
        << "\n";
    rules->sort(&ruleOrder);
    rules->display("rules", names, ctl.confLevel);
    out << "---------------------------------------------------------------------------"
        << "\n";
    checkOutputStream();
}
