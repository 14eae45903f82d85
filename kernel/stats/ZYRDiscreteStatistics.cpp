// ZYRDiscreteStatistics: counting by dictionary index, validation of stored
// values and the text form.
#include "kernel/stats/ZYRDiscreteStatistics.h"

#include "kernel/base/ZYRMsg.h"

#include <climits>
#include <cstdio>

namespace {

// Keeps weighted counts per dictionary index in an owned array, beside a total and an out-of-range
// weight. update and updateRemove change these while data is collected; the validating constructor
// takes finished counts instead, stops at the first one it must refuse and reports it through the
// helper here. The sum of frequencies is computed on demand and, once the object is marked
// complete, kept in a mutable cache that update does not touch, so collecting comes before
// setComplete.
short reportFieldError(const char* fieldName, long number, long value1, const long* value2) {
    char text1[32];
    char text2[32];
    std::snprintf(text1, sizeof text1, "%ld", value1);
    if (fieldName != nullptr) {
        ZYRMsg::exception(-2, 0, 2110, fieldName);
    }
    if (value2 == nullptr) {
        return ZYRMsg::exception(-2, 0, number, text1);
    }
    std::snprintf(text2, sizeof text2, "%ld", *value2);
    return ZYRMsg::exception(-2, 0, number, text1, text2);
}

} // namespace

ZYRDiscreteStatistics::ZYRDiscreteStatistics() : pivFrequencies(new ZYRArray<long>(0, 2)) {}

ZYRDiscreteStatistics::ZYRDiscreteStatistics(short& rc, const ZYRArray<long>* frequencies,
                                             const long outOfRange, const long total,
                                             const char* fieldName)
    : ivComplete(1), pivFrequencies(new ZYRArray<long>(0, 2)), ivOutOfRangeFrequency(outOfRange) {
    long sum = 0;
    if (frequencies != nullptr) {
        for (long i = 0; i < frequencies->numberOfElements(); ++i) {
            long f = frequencies->get(i);
            if (f < 0) {
                rc = reportFieldError(fieldName, 2051, f, nullptr);
                return;
            }
            // On overflow the true sum has no long value, so LONG_MAX stands in for it in the
            // message.
            if (__builtin_add_overflow(sum, f, &sum)) {
                rc = reportFieldError(fieldName, 2061, LONG_MAX, nullptr);
                return;
            }
        }
    }
    if (outOfRange < 0) {
        rc = reportFieldError(fieldName, 2082, outOfRange, nullptr);
        return;
    }
    long counted = 0;
    if (__builtin_add_overflow(outOfRange, sum, &counted)) {
        rc = reportFieldError(fieldName, 2061, LONG_MAX, nullptr);
        return;
    }
    // A larger total is valid, the rest being missing values. Frequencies 3, 0, 2 with 1 out of
    // range give counted 6: total 6 passes, total 5 is refused with the inserts 6 and 5.
    if (total < counted) {
        rc = reportFieldError(fieldName, 2083, counted, &total);
        return;
    }
    // The array is copied after the last check, so a refused object keeps an empty array and a
    // total of 0.
    if (frequencies != nullptr) {
        *pivFrequencies = *frequencies;
    }
    ivTotalFrequency = total;
    rc = 0;
}

ZYRDiscreteStatistics::ZYRDiscreteStatistics(const ZYRDiscreteStatistics& other)
    : ivComplete(other.ivComplete), pivFrequencies(new ZYRArray<long>(*other.pivFrequencies)),
      ivOutOfRangeFrequency(other.ivOutOfRangeFrequency), ivTotalFrequency(other.ivTotalFrequency),
      ivCachedSum(other.ivCachedSum) {}

