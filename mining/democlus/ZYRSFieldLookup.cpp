// Field look-ups by exact name (first match wins), statistics copying from a
// same-named field, and the default histogram limits of a continuous field.
#include "mining/democlus/ZYRSFieldLookup.h"

#include "kernel/base/ZYRMsg.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Number of the message that the reporting look-ups raise through reportingLookup. The index
// look-ups and the set...Statistics functions call positionOf directly, so a missing name there
// gives -1 or leaves the field as it is, without a message.
constexpr long cvFieldNotFound = 3113;

// Linear search that skips null entries and unnamed fields. A result of 0 or more therefore means
// a non-null entry, which lets callers use fields->get(i) without another test. A null name or
// list counts as not found.
template <class F> long positionOf(const char* name, const ZYRArray<F*>* fields) {
    if (name == nullptr || fields == nullptr) {
        return -1;
    }
    for (long i = 0; i < fields->numberOfElements(); ++i) {
        F* f = fields->get(i);
        if (f != nullptr && f->getName() != nullptr && std::strcmp(f->getName(), name) == 0) {
            return i;
        }
    }
    return -1;
}

template <class F>
short reportingLookup(const char* name, const ZYRArray<F*>* fields, long& index) {
    long i = positionOf(name, fields);
    if (i < 0) {
        // The name is replaced by an empty text when null, so the message never receives a null
        // pointer; index is not written on this path.
        return ZYRMsg::exception(-2, 2, cvFieldNotFound, name != nullptr ? name : "");
    }
    index = i;
    return 0;
}

} // namespace

short findDiscField(const char* name, const ZYRArray<ZYRField*>* fields, long& index) {
    return reportingLookup(name, fields, index);
}

short findContField(const char* name, const ZYRArray<ZYRNumericField*>* fields, long& index) {
    return reportingLookup(name, fields, index);
}

short findNumField(const char* name, const ZYRArray<ZYRNumericField*>* fields) {
    long index = 0;
    return reportingLookup(name, fields, index);
}

short findCatField(const char* name, const ZYRArray<ZYRCategoricalField*>* fields) {
    long index = 0;
    return reportingLookup(name, fields, index);
}

void findNumField(const char* name, const ZYRArray<ZYRNumericField*>* fields, long& index) {
    index = positionOf(name, fields);
}

void findCatField(const char* name, const ZYRArray<ZYRCategoricalField*>* fields, long& index) {
    index = positionOf(name, fields);
}

short setContStatistics(ZYRNumericField* field, const ZYRArray<ZYRNumericField*>* fields,
                        int copy) {
    // A null field passes a null name and ends as not found, so field can be used freely below.
    long i = positionOf(field != nullptr ? field->getName() : nullptr, fields);
    if (i < 0) {
        return 0;
    }
    const ZYRContinuousStatistics* other = fields->get(i)->getContinuousStatistics();
    if (other == nullptr) {
        return 0;
    }
    if (copy) {
        field->setStatistics(*other);
        return 0;
    }
    ZYRContinuousStatistics* own = field->getContinuousStatistics();
    if (own == nullptr) {
        return 0;
    }
    // Explicit bucket limits take precedence; only without them is the layout described by the two
    // outer limits and a bucket count.
    const ZYRArray<double>* limits = other->getBucketLimitsList();
    if (limits != nullptr && limits->numberOfElements() >= 1) {
        own->updateBucketLimits(limits);
    } else {
        own->updateLimits(other->getLowestLimit(), other->getHighestLimit());
        own->updateNumberOfHistoBuckets(other->getNumberOfBuckets());
    }
    return 0;
}

short setNumStatistics(ZYRNumericField* field, const ZYRArray<ZYRNumericField*>* fields, int copy) {
    long i = positionOf(field != nullptr ? field->getName() : nullptr, fields);
    if (i < 0) {
        return 0;
    }
    ZYRNumericField* other = fields->get(i);
    // The returned list belongs to this function and is released on return.
    std::unique_ptr<ZYRArray<double>> values(other->getAllRealValues());
    if (values != nullptr) {
        field->setValueRange(values.get());
    }
    if (copy && other->getDiscreteStatistics() != nullptr) {
        field->setStatistics(*other->getDiscreteStatistics());
    }
    return 0;
}

short setCatStatistics(ZYRCategoricalField* field, const ZYRArray<ZYRCategoricalField*>* fields,
                       int copy) {
    long i = positionOf(field != nullptr ? field->getName() : nullptr, fields);
    if (i < 0) {
        return 0;
    }
    ZYRCategoricalField* other = fields->get(i);
    std::unique_ptr<ZYRArray<char*>> values(other->getAllStringValues());
    if (values != nullptr) {
        field->setValueRange(values.get());
        // The strings are separate allocations that the list does not free, and they may go only
        // after setValueRange has read them.
        for (long k = 0; k < values->numberOfElements(); ++k) {
            delete[] values->get(k);
        }
    }
    if (copy && other->getDiscreteStatistics() != nullptr) {
        field->setStatistics(*other->getDiscreteStatistics());
    }
    return 0;
}

void computeContinuousDefaults(ZYRContinuousStatistics* statistics, double* lowest,
                               double* highest) {
    *lowest = statistics->getLowestLimit();
    *highest = statistics->getHighestLimit();
    double mean = statistics->getMean();
    double sigma = std::sqrt(statistics->getVariance());
    long n = statistics->getNumberOfBuckets();
    // Without spread or buckets there is no width to work out, so the statistics' own limits are
    // returned unrounded.
    if (sigma == 0.0 || n == 0) {
        return;
    }
    // The limits only ever move inwards: mean 50 and sigma 10 turn 0 to 100 into 30 to 70, while
    // sigma 100 leaves them alone.
    if (mean - 2 * sigma > *lowest) {
        *lowest = mean - 2 * sigma;
    }
    if (mean + 2 * sigma < *highest) {
        *highest = mean + 2 * sigma;
    }
    // Kept because *highest is overwritten by the rounding, and the loop at the end needs the
    // limit from before it.
    double top = *highest;
    double raw = (*highest - *lowest) / n;
    if (!(raw > 0.0) || !std::isfinite(raw)) {
        // Equal or unbounded limits give no bucket width to round.
        return;
    }
    double e = std::log10(raw);
    double k = std::floor(e);
    double r = e - k;
    double p = std::pow(10.0, k);
    double w;
    // Splits raw into a power of ten and a remainder and takes the next larger step: 1.5 becomes
    // 2, 0.03 becomes 0.05 and 60 becomes 100. A raw width of exactly 5 already moves on to 10.
    if (r >= std::log10(5.0)) {
        w = 10 * p;
    } else if (r < std::log10(2.0)) {
        w = 2 * p;
    } else {
        w = 5 * p;
    }
    *lowest = w * std::floor(*lowest / w);
    *highest = *lowest + n * w;
    // Rounding up the width can leave buckets that start at or above top. With 30 to 70, 10
    // buckets and w = 5, *highest starts at 80 and drops to 75 and 70, leaving 8 buckets; at least
    // one is kept.
    while (*highest - w >= top && n > 1) {
        *highest -= w;
        --n;
        statistics->updateNumberOfHistoBuckets(n);
    }
}
