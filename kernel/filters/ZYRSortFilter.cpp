// ZYRSortFilter: key entries and kept records, collected values, sorting,
// delivery order and quantiles.
#include "kernel/filters/ZYRSortFilter.h"

#include "kernel/base/ZYRSort.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/filters/ZYRRecordBuffer.h"
#include "kernel/params/ZYRMiningParameters.h"

#include <cmath>

// One array of key entries for each pair type; only the one of the current
// pair type exists.
struct ZYRSortFilter::Entries {
    std::unique_ptr<ZYRSortTIArray<double>> r;
    std::unique_ptr<ZYRSortTIArray<ZYRSortSVal>> s;
    std::unique_ptr<ZYRSortTIArray<ZYRSortRRPair>> rr;
    std::unique_ptr<ZYRSortTIArray<ZYRSortRSPair>> rs;
    std::unique_ptr<ZYRSortTIArray<ZYRSortSRPair>> sr;
    std::unique_ptr<ZYRSortTIArray<ZYRSortSSPair>> ss;

    // The pair type is fixed when the entries are made, so the keys have to be set before
    // allocateBuffer. A new pair type needs a member, a case here, a branch in apply and both a
    // case and a branch in memoRecord.
    Entries(PairType type, long capacity) {
        switch (type) {
        case ZYR_PT_R:
            r = std::make_unique<ZYRSortTIArray<double>>(capacity);
            break;
        case ZYR_PT_S:
            s = std::make_unique<ZYRSortTIArray<ZYRSortSVal>>(capacity);
            break;
        case ZYR_PT_RR:
            rr = std::make_unique<ZYRSortTIArray<ZYRSortRRPair>>(capacity);
            break;
        case ZYR_PT_RS:
            rs = std::make_unique<ZYRSortTIArray<ZYRSortRSPair>>(capacity);
            break;
        case ZYR_PT_SR:
            sr = std::make_unique<ZYRSortTIArray<ZYRSortSRPair>>(capacity);
            break;
        case ZYR_PT_SS:
            ss = std::make_unique<ZYRSortTIArray<ZYRSortSSPair>>(capacity);
            break;
        }
    }

    // Calls f with the array that exists.
    template <class F> void apply(F f) {
        if (r) {
            f(*r);
        } else if (s) {
            f(*s);
        } else if (rr) {
            f(*rr);
        } else if (rs) {
            f(*rs);
        } else if (sr) {
            f(*sr);
        } else if (ss) {
            f(*ss);
        }
    }

    long slot(long i) {
        long out = -1;
        apply([&](auto& a) { out = a[i].slot; });
        return out;
    }
};

namespace {

bool isNumericKey(const ZYRField* f) {
    ZYR_FieldType t = f->getFieldType();
    return t == ZYR_FT_CONTINUOUS || t == ZYR_FT_DISCRETE_NUMERIC || t == ZYR_FT_NUMERIC;
}

// A numeric key value; false when it is missing.
bool numericKey(const ZYRField* f, double& v) {
    return f->getRealValue(v) != 0;
}

// The text of a categorical key value, a pointer into the field's stable
// dictionary (texts there are never moved or removed); false when missing.
bool textKey(const ZYRField* f, const char*& text) {
    if (!f->hasValidValue()) {
        return false;
    }
    auto* c = dynamic_cast<ZYRCategoricalField*>(const_cast<ZYRField*>(f));
    if (c == nullptr) {
        return false;
    }
    long s = c->getStableIndex();
    const ZYRHashTable* table = c->getStableHashTable();
    // Key entries store this pointer and not a copy of the text, so the dictionary has to outlive
    // the sort.
    text = (s >= 0 && table != nullptr) ? table->originalSafe(s) : nullptr;
    return text != nullptr;
}

// Room for n records and a little more: ceil(1.02 n).
long withMargin(long n) {
    // Rounds the 2 percent up in whole numbers: 100 gives 102, 10 gives 11 and 0 stays 0.
    return n + (2 * n + 99) / 100;
}

} // namespace

ZYRSortFilter::ZYRSortFilter() = default;

ZYRSortFilter::~ZYRSortFilter() {
    deallocateBuffer();
    delete pivSortValueFields;
    delete pivRecordFields;
}

// Sets a single key and drops a second one. The field is only pointed to and memoRecord reads it
// for each record, so it has to live as long as records are kept.
void ZYRSortFilter::setSortKey(const ZYRField* field, OrderDirection dir) {
    pivSortKey = field;
    pivSortKey2 = nullptr;
    ivAscending = dir == ZYR_ASCENDING ? 1 : 0;
    ivPairType = (field != nullptr && isNumericKey(field)) ? ZYR_PT_R : ZYR_PT_S;
}

