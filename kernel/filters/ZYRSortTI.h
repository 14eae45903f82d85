// Key entries of the sorting filter and their sort routines.
//
// A key entry holds the sort key of one kept record (a number, a text, or a
// pair of them) and the record's slot in the record buffer; the slot takes
// no part in the comparison. Keys compare ascending: numbers with <, texts
// by their bytes (strcmp), pairs by the first member and then, among equal
// first members, by the second.
//
// The quicksort uses a median-of-three pivot and leaves ranges of at most
// ten entries to insertion. It recurses into the smaller part of every
// partition and loops on the larger one, so its depth stays logarithmic even
// for inputs built against the median of three. Equal keys keep no order.
#ifndef ZYR_KERNEL_INPUT_ZYRSORTTI_H
#define ZYR_KERNEL_INPUT_ZYRSORTTI_H

#include "kernel/base/ZYRArray.h"

#include <cstdlib>
#include <cstring>

struct ZYRSortSVal {
    const char* text;
};
struct ZYRSortRRPair {
    double value;
    double value2;
};
struct ZYRSortRSPair {
    double value;
    const char* text;
};
struct ZYRSortSRPair {
    const char* text;
    double value;
};
struct ZYRSortSSPair {
    const char* text;
    const char* text2;
};

// The ascending order of every key type; a key type of one's own takes part
// by an overload of zyrSortLess found beside it.
inline bool zyrSortLess(double a, double b) {
    return a < b;
}
inline int zyrSortTextCompare(const char* a, const char* b) {
    return std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "");
}
inline bool zyrSortLess(const ZYRSortSVal& a, const ZYRSortSVal& b) {
    return zyrSortTextCompare(a.text, b.text) < 0;
}
inline bool zyrSortLess(const ZYRSortRRPair& a, const ZYRSortRRPair& b) {
    return a.value < b.value || (a.value == b.value && a.value2 < b.value2);
}
inline bool zyrSortLess(const ZYRSortRSPair& a, const ZYRSortRSPair& b) {
    return a.value < b.value || (a.value == b.value && zyrSortTextCompare(a.text, b.text) < 0);
}
inline bool zyrSortLess(const ZYRSortSRPair& a, const ZYRSortSRPair& b) {
    int c = zyrSortTextCompare(a.text, b.text);
    return c < 0 || (c == 0 && a.value < b.value);
}
inline bool zyrSortLess(const ZYRSortSSPair& a, const ZYRSortSSPair& b) {
    int c = zyrSortTextCompare(a.text, b.text);
    return c < 0 || (c == 0 && zyrSortTextCompare(a.text2, b.text2) < 0);
}

template <class T> struct ZYRSortTIPair {
    T key;
    long slot;
};

// The key entries of the kept records. Entries are appended with add, which
// makes room as they arrive, so the array never holds fewer entries than
// were added.
template <class T> class ZYRSortTIArray {
public:
    explicit ZYRSortTIArray(long capacity) : ivCapacity(capacity > 0 ? capacity : 0) {
        pivEntries = ivCapacity > 0 ? new ZYRSortTIPair<T>[ivCapacity] : nullptr;
    }
    ZYRSortTIArray(const ZYRSortTIArray&) = delete;
    ZYRSortTIArray& operator=(const ZYRSortTIArray&) = delete;
    ~ZYRSortTIArray() {
        delete[] pivEntries;
        pivEntries = nullptr;
        ivCapacity = 0;
        ivCount = 0;
    }

    void add(const T& key, long slot) {
        if (ivCount >= ivCapacity) {
            long grown = ivCapacity > 0 ? 2 * ivCapacity : 16;
            ZYRSortTIPair<T>* fresh = new ZYRSortTIPair<T>[grown];
            for (long i = 0; i < ivCount; ++i) {
                fresh[i] = pivEntries[i];
            }
            delete[] pivEntries;
            pivEntries = fresh;
            ivCapacity = grown;
        }
        pivEntries[ivCount].key = key;
        pivEntries[ivCount].slot = slot;
        ++ivCount;
    }
    void clear() { ivCount = 0; }

    ZYRSortTIPair<T>* entries() const { return pivEntries; }
    const ZYRSortTIPair<T>& operator[](long i) const { return pivEntries[i]; }
    long capacity() const { return ivCapacity; }
    long count() const { return ivCount; }

private:
    ZYRSortTIPair<T>* pivEntries = nullptr;
    long ivCapacity = 0;
    long ivCount = 0;
};

template <class T> void ZYRSswapTI(ZYRSortTIPair<T>& a, ZYRSortTIPair<T>& b) {
    ZYRSortTIPair<T> t = a;
    a = b;
    b = t;
}

namespace zyrsortti_detail {

// Insertion sort of a[lo..hi]; entries with equal keys keep their order.
template <class T> void insertRange(ZYRSortTIPair<T>* a, long lo, long hi) {
    for (long m = lo + 1; m <= hi; ++m) {
        ZYRSortTIPair<T> e = a[m];
        long p = m;
        while (p > lo && zyrSortLess(e.key, a[p - 1].key)) {
            a[p] = a[p - 1];
            --p;
        }
        a[p] = e;
    }
}

} // namespace zyrsortti_detail

// Sorts a[lo..hi], both bounds included; hi below lo is an empty range.
template <class T> void ZYRSquickSortTI(ZYRSortTIPair<T>* a, long lo, long hi) {
    while (hi - lo >= 10) {
        long mid = (lo + hi) / 2;
        if (zyrSortLess(a[mid].key, a[lo].key)) {
            ZYRSswapTI(a[mid], a[lo]);
        }
        if (zyrSortLess(a[hi].key, a[lo].key)) {
            ZYRSswapTI(a[hi], a[lo]);
        }
        if (zyrSortLess(a[hi].key, a[mid].key)) {
            ZYRSswapTI(a[hi], a[mid]);
        }
        T pivot = a[mid].key;
        ZYRSswapTI(a[mid], a[hi - 1]);
        // a[lo] <= pivot <= a[hi] stop both scans inside the range.
        long i = lo;
        long j = hi - 1;
        for (;;) {
            do {
                ++i;
            } while (zyrSortLess(a[i].key, pivot));
            do {
                --j;
            } while (zyrSortLess(pivot, a[j].key));
            if (i >= j) {
                break;
            }
            ZYRSswapTI(a[i], a[j]);
        }
        ZYRSswapTI(a[i], a[hi - 1]);
        if (i - lo < hi - i) {
            ZYRSquickSortTI(a, lo, i - 1);
            lo = i + 1;
        } else {
            ZYRSquickSortTI(a, i + 1, hi);
            hi = i - 1;
        }
    }
    zyrsortti_detail::insertRange(a, lo, hi);
}

// Sorts a[0..n-1] by insertion; nothing happens for n below 2.
template <class T> void ZYRSinsertSortTI(ZYRSortTIPair<T>* a, long n) {
    if (n >= 2) {
        zyrsortti_detail::insertRange(a, 0, n - 1);
    }
}

// Sorts the values of the array in place, ascending.
void ZYRSanySortAR(ZYRArray<double>* values);
// Sorts a[0..n-1] ascending by insertion; nothing happens for n below 2.
void ZYRSinsertSortR(double* a, int n);

#endif
