// Sequence candidate generation and the prunings of the sequential-pattern
// mode.
#include "mining/assoc/AprioriSeq.h"
#include "mining/assoc/HashTree.h"
#include "mining/assoc/XSequence.h"

#include <algorithm>
#include <gtest/gtest.h>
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

std::vector<std::string> gen(const std::vector<std::string>& large, int32_t maxGap) {
    std::vector<Sequence*> in;
    for (const auto& t : large) {
        in.push_back(parse(t));
    }
    std::vector<std::string> out;
    for (Sequence* c : AprioriSeq::generate(in, maxGap)) {
        out.push_back(show(*c));
        delete c;
    }
    for (Sequence* s : in) {
        delete s;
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