void ZYRSortFilter::setSortKey2(const ZYRField* field, OrderDirection dir) {
    if (pivSortKey == nullptr || field == nullptr) {
        return;
    }
    pivSortKey2 = field;
    ivAscending2 = dir == ZYR_ASCENDING ? 1 : 0;
    bool first = isNumericKey(pivSortKey);
    bool second = isNumericKey(field);
    ivPairType = first ? (second ? ZYR_PT_RR : ZYR_PT_RS) : (second ? ZYR_PT_SR : ZYR_PT_SS);
}

void ZYRSortFilter::setSortValueFields(const ZYRArray<const ZYRNumericField*>* fields) {
    delete pivSortValueFields;
    pivSortValueFields =
        fields != nullptr ? new ZYRArray<const ZYRNumericField*>(*fields) : nullptr;
    // Array i holds the values of field i, so the arrays of the old list cannot serve the new one.
    // Values are collected again only after the next allocateBuffer.
    clearCollected();
    pivValueArrays = nullptr;
    ivValuesSorted = 0;
}

void ZYRSortFilter::setSortValueFields(const ZYRArray<ZYRNumericField*>* fields) {
    if (fields == nullptr) {
        setSortValueFields(static_cast<const ZYRArray<const ZYRNumericField*>*>(nullptr));
        return;
    }
    // An array of pointers does not convert to an array of const pointers, so the list is copied
    // element by element. The local copy may die here, because the call below makes its own.
    ZYRArray<const ZYRNumericField*> copy(nullptr, fields->numberOfElements());
    for (long i = 0; i < fields->numberOfElements(); ++i) {
        copy.addAsLast(fields->get(i));
    }
    setSortValueFields(&copy);
}

// Leaves ivKeptCount alone. That member serves as the entry count, so the caller has to reset it
// before records are kept again.
void ZYRSortFilter::clearKeyEntries() {
    if (pivEntries) {
        pivEntries->apply([](auto& a) { a.clear(); });
    }
}

void ZYRSortFilter::clearCollected() {
    if (pivValueArrays != nullptr) {
        for (long i = 0; i < pivValueArrays->numberOfElements(); ++i) {
            delete pivValueArrays->get(i);
        }
        delete pivValueArrays;
        pivValueArrays = nullptr;
    }
}

// Needs ivKeptCount at 0, as deallocateBuffer leaves it: the key entries are made new and empty,
// while memoRecord numbers slots from that count. An existing record buffer is used again,
// whatever its capacity, because memoRecord enlarges it on demand.
short ZYRSortFilter::allocateBuffer(long n) {
    if (n < 0) {
        return 0;
    }
    long m = withMargin(n);
    if (pivSortKey != nullptr) {
        pivEntries = std::make_unique<Entries>(ivPairType, m);
        if (pivRecordBuffer == nullptr) {
            pivRecordBuffer = new ZYRRecordBuffer(pivRecordFields, m);
            pivRecordBuffer->setTempSpaceDirectory(ZYRMiningParameters::pcvTempDirectory);
            if (pivRecordBuffer->open() < 0) {
                return -2;
            }
        }
    }
    if (pivSortValueFields != nullptr) {
        clearCollected();
        long count = pivSortValueFields->numberOfElements();
        pivValueArrays = new ZYRArray<ZYRArray<double>*>(nullptr, count);
        for (long i = 0; i < count; ++i) {
            pivValueArrays->addAsLast(new ZYRArray<double>(0.0, m));
        }
    }
    ivRecordsSorted = 0;
    ivValuesSorted = 0;
    return 0;
}

// Keys and field lists stay, so allocateBuffer can start a new collection with the same settings.
void ZYRSortFilter::deallocateBuffer() {
    delete pivRecordBuffer;
    pivRecordBuffer = nullptr;
    pivEntries.reset();
    clearCollected();
    ivRecordsSorted = 0;
    ivValuesSorted = 0;
    ivKeptCount = 0;
}

