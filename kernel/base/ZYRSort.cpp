// Quicksort and insertion sort of double keys, with and without data
// pointers. The quicksort recurses into the smaller part of each partition
// and loops on the larger one, so its stack depth stays logarithmic even for
// inputs built to defeat the median of three.
#include "kernel/base/ZYRSort.h"

void zyrSwap(double& a, double& b) {
    double t = a;
    a = b;
    b = t;
}

void zyrSwap(void*& a, void*& b) {
    void* t = a;
    a = b;
    b = t;
}

namespace {

// Without data pointers the pointer moves are skipped; one template keeps
// both variants on the same steps.
template <bool WithData> struct Keys {
    double* keys;
    void** data;

    void swap(int a, int b) {
        zyrSwap(keys[a], keys[b]);
        if constexpr (WithData) {
            zyrSwap(data[a], data[b]);
        }
    }
};

// Ranges of at most this many elements past lo are left to insertion.
constexpr int kInsertionLimit = 10;

template <bool WithData> void insertionRange(Keys<WithData>& k, int lo, int hi) {
    for (int m = lo + 1; m <= hi; ++m) {
        double v = k.keys[m];
        void* d = nullptr;
        if constexpr (WithData) {
            d = k.data[m];
        }
        int p = m;
        while (p > lo && k.keys[p - 1] > v) {
            k.keys[p] = k.keys[p - 1];
            if constexpr (WithData) {
                k.data[p] = k.data[p - 1];
            }
            --p;
        }
        k.keys[p] = v;
        if constexpr (WithData) {
            k.data[p] = d;
        }
    }
}

template <bool WithData> void quickRange(Keys<WithData>& k, int lo, int hi) {
    double* keys = k.keys;
    while (hi - lo >= kInsertionLimit) {
        int mid = lo + (hi - lo) / 2;
        if (keys[lo] > keys[mid]) {
            k.swap(lo, mid);
        }
        if (keys[lo] > keys[hi]) {
            k.swap(lo, hi);
        }
        if (keys[mid] > keys[hi]) {
            k.swap(mid, hi);
        }
        k.swap(mid, hi - 1);
        double pivot = keys[hi - 1];
        // keys[lo] <= pivot <= keys[hi] stop both scans inside the range.
        int i = lo;
        int j = hi - 1;
        for (;;) {
            do {
                ++i;
            } while (keys[i] < pivot);
            do {
                --j;
            } while (keys[j] > pivot);
            if (i >= j) {
                break;
            }
            k.swap(i, j);
        }
        k.swap(i, hi - 1);
        if (i - lo < hi - i) {
            quickRange(k, lo, i - 1);
            lo = i + 1;
        } else {
            quickRange(k, i + 1, hi);
            hi = i - 1;
        }
    }
    insertionRange(k, lo, hi);
}

} // namespace

void zyrQuickSort(double* keys, int lo, int hi) {
    if (keys == nullptr || hi <= lo) {
        return;
    }
    Keys<false> k{keys, nullptr};
    quickRange(k, lo, hi);
}

void zyrQuickSortKeyDataptr(double* keys, void** data, int lo, int hi) {
    if (keys == nullptr || data == nullptr || hi <= lo) {
        return;
    }
    Keys<true> k{keys, data};
    quickRange(k, lo, hi);
}

void zyrInsertSort(double* keys, int n) {
    if (keys == nullptr || n < 2) {
        return;
    }
    Keys<false> k{keys, nullptr};
    insertionRange(k, 0, n - 1);
}

void zyrInsertSortKeyDataptr(double* keys, void** data, int n) {
    if (keys == nullptr || data == nullptr || n < 2) {
        return;
    }
    Keys<true> k{keys, data};
    insertionRange(k, 0, n - 1);
}