ZYRDiscreteStatistics& ZYRDiscreteStatistics::operator=(const ZYRDiscreteStatistics& other) {
    if (this != &other) {
        // The new array is made before the old one is deleted, so an exception from new leaves
        // this object unchanged.
        ZYRArray<long>* copy = new ZYRArray<long>(*other.pivFrequencies);
        delete pivFrequencies;
        pivFrequencies = copy;
        ivComplete = other.ivComplete;
        ivOutOfRangeFrequency = other.ivOutOfRangeFrequency;
        ivTotalFrequency = other.ivTotalFrequency;
        ivCachedSum = other.ivCachedSum;
    }
    return *this;
}

ZYRDiscreteStatistics::~ZYRDiscreteStatistics() {
    delete pivFrequencies;
}

// A missing value (valid 0) adds to the total alone, whatever its index. An index beyond the end
// extends the array, and the slots in between read as 0.
short ZYRDiscreteStatistics::update(long index, int valid, long weight) {
    ivTotalFrequency += weight;
    if (valid) {
        if (index >= 0) {
            pivFrequencies->replaceAtPosition(index, pivFrequencies->get(index) + weight);
        } else {
            ivOutOfRangeFrequency += weight;
        }
    }
    return 0;
}

short ZYRDiscreteStatistics::updateRemove(long index, int valid, long weight) {
    ivTotalFrequency -= weight;
    if (valid) {
        if (index >= 0) {
            pivFrequencies->replaceAtPosition(index, pivFrequencies->get(index) - weight);
        } else {
            ivOutOfRangeFrequency -= weight;
        }
    }
    return 0;
}

// The array must come from new, as the destructor deletes it, and must not be the one already
// held, which is deleted first.
void ZYRDiscreteStatistics::updateFrequencies(ZYRArray<long>* frequencies) {
    delete pivFrequencies;
    pivFrequencies = frequencies != nullptr ? frequencies : new ZYRArray<long>(0, 2);
}

void ZYRDiscreteStatistics::resetAll() {
    ivComplete = 0;
    ivOutOfRangeFrequency = 0;
    ivTotalFrequency = 0;
    // -1 means unknown; 0 would pass as a valid cached sum.
    ivCachedSum = -1;
    pivFrequencies->removeAll();
}

long ZYRDiscreteStatistics::getSumOfFrequencies() const {
    if (ivCachedSum >= 0) {
        return ivCachedSum;
    }
    long sum = 0;
    for (long i = 0; i < pivFrequencies->numberOfElements(); ++i) {
        sum += pivFrequencies->get(i);
    }
    if (ivComplete == 1) {
        ivCachedSum = sum;
    }
    return sum;
}

long ZYRDiscreteStatistics::getNumberOfValues() const {
    long n = 0;
    for (long i = 0; i < pivFrequencies->numberOfElements(); ++i) {
        if (pivFrequencies->get(i) > 0) {
            ++n;
        }
    }
    return n;
}

// best starts below 0 so that an array of zeros still yields index 0. The strict comparison keeps
// the first of equal maxima: 1, 4, 2, 4 gives 1.
long ZYRDiscreteStatistics::getMode() const {
    long mode = -1;
    long best = -1;
    for (long i = 0; i < pivFrequencies->numberOfElements(); ++i) {
        if (pivFrequencies->get(i) > best) {
            best = pivFrequencies->get(i);
            mode = i;
        }
    }
    return mode;
}

// Printing a complete object also fills its sum cache, through getSumOfFrequencies.
std::ostream& operator<<(std::ostream& os, const ZYRDiscreteStatistics& stats) {
    os << "Total frequency:    " << stats.getTotalFrequency() << "\n";
    os << "Sum of frequencies: " << stats.getSumOfFrequencies() << "\n";
    os << "Complete:           " << stats.isComplete() << "\n";
    os << "Out of range freq.: " << stats.getOutOfRangeFrequency() << "\n";
    os << "Most frequent index:" << stats.getMode() << "\n";
    const ZYRArray<long>* f = stats.getFrequencies();
    for (long i = 0; i < f->numberOfElements(); ++i) {
        os << i << ": " << f->get(i) << "\n";
    }
    return os;
}
