// zyrseq_brute: sequential patterns by exhaustive search, straight from the
// definition of a match, to check zyrassoc -seq against.
//   zyrseq_brute gen SEED CUSTOMERS > DATA.txt
//   zyrseq_brute mine DATA.txt MINSUP MINGAP MAXGAP SLIDE MODE ITEM...
// DATA.txt is the fixture tool's text form (customer time items...). A
// match assigns every item of every itemset one occurrence in the
// customer's history; within an itemset the times lie at most SLIDE apart,
// an itemset starts at least MINGAP after the end of the one before, ends
// at most MAXGAP (when above 0) after the start of the one before, and the
// first starts at time 0 or later. MODE 0: every pattern; MODE 1: the items listed are a
// selection, and the patterns of two or more items must hold one of them
// (single items are all listed); MODE 3: they form one conjunction, and
// every listed pattern holds all of them. Prints one line a pattern with
// at least MINSUP customers: the support in percent of the customers with
// four decimals, then "[x] [y]" for an itemset or "<< [x] >>   << [y] >>"
// for a sequence, as the result file's sections print them.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Pattern = std::vector<std::vector<long>>;

struct History {
    std::map<long, std::vector<long>> times; // item -> its times, ascending
};

struct Search {
    std::vector<History> customers;
    std::vector<long> items;
    long minsup = 1, minGap = 1, maxGap = 0, slide = 0;
    int mode = 1;
    std::set<long> listed;

    // Whether itemsets j.. of p match from a history in which itemset j-1
    // spans [prevStart, prevEnd].
    bool matchFrom(const History& h, const Pattern& p, std::size_t j, long prevStart,
                   long prevEnd) const {
        if (j == p.size())
            return true;
        const std::vector<long>& set = p[j];
        std::vector<long> chosen(set.size());
        // Every combination of occurrence times of the itemset's items.
        auto choose = [&](auto&& self, std::size_t i) -> bool {
            if (i == set.size()) {
                const long start = *std::min_element(chosen.begin(), chosen.end());
                const long end = *std::max_element(chosen.begin(), chosen.end());
                if (end - start > slide)
                    return false;
                if (j == 0) {
                    if (start < 0)
                        return false;
                } else {
                    if (start < prevEnd + minGap)
                        return false;
                    if (maxGap > 0 && end - prevStart > maxGap)
                        return false;
                }
                return matchFrom(h, p, j + 1, start, end);
            }
            auto found = h.times.find(set[i]);
            if (found == h.times.end())
                return false;
            for (long t : found->second) {
                chosen[i] = t;
                if (self(self, i + 1))
                    return true;
            }
            return false;
        };
        return choose(choose, 0);
    }

    long support(const Pattern& p) const {
        long n = 0;
        for (const History& h : customers)
            n += matchFrom(h, p, 0, 0, 0) ? 1 : 0;
        return n;
    }

    bool wanted(const Pattern& p) const {
        std::set<long> in;
        std::size_t size = 0;
        for (const auto& s : p) {
            in.insert(s.begin(), s.end());
            size += s.size();
        }
        if (mode == 0)
            return true;
        if (mode == 3)
            return std::includes(in.begin(), in.end(), listed.begin(), listed.end());
        if (size == 1)
            return true;
        for (long x : listed)
            if (in.count(x))
                return true;
        return false;
    }

    std::string show(const Pattern& p, long n) const {
        char percent[32];
        std::snprintf(percent, sizeof percent, "%.4f",
                      100.0 * static_cast<double>(n) / static_cast<double>(customers.size()));
        std::string out = percent;
        for (const auto& s : p) {
            out += p.size() > 1 ? " <<" : "";
            for (long x : s)
                out += " [" + std::to_string(x) + "]";
            out += p.size() > 1 ? " >>" : "";
        }
        return out;
    }

    // Prefix growth: a pattern whose support is too low has no frequent
    // extension at its end, under every constraint of the definition.
    void grow(Pattern& p, std::vector<std::string>& out) const {
        for (long x : items) {
            for (int asNew = 0; asNew < 2; ++asNew) {
                if (!asNew && (p.empty() || p.back().back() >= x))
                    continue;
                if (asNew)
                    p.push_back({x});
                else
                    p.back().push_back(x);
                const long n = support(p);
                if (n >= minsup) {
                    if (wanted(p))
                        out.push_back(show(p, n));
                    grow(p, out);
                }
                if (asNew)
                    p.pop_back();
                else
                    p.back().pop_back();
            }
        }
    }
};

int generate(unsigned seed, long customers) {
    std::mt19937 rng(seed);
    auto pick = [&](long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng); };
    for (long c = 1; c <= customers; ++c) {
        long time = pick(0, 2);
        const long transactions = pick(1, 5);
        for (long t = 0; t < transactions; ++t) {
            std::set<long> basket;
            const long size = pick(1, 3);
            while (static_cast<long>(basket.size()) < size)
                basket.insert(pick(1, 5));
            std::cout << c << ' ' << time;
            for (long x : basket)
                std::cout << ' ' << x;
            std::cout << '\n';
            time += pick(1, 2);
        }
    }
    return 0;
}

int mine(int argc, char** argv) {
    if (argc < 8) {
        std::cerr << "usage: zyrseq_brute mine DATA.txt MINSUP MINGAP MAXGAP SLIDE MODE ITEM...\n";
        return 2;
    }
    std::ifstream in(argv[2]);
    if (!in) {
        std::cerr << "zyrseq_brute: cannot read " << argv[2] << "\n";
        return 2;
    }
    Search s;
    s.minsup = std::atol(argv[3]);
    s.minGap = std::atol(argv[4]);
    s.maxGap = std::atol(argv[5]);
    s.slide = std::atol(argv[6]);
    s.mode = std::atoi(argv[7]);
    for (int i = 8; i < argc; ++i)
        s.listed.insert(std::atol(argv[i]));
    std::map<long, History> byCustomer;
    std::set<long> items;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        long customer = 0, time = 0, item = 0;
        if (!(fields >> customer >> time))
            continue;
        History& h = byCustomer[customer];
        while (fields >> item) {
            h.times[item].push_back(time);
            items.insert(item);
        }
    }
    for (auto& [c, h] : byCustomer)
        s.customers.push_back(h);
    s.items.assign(items.begin(), items.end());
    Pattern p;
    std::vector<std::string> out;
    s.grow(p, out);
    std::sort(out.begin(), out.end());
    for (const std::string& o : out)
        std::cout << o << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "gen" && argc == 4)
        return generate(static_cast<unsigned>(std::atol(argv[2])), std::atol(argv[3]));
    if (command == "mine")
        return mine(argc, argv);
    std::cerr << "usage: zyrseq_brute gen SEED CUSTOMERS | mine DATA.txt MINSUP MINGAP MAXGAP "
                 "SLIDE MODE ITEM...\n";
    return 2;
}
