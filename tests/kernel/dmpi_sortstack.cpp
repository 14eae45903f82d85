// Sorts keys built to defeat the median of three, in a process that the test
// starts with a small stack (ulimit -s 256). The keys come from an adversary
// that fixes each key only when the partition steps first compare it, so
// that every pivot lands next to the upper end of its range and the part
// below it stays large. A quicksort that always recursed into that part
// would go about n/2 calls deep and overflow the stack.
#include "kernel/base/ZYRSort.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

class Adversary {
public:
    explicit Adversary(int n) : val(n, kGas), next(n - 1) {}

    // Compares the items x and y; a key still undecided is below every
    // decided one, and decided keys count down from n - 1.
    int cmp(int x, int y) {
        if (val[x] == kGas && val[y] == kGas) {
            if (x == candidate) {
                freeze(x);
            } else {
                freeze(y);
            }
        }
        if (val[x] == kGas) {
            candidate = x;
        } else if (val[y] == kGas) {
            candidate = y;
        }
        return val[x] < val[y] ? -1 : (val[x] > val[y] ? 1 : 0);
    }

    std::vector<int> val;

private:
    static constexpr int kGas = -1;
    void freeze(int x) { val[x] = next--; }
    int next;
    int candidate = -1;
};

// The partition steps of the kernel's quicksort on item numbers, left part
// first as a plain recursion would take it; returns the deepest nesting.
int simulate(Adversary& adv, std::vector<int>& a) {
    std::vector<std::pair<int, int>> pending;
    int deepest = 0;
    int lo = 0;
    int hi = static_cast<int>(a.size()) - 1;
    for (;;) {
        while (hi - lo >= 10) {
            int mid = lo + (hi - lo) / 2;
            if (adv.cmp(a[lo], a[mid]) > 0) {
                std::swap(a[lo], a[mid]);
            }
            if (adv.cmp(a[lo], a[hi]) > 0) {
                std::swap(a[lo], a[hi]);
            }
            if (adv.cmp(a[mid], a[hi]) > 0) {
                std::swap(a[mid], a[hi]);
            }
            std::swap(a[mid], a[hi - 1]);
            int pivot = a[hi - 1];
            int i = lo;
            int j = hi - 1;
            for (;;) {
                do {
                    ++i;
                } while (adv.cmp(a[i], pivot) < 0);
                do {
                    --j;
                } while (adv.cmp(a[j], pivot) > 0);
                if (i >= j) {
                    break;
                }
                std::swap(a[i], a[j]);
            }
            std::swap(a[i], a[hi - 1]);
            pending.emplace_back(i + 1, hi);
            deepest = std::max(deepest, static_cast<int>(pending.size()));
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

} // namespace

int main(int argc, char** argv) {
    int n = argc > 1 ? std::atoi(argv[1]) : 40000;
    Adversary adv(n);
    std::vector<int> items(n);
    for (int k = 0; k < n; ++k) {
        items[k] = k;
    }
    int depth = simulate(adv, items);
    std::printf("adversarial input of %d keys: plain left recursion would nest %d deep\n", n,
                depth);
    if (depth < n / 4) {
        std::printf("FAILED: the input does not defeat the median of three\n");
        return 1;
    }

    std::vector<double> keys(n);
    for (int k = 0; k < n; ++k) {
        keys[k] = adv.val[k];
    }
    std::vector<double> expected = keys;
    std::sort(expected.begin(), expected.end());

    std::vector<double> plain = keys;
    zyrQuickSort(plain.data(), 0, n - 1);
    if (plain != expected) {
        std::printf("FAILED: zyrQuickSort result is not sorted\n");
        return 1;
    }

    std::vector<double> withData = keys;
    std::vector<void*> data(n);
    for (int k = 0; k < n; ++k) {
        data[k] = &keys[k];
    }
    zyrQuickSortKeyDataptr(withData.data(), data.data(), 0, n - 1);
    for (int k = 0; k < n; ++k) {
        if (withData[k] != expected[k] || *static_cast<double*>(data[k]) != withData[k]) {
            std::printf("FAILED: zyrQuickSortKeyDataptr at %d\n", k);
            return 1;
        }
    }
    std::printf("sorted %d adversarial keys within the stack limit\n", n);
    return 0;
}
