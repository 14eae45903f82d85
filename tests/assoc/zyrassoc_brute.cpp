// zyrassoc_brute: the large itemsets of a transaction file by exhaustive
// enumeration, to check the association program against:
//   zyrassoc_brute DATA.txt COUNT [--maxlen K] [--tax TAX.txt] [--noanc]
//                  [--per-customer]
// DATA.txt is the fixture tool's text form (customer time items...), TAX.txt
// its taxonomy form (child parent). With a taxonomy every transaction is
// extended by all ancestors of its items, and itemsets that hold an item
// together with one of its ancestors are left out; --noanc also leaves out
// those with two items that share an ancestor. With --per-customer an
// itemset counts once per customer. Prints "I <count> <items>" with the
// items sorted as texts and joined by "|", like tests/assoc/peer/normalize.awk.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Items = std::vector<long>;

std::map<long, std::set<long>> parents;

std::set<long> ancestors(long x) {
    std::set<long> out;
    std::vector<long> todo(parents[x].begin(), parents[x].end());
    while (!todo.empty()) {
        long p = todo.back();
        todo.pop_back();
        if (out.insert(p).second) {
            todo.insert(todo.end(), parents[p].begin(), parents[p].end());
        }
    }
    return out;
}

struct Run {
    std::vector<Items> trans;
    std::vector<long> cust;
    long minsup = 0;
    long maxlen = 1000;
    bool noanc = false;
    bool perCustomer = false;
    std::map<long, std::set<long>> anc;
    std::vector<std::pair<long, Items>> found;

    bool related(long a, long b) {
        if (anc[a].count(b) || anc[b].count(a)) {
            return true;
        }
        if (noanc) {
            for (long x : anc[a]) {
                if (anc[b].count(x)) {
                    return true;
                }
            }
        }
        return false;
    }

    long support(const std::vector<std::size_t>& tids) const {
        if (!perCustomer) {
            return static_cast<long>(tids.size());
        }
        std::set<long> c;
        for (std::size_t t : tids) {
            c.insert(cust[t]);
        }
        return static_cast<long>(c.size());
    }

    // Depth first over itemsets in item order; every extension keeps the
    // transactions that hold the whole itemset.
    void grow(Items& prefix, const std::vector<std::size_t>& tids, const std::vector<long>& cands) {
        for (std::size_t i = 0; i < cands.size(); ++i) {
            long x = cands[i];
            bool ok = true;
            for (long y : prefix) {
                ok = ok && !related(x, y);
            }
            if (!ok) {
                continue;
            }
            std::vector<std::size_t> sub;
            for (std::size_t t : tids) {
                if (std::binary_search(trans[t].begin(), trans[t].end(), x)) {
                    sub.push_back(t);
                }
            }
            long s = support(sub);
            if (s < minsup) {
                continue;
            }
            prefix.push_back(x);
            found.emplace_back(s, prefix);
            if (static_cast<long>(prefix.size()) < maxlen) {
                std::vector<long> rest(cands.begin() + static_cast<long>(i) + 1, cands.end());
                grow(prefix, sub, rest);
            }
            prefix.pop_back();
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: zyrassoc_brute DATA.txt COUNT [--maxlen K] [--tax TAX.txt] [--noanc]"
                     " [--per-customer]"
                  << std::endl;
        return 2;
    }
    Run run;
    run.minsup = std::atol(argv[2]);
    std::string taxFile;
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--maxlen" && i + 1 < argc) {
            run.maxlen = std::atol(argv[++i]);
        } else if (a == "--tax" && i + 1 < argc) {
            taxFile = argv[++i];
        } else if (a == "--noanc") {
            run.noanc = true;
        } else if (a == "--per-customer") {
            run.perCustomer = true;
        } else {
            std::cerr << "zyrassoc_brute: unknown argument " << a << std::endl;
            return 2;
        }
    }
    std::string line;
    if (!taxFile.empty()) {
        std::ifstream tax(taxFile);
        while (std::getline(tax, line)) {
            std::istringstream w(line);
            long c = 0;
            long p = 0;
            if (line.empty() || line[0] == '#' || !(w >> c >> p)) {
                continue;
            }
            if (c != p) {
                parents[c].insert(p);
            }
        }
    }
    std::ifstream in(argv[1]);
    std::set<long> all;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        long c = 0;
        long t = 0;
        if (line.empty() || line[0] == '#' || !(w >> c >> t)) {
            continue;
        }
        std::set<long> items;
        long x = 0;
        while (w >> x) {
            items.insert(x);
            for (long a : ancestors(x)) {
                items.insert(a);
            }
        }
        if (items.empty()) {
            continue;
        }
        run.trans.emplace_back(items.begin(), items.end());
        run.cust.push_back(c);
        all.insert(items.begin(), items.end());
    }
    for (long x : all) {
        run.anc[x] = ancestors(x);
    }
    std::vector<std::size_t> tids(run.trans.size());
    for (std::size_t i = 0; i < tids.size(); ++i) {
        tids[i] = i;
    }
    // Item 0 is never large in the program; it is left out here too.
    std::vector<long> cands;
    for (long x : all) {
        if (x > 0) {
            cands.push_back(x);
        }
    }
    Items prefix;
    run.grow(prefix, tids, cands);
    std::vector<std::string> out;
    for (const auto& [s, items] : run.found) {
        std::vector<std::string> names;
        for (long x : items) {
            names.push_back(std::to_string(x));
        }
        std::sort(names.begin(), names.end());
        std::string joined;
        for (const auto& n : names) {
            joined += (joined.empty() ? "" : "|") + n;
        }
        out.push_back("I " + std::to_string(s) + " " + joined);
    }
    std::sort(out.begin(), out.end());
    for (const auto& l : out) {
        std::cout << l << "\n";
    }
    return 0;
}
