// Sort routines of the key entries: orders of every key type, ranges left
// alone, entries moving with their slots, and an input built against the
// median of three sorted within a small stack.
#include "kernel/filters/ZYRSortTI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <pthread.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

template <class T> std::vector<ZYRSortTIPair<T>> entries(const std::vector<T>& keys) {
    std::vector<ZYRSortTIPair<T>> out;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        out.push_back(ZYRSortTIPair<T>{keys[i], static_cast<long>(i)});
    }
    return out;
}

// An adversary after McIlroy: a key is fixed only when the partition steps
// first compare it with another undecided key. Undecided keys are below
// every fixed one and fixed keys count down, so each pivot lands next to
// the top of its range and the part below it stays large.
class Adversary {
public:
    explicit Adversary(int n) : val(static_cast<std::size_t>(n), kGas), next(n) {}
    bool less(int x, int y) {
        if (val[x] == kGas && val[y] == kGas) {
            freeze(x == candidate ? x : y);
        }
        if (val[x] == kGas) {
            candidate = x;
        } else if (val[y] == kGas) {
            candidate = y;
        }
        return val[x] < val[y];
    }
    std::vector<int> val;

private:
    static constexpr int kGas = -1;
    void freeze(int x) { val[static_cast<std::size_t>(x)] = next--; }
    int next;
    int candidate = -1;
};

// The partition steps of the quicksort over item numbers with the left part
// taken first, as a plain recursion would; returns the deepest nesting.
long leftFirstDepth(Adversary& adv, std::vector<int>& a) {
    std::vector<std::pair<long, long>> pending;
    long deepest = 0;
    long lo = 0;
    long hi = static_cast<long>(a.size()) - 1;
    for (;;) {
        while (hi - lo >= 10) {
            long mid = (lo + hi) / 2;
            if (adv.less(a[mid], a[lo])) {
                std::swap(a[mid], a[lo]);
            }
            if (adv.less(a[hi], a[lo])) {
                std::swap(a[hi], a[lo]);
            }
            if (adv.less(a[hi], a[mid])) {
                std::swap(a[hi], a[mid]);
            }
            int pivot = a[mid];
            std::swap(a[mid], a[hi - 1]);
            long i = lo;
            long j = hi - 1;
            for (;;) {
                while (adv.less(a[++i], pivot)) {
                }
                while (adv.less(pivot, a[--j])) {
                }
                if (i >= j) {
                    break;
                }
                std::swap(a[i], a[j]);
            }
            std::swap(a[i], a[hi - 1]);
            pending.emplace_back(i + 1, hi);
            deepest = std::max(deepest, static_cast<long>(pending.size()));
            hi = i - 1;
        }
        if (pending.empty()) {
            return deepest;
        }
        lo = pending.back().first;
        hi = pending.back().second;
        pending.pop_back();
    }
}

struct SortJob {
    std::vector<ZYRSortTIPair<double>>* entries;
};

void* sortInThread(void* arg) {
    auto* job = static_cast<SortJob*>(arg);
    ZYRSquickSortTI(job->entries->data(), 0, static_cast<long>(job->entries->size()) - 1);
    return nullptr;
}

} // namespace

TEST(ZYRSortTI, KeysOfEveryTypeSortAscending) {
    auto sr = entries<ZYRSortSRPair>({{"c", 1.0}, {"b", 3.0}, {"b", 2.0}});
    ZYRSinsertSortTI(sr.data(), 3);
    EXPECT_EQ(sr[0].slot, 2);
    EXPECT_EQ(sr[1].slot, 1);
    EXPECT_EQ(sr[2].slot, 0);

    auto texts = entries<ZYRSortSVal>({{"a"}, {"Z"}, {"b"}, {"A"}});
    ZYRSquickSortTI(texts.data(), 0, 3);
    std::string order;
    for (const auto& e : texts) {
        order += e.key.text;
    }
    EXPECT_EQ(order, "AZab");

    auto rr = entries<ZYRSortRRPair>({{2, 1}, {1, 9}, {2, 0}});
    ZYRSinsertSortTI(rr.data(), 3);
    EXPECT_EQ(rr[0].slot, 1);
    EXPECT_EQ(rr[1].slot, 2);
    auto rs = entries<ZYRSortRSPair>({{1, "y"}, {1, "x"}, {0, "z"}});
    ZYRSinsertSortTI(rs.data(), 3);
    EXPECT_EQ(rs[0].slot, 2);
    EXPECT_EQ(rs[1].slot, 1);
    auto ss = entries<ZYRSortSSPair>({{"b", "a"}, {"a", "b"}, {"a", "a"}});
    ZYRSinsertSortTI(ss.data(), 3);
    EXPECT_EQ(ss[0].slot, 2);
    EXPECT_EQ(ss[1].slot, 1);
}

