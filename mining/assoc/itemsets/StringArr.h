// StringArr: a growable array of itemset pointers. Slots can be emptied
// without moving the others; compaction closes the gaps before a sort or a
// listing. The array owns the itemsets of its non-null slots unless its
// owner sets last and holes to 0 before deleting it (a borrowed view).
#ifndef ZYR_MINING_ASSOC_STRINGARR_H
#define ZYR_MINING_ASSOC_STRINGARR_H

#include "mining/assoc/itemsets/String.h"

#include <utility>
#include <vector>

class XString;

class StringArr {
public:
    using Cmp = long (*)(String*, String*);

    // Room for n + 1 slots, all null.
    explicit StringArr(int32_t n);
    ~StringArr();
    StringArr(const StringArr&) = delete;
    StringArr& operator=(const StringArr&) = delete;

    // Appends s (a null s counts as a hole), doubling the room when full.
    void add(String* s);
    // Deletes the itemset of slot i and empties the slot; an empty slot is
    // reported (warning 8093) and left alone.
    void del_str(int32_t i);
    // Empties slot i without deleting its itemset.
    void rm_str(int32_t i);
    // Closes the empty slots, keeping the order.
    void compact();

    // Compact, then sort slots 0..last-1 with cmp (not stable).
    void sort(Cmp cmp);
    void xsort(long (*cmp)(XString*, XString*));
    template <class Seq> void xssort(long (*cmp)(Seq*, Seq*));

    // A listing section: the count line "<last> <name>:", then, when there
    // is an entry, the heading of the entry in slot 0 and one line per
    // entry; the interval columns when confLevel > 0. display writes every
    // entry; xdisplay and seqdisplay skip entries with a negative lift.
    void display(const char* name, Names* names, double confLevel);
    void xdisplay(const char* name, Names* names, double confLevel);
    void seqdisplay(const char* name, Names* names, double confLevel);

    String* operator[](int32_t i) const { return strs[static_cast<std::size_t>(i)]; }

    int32_t last = 0;
    int32_t holes = 0;
    std::vector<String*> strs;
    int32_t capacity;

    // Bytes held by all arrays.
    static int64_t mem_used;

private:
    template <class F> void sortWith(F cmp);
    template <class F> void sortRange(F& cmp, int32_t l, int32_t r);
    void listing(const char* name, Names* names, double confLevel, bool skipNegative);
};

template <class F> void StringArr::sortRange(F& cmp, int32_t l, int32_t r) {
    String** a = strs.data();
    while (r - l >= 10) {
        int32_t mid = l + (r - l) / 2;
        if (cmp(a[l], a[mid]) > 0) {
            std::swap(a[l], a[mid]);
        }
        if (cmp(a[l], a[r]) > 0) {
            std::swap(a[l], a[r]);
        }
        if (cmp(a[mid], a[r]) > 0) {
            std::swap(a[mid], a[r]);
        }
        std::swap(a[mid], a[r - 1]);
        String* p = a[r - 1];
        int32_t i = l;
        int32_t j = r - 1;
        for (;;) {
            while (cmp(a[++i], p) < 0) {
            }
            while (cmp(a[--j], p) > 0) {
            }
            if (i >= j) {
                break;
            }
            std::swap(a[i], a[j]);
        }
        std::swap(a[i], a[r - 1]);
        // The smaller part recursively, the larger in the loop: bounded depth.
        if (i - l < r - i) {
            sortRange(cmp, l, i - 1);
            l = i + 1;
        } else {
            sortRange(cmp, i + 1, r);
            r = i - 1;
        }
    }
    for (int32_t k = l + 1; k <= r; ++k) {
        String* v = a[k];
        int32_t j = k - 1;
        while (j >= l && cmp(a[j], v) > 0) {
            a[j + 1] = a[j];
            --j;
        }
        a[j + 1] = v;
    }
}

template <class F> void StringArr::sortWith(F cmp) {
    if (holes > 0) {
        compact();
    }
    sortRange(cmp, 0, last - 1);
}

template <class Seq> void StringArr::xssort(long (*cmp)(Seq*, Seq*)) {
    sortWith(
        [cmp](String* a, String* b) { return cmp(static_cast<Seq*>(a), static_cast<Seq*>(b)); });
}

#endif
