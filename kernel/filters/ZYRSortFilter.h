// ZYRSortFilter: collects records and values in one pass and sorts them.
//
// With a sort key (one field, or two for a second key) every record is kept
// in a record buffer with a key entry, the entries are sorted, and the
// records are handed out in key order, ascending or descending by the first
// key. For each field of a list of numeric sort-value fields every valid
// value is collected; after sorting the filter answers quantiles and the k
// smallest and largest values. The buffers start at the expected record
// count and grow as records arrive, so every kept record is delivered.
//
// ZYRInSortFilter applies this to an input, ZYROutSortFilter to records
// pushed into it.
#ifndef ZYR_KERNEL_INPUT_ZYRSORTFILTER_H
#define ZYR_KERNEL_INPUT_ZYRSORTFILTER_H

#include "kernel/base/ZYRArray.h"
#include "kernel/filters/ZYRSortTI.h"

#include <memory>

class ZYRField;
class ZYRNumericField;
class ZYRRecordBuffer;

class ZYRSortFilter {
public:
    // 0 ascending; any other value descending.
    enum OrderDirection { ZYR_ASCENDING = 0, ZYR_DESCENDING = 1 };
    // Kinds of key entry: numeric (R) or categorical (S) first and second
    // keys.
    enum PairType {
        ZYR_PT_R = 0,
        ZYR_PT_S = 1,
        ZYR_PT_RR = 2,
        ZYR_PT_RS = 3,
        ZYR_PT_SR = 4,
        ZYR_PT_SS = 5
    };

    ZYRSortFilter();
    ZYRSortFilter(const ZYRSortFilter&) = delete;
    ZYRSortFilter& operator=(const ZYRSortFilter&) = delete;
    ~ZYRSortFilter();

    void setSortKey(const ZYRField* field, OrderDirection dir);
    // Called after setSortKey; the delivered order follows the first key's
    // direction alone (a descending first key also reverses the second).
    void setSortKey2(const ZYRField* field, OrderDirection dir);
    // Keeps a copy of the list (not of the fields).
    void setSortValueFields(const ZYRArray<const ZYRNumericField*>* fields);
    void setSortValueFields(const ZYRArray<ZYRNumericField*>* fields);

    // Makes the buffers for about n records (nothing for n below 0); 0, or
    // -2 when the record buffer cannot be opened.
    short allocateBuffer(long n);
    void deallocateBuffer();
    // Keeps the current record: its key entry and record (unless a key value
    // is missing) and its valid sort values. 0, or -2 when the record buffer
    // failed.
    short memoRecord();

    void sortRecValues();
    void sortValues();
    void completeSort();
    int sortIsComplete() const { return ivRecordsSorted && ivValuesSorted; }

    // Moves the cursor to the first entry in delivery order.
    void initCursorOnBuffer();
    // Loads the record at the cursor into the record fields and moves on;
    // 1, or 0 after the last one (or when the record cannot be loaded).
    int getNextFromBuffer();

    // The collected values of a sort-value field (owned by the filter);
    // null for another field.
    ZYRArray<double>* findFieldValues(const ZYRNumericField* field) const;
    // New arrays (owned by the caller): the k smallest values, ascending,
    // and the k largest, the largest first; null for another field.
    ZYRArray<double>* getMinValues(const ZYRNumericField* field, long k) const;
    ZYRArray<double>* getMaxValues(const ZYRNumericField* field, long k) const;

    // Index (from 0) of the q-th percentile among n sorted values: the
    // nearest to q / 100 * n, exact halves toward zero, within 1 .. n, less 1.
    static long getQuantIndex(long n, double q);
    // New arrays (owned by the caller): one value a percentage, in the order
    // given, from the field's sorted values; 0.0 for a field without values;
    // null for a field that is not a sort-value field.
    ZYRArray<double>* GetQuantiles(const ZYRNumericField* field,
                                   const ZYRArray<double>* percents) const;
    ZYRArray<double>* GetQuantiles(const ZYRNumericField* field,
                                   const ZYRArray<long>* percents) const;
    // Quantiles of a numeric single key over the kept records (sorted first
    // when they are not); 0.0 each when no record was kept. Null, or -2,
    // for another kind of key.
    ZYRArray<double>* getQuantiles(const ZYRArray<long>* percents);
    short getQuantiles(long count, long* percents, double* results);

    long getKeptCount() const { return ivKeptCount; }
    PairType getPairType() const { return ivPairType; }
    int hasSortKey() const { return pivSortKey != nullptr; }

protected:
    struct Entries;
    // The value at index i of the sorted key entries (pair type 0).
    double keyValue(long i) const;
    void clearCollected();
    // Empties the key entries (the arrays stay).
    void clearKeyEntries();

    const ZYRField* pivSortKey = nullptr;
    const ZYRField* pivSortKey2 = nullptr;
    int ivAscending = 1;
    int ivAscending2 = 1;
    ZYRArray<const ZYRNumericField*>* pivSortValueFields = nullptr;
    ZYRArray<ZYRArray<double>*>* pivValueArrays = nullptr;
    int ivValuesSorted = 0;
    PairType ivPairType = ZYR_PT_R;
    std::unique_ptr<Entries> pivEntries;
    int ivRecordsSorted = 0;
    long ivCursor = 0;
    ZYRRecordBuffer* pivRecordBuffer = nullptr;
    long ivKeptCount = 0;
    ZYRArray<ZYRField*>* pivRecordFields = nullptr;
};

#endif