TEST(ZYRSortTI, RangesAreSortedInPlaceAndOnlyThemselves) {
    // Eleven equal keys, inside sentinels that must not move.
    std::vector<double> keys(13, 5.0);
    keys.front() = 99.0;
    keys.back() = -99.0;
    auto e = entries(keys);
    ZYRSquickSortTI(e.data(), 1, 11);
    EXPECT_EQ(e.front().slot, 0);
    EXPECT_EQ(e.back().slot, 12);
    std::vector<long> slots;
    for (long i = 1; i <= 11; ++i) {
        EXPECT_EQ(e[i].key, 5.0);
        slots.push_back(e[i].slot);
    }
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(slots, (std::vector<long>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    auto few = entries<double>({3, 1, 2});
    ZYRSquickSortTI(few.data(), 2, 1); // hi below lo
    ZYRSquickSortTI(few.data(), 1, 1);
    ZYRSinsertSortTI(few.data(), 1);
    EXPECT_EQ(few[0].key, 3);
    EXPECT_EQ(few[1].key, 1);
    EXPECT_EQ(few[2].key, 2);

    ZYRSortTIArray<double> none(0);
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(none.capacity(), 0);
    ZYRSortTIArray<double> grows(2);
    for (long i = 0; i < 100; ++i) {
        grows.add(static_cast<double>(100 - i), i);
    }
    EXPECT_EQ(grows.count(), 100);
    ZYRSquickSortTI(grows.entries(), 0, grows.count() - 1);
    EXPECT_EQ(grows[0].slot, 99);
    EXPECT_EQ(grows[99].slot, 0);
}

TEST(ZYRSortTI, RandomKeysSortLikeTheLibrary) {
    std::mt19937 gen(7);
    for (int n : {0, 1, 2, 10, 11, 12, 50, 1000, 20000}) {
        std::vector<double> keys;
        std::uniform_int_distribution<int> small(0, n / 3 + 1);
        for (int i = 0; i < n; ++i) {
            keys.push_back(small(gen));
        }
        auto e = entries(keys);
        ZYRSquickSortTI(e.data(), 0, n - 1);
        std::vector<double> expected = keys;
        std::sort(expected.begin(), expected.end());
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(e[i].key, expected[i]) << "n " << n << " at " << i;
            ASSERT_EQ(keys[e[i].slot], e[i].key);
        }
    }
    std::vector<double> plain = {4, -1, 3, 3, 0};
    ZYRSinsertSortR(plain.data(), 5);
    EXPECT_EQ(plain, (std::vector<double>{-1, 0, 3, 3, 4}));
    ZYRArray<double> values(0.0, 2);
    for (double v : {2.0, -5.0, 1.0}) {
        values.addAsLast(v);
    }
    ZYRSanySortAR(&values);
    EXPECT_EQ(values[0], -5.0);
    EXPECT_EQ(values[2], 2.0);
}

// The adversarial order makes every quicksort quadratic in time, so the
// test keeps the input small and the stack smaller: a left-first recursion
// would need about n/2 frames, far more than 128 KB hold.
TEST(ZYRSortTI, AdversarialInputSortsInASmallStack) {
    const int n = 40000;
    Adversary adv(n);
    std::vector<int> items(n);
    for (int k = 0; k < n; ++k) {
        items[k] = k;
    }
    ASSERT_GT(leftFirstDepth(adv, items), n / 4);

    std::vector<double> keys(adv.val.begin(), adv.val.end());
    auto e = entries(keys);
    SortJob job{&e};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 128 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, sortInThread, &job), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    std::sort(keys.begin(), keys.end());
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(e[i].key, keys[i]);
    }
}