// Works in two halves. The first reads the key, stores the record in the next slot and adds an
// entry of key and slot; the second appends the sort values. A record with a missing key is thus
// left out of the sorted delivery, but its values still count. A failed record buffer returns
// before the second half.
short ZYRSortFilter::memoRecord() {
    if (pivSortKey != nullptr && pivEntries && pivRecordBuffer != nullptr) {
        double v1 = 0.0;
        double v2 = 0.0;
        const char* t1 = nullptr;
        const char* t2 = nullptr;
        bool have = false;
        switch (ivPairType) {
        case ZYR_PT_R:
            have = numericKey(pivSortKey, v1);
            break;
        case ZYR_PT_S:
            have = textKey(pivSortKey, t1);
            break;
        case ZYR_PT_RR:
            have = numericKey(pivSortKey, v1) && numericKey(pivSortKey2, v2);
            break;
        case ZYR_PT_RS:
            have = numericKey(pivSortKey, v1) && textKey(pivSortKey2, t2);
            break;
        case ZYR_PT_SR:
            have = textKey(pivSortKey, t1) && numericKey(pivSortKey2, v2);
            break;
        case ZYR_PT_SS:
            have = textKey(pivSortKey, t1) && textKey(pivSortKey2, t2);
            break;
        }
        if (have) {
            long slot = ivKeptCount;
            if (slot >= pivRecordBuffer->getCapacity()) {
                // More records than the input said it had.
                long grown = 2 * pivRecordBuffer->getCapacity();
                // Doubling keeps the number of enlargements small, and the floor of 16 gets a
                // buffer of capacity 0 started: 0 goes to 16, 100 to 200.
                if (pivRecordBuffer->growCapacity(grown > 16 ? grown : 16) < 0) {
                    return -2;
                }
            }
            // Stored before the entry is added, so a failure leaves no entry that points to an
            // empty slot.
            if (pivRecordBuffer->storeRecord(slot, pivRecordFields) < 0) {
                return -2;
            }
            Entries& e = *pivEntries;
            if (e.r) {
                e.r->add(v1, slot);
            } else if (e.s) {
                e.s->add(ZYRSortSVal{t1}, slot);
            } else if (e.rr) {
                e.rr->add(ZYRSortRRPair{v1, v2}, slot);
            } else if (e.rs) {
                e.rs->add(ZYRSortRSPair{v1, t2}, slot);
            } else if (e.sr) {
                e.sr->add(ZYRSortSRPair{t1, v2}, slot);
            } else if (e.ss) {
                e.ss->add(ZYRSortSSPair{t1, t2}, slot);
            }
            ++ivKeptCount;
            // The new entry stands at the end, out of order, so the next sortRecValues has to sort
            // again.
            ivRecordsSorted = 0;
        }
    }
    if (pivSortValueFields != nullptr && pivValueArrays != nullptr) {
        for (long i = 0; i < pivSortValueFields->numberOfElements(); ++i) {
            const ZYRNumericField* f = pivSortValueFields->get(i);
            double v = 0.0;
            if (f != nullptr && f->getRealValue(v)) {
                pivValueArrays->get(i)->addAsLast(v);
                ivValuesSorted = 0;
            }
        }
    }
    return 0;
}

// Only the entries move; the records stay in their slots and are found through the slot in the
// entry. The cursor is set only when a sort takes place, so a later call, such as from
// getQuantiles, does not disturb a delivery under way.
void ZYRSortFilter::sortRecValues() {
    if (pivSortKey != nullptr && pivEntries && !ivRecordsSorted) {
        long n = ivKeptCount;
        pivEntries->apply([n](auto& a) { ZYRSquickSortTI(a.entries(), 0, n - 1); });
        initCursorOnBuffer();
    }
    // Set without a sort key too, or sortIsComplete would never be true for a filter that only
    // collects values.
    ivRecordsSorted = 1;
}

// Sorts each array in place and ascending, which getMinValues, getMaxValues and GetQuantiles rely
// on. An empty array gives the range 0 to -1, with nothing to sort.
void ZYRSortFilter::sortValues() {
    if (pivValueArrays != nullptr && !ivValuesSorted) {
        for (long i = 0; i < pivValueArrays->numberOfElements(); ++i) {
            ZYRArray<double>* a = pivValueArrays->get(i);
            zyrQuickSort(a->array(), 0, static_cast<int>(a->numberOfElements() - 1));
        }
    }
    ivValuesSorted = 1;
}

void ZYRSortFilter::completeSort() {
    sortRecValues();
    sortValues();
}

void ZYRSortFilter::initCursorOnBuffer() {
    // Needs the final record count: with 5 records a descending delivery starts at entry 4, and
    // with none at -1, which getNextFromBuffer treats as the end.
    ivCursor = ivAscending ? 0 : ivKeptCount - 1;
}

int ZYRSortFilter::getNextFromBuffer() {
    if (!pivEntries || pivRecordBuffer == nullptr || ivCursor < 0 || ivCursor >= ivKeptCount) {
        return 0;
    }
    long slot = pivEntries->slot(ivCursor);
    // Moved before the load, so a record that cannot be loaded is passed over by the next call.
    ivCursor += ivAscending ? 1 : -1;
    return pivRecordBuffer->retrieveRecord(slot, pivRecordFields) == 0 ? 1 : 0;
}

