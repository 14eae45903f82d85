// zyr_baskets: a seeded generator of market baskets for the tests and the
// demo, in the text form of the association fixture tool (one transaction a
// line: customer, time, items):
//   zyr_baskets SEED BASKETS ITEMS [CUSTOMERS]
// Items 1..ITEMS are drawn with falling frequencies, and a few planted
// patterns of two to five items recur, so that large itemsets of several
// lengths exist. Without CUSTOMERS every basket is its own customer.
// The same arguments always give the same output.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: zyr_baskets SEED BASKETS ITEMS [CUSTOMERS]\n");
        return 2;
    }
    std::mt19937 rng(static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)));
    long baskets = std::strtol(argv[2], nullptr, 10);
    long items = std::strtol(argv[3], nullptr, 10);
    long customers = argc == 5 ? std::strtol(argv[4], nullptr, 10) : 0;
    if (baskets < 0 || items < 5 || customers < 0) {
        std::fprintf(stderr, "zyr_baskets: BASKETS >= 0, ITEMS >= 5, CUSTOMERS >= 0\n");
        return 2;
    }
    // Uniform draws from the engine's own output keep the sequence the same
    // on every standard library.
    auto below = [&rng](long n) { return static_cast<long>(rng() % static_cast<uint32_t>(n)); };
    std::vector<std::vector<long>> patterns;
    for (int p = 0; p < 6; ++p) {
        std::set<long> pat;
        long len = 2 + p % 4;
        while (static_cast<long>(pat.size()) < len) {
            pat.insert(1 + below(items));
        }
        patterns.emplace_back(pat.begin(), pat.end());
    }
    for (long b = 0; b < baskets; ++b) {
        std::set<long> basket;
        long size = 1 + below(8);
        for (long k = 0; k < size; ++k) {
            // The smaller of two draws: low item numbers are frequent.
            long x = std::min(below(items), below(items));
            basket.insert(1 + x);
        }
        for (const auto& pat : patterns) {
            if (below(100) < 7) {
                for (long x : pat) {
                    if (below(100) < 90) {
                        basket.insert(x);
                    }
                }
            }
        }
        long cust = customers > 0 ? 1 + b * customers / (baskets > 0 ? baskets : 1) : b + 1;
        std::printf("%ld %ld", cust, b + 1);
        for (long x : basket) {
            std::printf(" %ld", x);
        }
        std::printf("\n");
    }
    return 0;
}