ZYRArray<double>* ZYRSortFilter::findFieldValues(const ZYRNumericField* field) const {
    if (pivSortValueFields == nullptr || pivValueArrays == nullptr || field == nullptr) {
        return nullptr;
    }
    long i = pivSortValueFields->find(field);
    return i >= 0 ? pivValueArrays->get(i) : nullptr;
}

ZYRArray<double>* ZYRSortFilter::getMinValues(const ZYRNumericField* field, long k) const {
    const ZYRArray<double>* values = findFieldValues(field);
    if (values == nullptr) {
        return nullptr;
    }
    long n = values->numberOfElements();
    // Fewer than k values give a shorter array, not a padded one.
    long take = k < n ? k : n;
    ZYRArray<double>* out = new ZYRArray<double>(0.0, take);
    for (long i = 0; i < take; ++i) {
        out->addAsLast(values->get(i));
    }
    return out;
}

ZYRArray<double>* ZYRSortFilter::getMaxValues(const ZYRNumericField* field, long k) const {
    const ZYRArray<double>* values = findFieldValues(field);
    if (values == nullptr) {
        return nullptr;
    }
    long n = values->numberOfElements();
    long take = k < n ? k : n;
    ZYRArray<double>* out = new ZYRArray<double>(0.0, take);
    for (long i = 0; i < take; ++i) {
        out->addAsLast(values->get(n - 1 - i));
    }
    return out;
}

// Works with ranks from 1 and returns an index from 0. For n = 5 and q = 50, x is 2.5, ceil(2.0)
// gives rank 2 and the index is 1; for q = 100 rank 5 gives index 4. Rank 0, as from q = 0, is
// raised to 1.
long ZYRSortFilter::getQuantIndex(long n, double q) {
    double x = q / 100.0 * static_cast<double>(n);
    long i =
        x >= 0 ? static_cast<long>(std::ceil(x - 0.5)) : static_cast<long>(std::floor(x + 0.5));
    if (i < 1) {
        i = 1;
    }
    // Tested after the lower bound, so n = 0 ends in rank 0 and index -1, which keyValue answers
    // with 0.0.
    if (i > n) {
        i = n;
    }
    return i - 1;
}

// Being const, it cannot sort: sortValues or completeSort has to run first, or the ranks are taken
// from values in order of arrival. getQuantiles, with a small g, reads the sort key and sorts for
// itself.
ZYRArray<double>* ZYRSortFilter::GetQuantiles(const ZYRNumericField* field,
                                              const ZYRArray<double>* percents) const {
    const ZYRArray<double>* values = findFieldValues(field);
    if (values == nullptr || percents == nullptr) {
        return nullptr;
    }
    long n = values->numberOfElements();
    ZYRArray<double>* out = new ZYRArray<double>(0.0, percents->numberOfElements());
    for (long p = 0; p < percents->numberOfElements(); ++p) {
        out->addAsLast(values->get(getQuantIndex(n, percents->get(p))));
    }
    return out;
}

ZYRArray<double>* ZYRSortFilter::GetQuantiles(const ZYRNumericField* field,
                                              const ZYRArray<long>* percents) const {
    if (percents == nullptr) {
        return nullptr;
    }
    ZYRArray<double> asReal(0.0, percents->numberOfElements());
    for (long p = 0; p < percents->numberOfElements(); ++p) {
        asReal.addAsLast(static_cast<double>(percents->get(p)));
    }
    return GetQuantiles(field, &asReal);
}

double ZYRSortFilter::keyValue(long i) const {
    if (!pivEntries || !pivEntries->r || i < 0 || i >= ivKeptCount) {
        return 0.0;
    }
    return (*pivEntries->r)[i].key;
}

// The caller provides room for count results, which come in the order of percents.
short ZYRSortFilter::getQuantiles(long count, long* percents, double* results) {
    if (pivSortKey == nullptr || ivPairType != ZYR_PT_R || percents == nullptr ||
        results == nullptr) {
        return -2;
    }
    sortRecValues();
    for (long p = 0; p < count; ++p) {
        results[p] = keyValue(getQuantIndex(ivKeptCount, static_cast<double>(percents[p])));
    }
    return 0;
}

ZYRArray<double>* ZYRSortFilter::getQuantiles(const ZYRArray<long>* percents) {
    if (pivSortKey == nullptr || ivPairType != ZYR_PT_R || percents == nullptr) {
        return nullptr;
    }
    // When records were added since the last sort, this also puts the delivery cursor back to the
    // start.
    sortRecValues();
    ZYRArray<double>* out = new ZYRArray<double>(0.0, percents->numberOfElements());
    for (long p = 0; p < percents->numberOfElements(); ++p) {
        out->addAsLast(keyValue(getQuantIndex(ivKeptCount, static_cast<double>(percents->get(p)))));
    }
    return out;
}
