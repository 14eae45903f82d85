// ZYRDBasicPartition: the statistics of one partition of a statistics
// result, empty or copied from stored statistics.
#include "kernel/results/ZYRDBasicPartition.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/results/ZYRDBasicDescrStatsResult.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Message arguments go through here, so a missing name appears as empty text and no null pointer
// is handed on.
const char* text(const char* s) {
    return s != nullptr ? s : "";
}

// The cast is needed because %i takes an int, while the counts are long.
std::string asInt(long value) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%i", static_cast<int>(value));
    return buf;
}

// %g gives six significant digits and drops trailing zeros: 2e-6 becomes 2e-06 and 100.0 becomes
// 100.
std::string asG(double value) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%g", value);
    return buf;
}

// Missing statistics and statistics without a frequency list both count as 0, so checkGiven can
// compare the two sides without testing for null.
long frequencyCount(const ZYRDiscreteStatistics* s) {
    return (s != nullptr && s->getFrequencies() != nullptr)
               ? s->getFrequencies()->numberOfElements()
               : 0;
}

// Empty statistics with the buckets of the given ones.
ZYRContinuousStatistics* sameBuckets(const ZYRContinuousStatistics* model) {
    if (model == nullptr) {
        return new ZYRContinuousStatistics();
    }
    const ZYRArray<double>* limits = model->getBucketLimitsList();
    // An explicit list of limits takes precedence. The equal-width description below is used when
    // there is none.
    if (limits != nullptr && limits->numberOfElements() > 0) {
        return new ZYRContinuousStatistics(limits, model->getWidthUnit());
    }
    return new ZYRContinuousStatistics(model->getNumberOfBuckets(), model->getBucketWidth(),
                                       model->getLowestLimit(), model->getHighestLimit(),
                                       model->getWidthUnit());
}

} // namespace

ZYRDBasicPartition::ZYRDBasicPartition() = default;

// Builds a partition that is ready to count records. Errors come back in rc, because a constructor
// has no return value; after a negative rc the object exists but isn't in the owner's list, so the
// caller still has to delete it.
ZYRDBasicPartition::ZYRDBasicPartition(short& rc, const char* name,
                                       ZYRDBasicDescrStatsResult* owner)
    : pivResult(owner), pivName(zyrNewStr(name)) {
    rc = 0;
    if (owner == nullptr) {
        rc = ZYRMsg::exception(-2, 0, 2069, text(name));
        return;
    }
    // The field lists of the owner decide how many statistics are created, so they must be set up
    // first.
    if (!owner->isInitialized()) {
        rc = ZYRMsg::exception(-2, 0, 2116, text(owner->getName()), text(name));
        return;
    }
    long d = owner->numberOfDiscreteFields();
    long c = owner->numberOfContinuousFields();
    // One entry is made for each field, even where a field is null, so entry k belongs to field k.
    // The other methods here rely on that.
    pivDiscrStatistics = new ZYRArray<ZYRDiscreteStatistics*>(nullptr, d);
    for (long k = 0; k < d; ++k) {
        pivDiscrStatistics->addAsLast(new ZYRDiscreteStatistics());
    }
    pivContStatistics = new ZYRArray<ZYRContinuousStatistics*>(nullptr, c);
    for (long k = 0; k < c; ++k) {
        const ZYRNumericField* field = owner->getContinuousFields()->get(k);
        pivContStatistics->addAsLast(
            sameBuckets(field != nullptr ? field->getContinuousStatistics() : nullptr));
    }
    // Registering comes last, so the owner's list doesn't receive a partition that is half built.
    registerWithOwner();
}

// Builds a partition from finished statistics. They are copied, so the caller keeps its own. If a
// check fails, what was copied up to then stays in the object until the destructor frees it, and
// the owner's list is unchanged.
ZYRDBasicPartition::ZYRDBasicPartition(short& rc, const char* name,
                                       ZYRDBasicDescrStatsResult* owner,
                                       const ZYRArray<ZYRContinuousStatistics*>* continuous,
                                       const ZYRArray<ZYRDiscreteStatistics*>* discrete)
    : pivResult(owner), pivName(zyrNewStr(name)) {
    rc = 0;
    if (owner == nullptr) {
        rc = ZYRMsg::exception(-2, 0, 2069, text(name));
        return;
    }
    rc = checkGiven(continuous, discrete);
    if (rc < 0) {
        return;
    }
    registerWithOwner();
}

// Compares the given statistics with those of the owner's fields and copies them as it goes. The
// owner's side is checked first, since the later loops use its fields and statistics without
// testing them for null. Returns 0, or the code of the first message.
short ZYRDBasicPartition::checkGiven(const ZYRArray<ZYRContinuousStatistics*>* continuous,
                                     const ZYRArray<ZYRDiscreteStatistics*>* discrete) {
    const ZYRDBasicDescrStatsResult* owner = pivResult;
    const char* ownerName = text(owner->getName());
    const char* name = text(pivName);
    long d = owner->numberOfDiscreteFields();
    long c = owner->numberOfContinuousFields();
    for (long k = 0; k < d; ++k) {
        const ZYRField* field = owner->getDiscreteFields()->get(k);
        if (field == nullptr || field->getDiscreteStatistics() == nullptr ||
            !field->getDiscreteStatistics()->isComplete()) {
            return ZYRMsg::exception(-2, 0, 2026, ownerName);
        }
    }
    for (long k = 0; k < c; ++k) {
        const ZYRNumericField* field = owner->getContinuousFields()->get(k);
        // Continuous fields need just their basic statistics complete, a different test from the
        // one for discrete fields above.
        if (field == nullptr || field->getContinuousStatistics() == nullptr ||
            !field->getContinuousStatistics()->isBasicStatisticsComplete()) {
            return ZYRMsg::exception(-2, 0, 2026, ownerName);
        }
    }

    pivDiscrStatistics = new ZYRArray<ZYRDiscreteStatistics*>(nullptr, d);
    if (discrete == nullptr) {
        // Leaving out the list is accepted when the owner has no discrete fields; otherwise it is
        // reported as 0 given.
        if (d > 0) {
            return ZYRMsg::exception(-2, 0, 2070, name, "0", ownerName, asInt(d).c_str());
        }
    } else {
        // The clean-up on the next line changes the array, so it works on a copy of the pointer
        // list and the caller's list keeps its entries.
        ZYRArray<ZYRDiscreteStatistics*> given(*discrete);
        given.removeInitValues();
        if (given.numberOfElements() != d) {
            return ZYRMsg::exception(-2, 0, 2070, name, asInt(given.numberOfElements()).c_str(),
                                     ownerName, asInt(d).c_str());
        }
        for (long k = 0; k < d; ++k) {
            const ZYRField* field = owner->getDiscreteFields()->get(k);
            long have = frequencyCount(given.get(k));
            long allowed = frequencyCount(field->getDiscreteStatistics());
            // Fewer frequencies than the field has are accepted, more are not: for a field with 2
            // values, 1 or 2 pass and 3 gives message 2071.
            if (have > allowed) {
                return ZYRMsg::exception(-2, 0, 2071, text(field->getName()), name,
                                         asInt(have).c_str(), ownerName, asInt(allowed).c_str());
            }
            pivDiscrStatistics->addAsLast(new ZYRDiscreteStatistics(*given.get(k)));
        }
    }

    pivContStatistics = new ZYRArray<ZYRContinuousStatistics*>(nullptr, c);
    if (continuous == nullptr) {
        if (c > 0) {
            return ZYRMsg::exception(-2, 0, 2072, name, "0", ownerName, asInt(c).c_str());
        }
        // No continuous statistics and no continuous fields is a valid match; the partition keeps
        // an empty list.
        return 0;
    }
    ZYRArray<ZYRContinuousStatistics*> given(*continuous);
    given.removeInitValues();
    if (given.numberOfElements() != c) {
        return ZYRMsg::exception(-2, 0, 2072, name, asInt(given.numberOfElements()).c_str(),
                                 ownerName, asInt(c).c_str());
    }
    for (long k = 0; k < c; ++k) {
        const ZYRNumericField* field = owner->getContinuousFields()->get(k);
        const ZYRContinuousStatistics* own = field->getContinuousStatistics();
        const ZYRContinuousStatistics* s = given.get(k);
        const char* fieldName = text(field->getName());
        // Frequencies are kept by bucket number, so they can be compared between partition and
        // field only if both have the same number of buckets.
        if (s->getNumberOfBuckets() != own->getNumberOfBuckets()) {
            return ZYRMsg::exception(-2, 0, 2073, fieldName, name,
                                     asInt(s->getNumberOfBuckets()).c_str(), ownerName,
                                     asInt(own->getNumberOfBuckets()).c_str());
        }
        // The limits may differ by up to 1e-6, an absolute amount that does not grow with the
        // limits. Against an own limit of 0, 5e-7 passes and 2e-6 is refused.
        if (std::fabs(s->getLowestLimit() - own->getLowestLimit()) > 1e-6) {
            return ZYRMsg::exception(-2, 0, 2074, fieldName, name, asG(s->getLowestLimit()).c_str(),
                                     ownerName, asG(own->getLowestLimit()).c_str());
        }
        if (std::fabs(s->getHighestLimit() - own->getHighestLimit()) > 1e-6) {
            return ZYRMsg::exception(-2, 0, 2075, fieldName, name,
                                     asG(s->getHighestLimit()).c_str(), ownerName,
                                     asG(own->getHighestLimit()).c_str());
        }
        // Copied after all three checks have passed for this field.
        pivContStatistics->addAsLast(new ZYRContinuousStatistics(*s));
    }
    return 0;
}

void ZYRDBasicPartition::registerWithOwner() {
    // A reference to the owner's pointer, not a copy of it, so that the list created below is
    // stored in the owner.
    ZYRArray<ZYRDBasicPartition*>*& list = pivResult->pivPartitions;
    if (list == nullptr) {
        list = new ZYRArray<ZYRDBasicPartition*>(nullptr, 2);
    }
    // The place in this list is the partition's number, so numbers follow the order of creation.
    list->addAsLast(this);
}

// Leaves the owner's list first, then frees what the partition holds. The owner must still exist
// at this point. Each delete shortens that list, so a loop that deletes all partitions must not
// simply step forward by index.
ZYRDBasicPartition::~ZYRDBasicPartition() {
    if (pivResult != nullptr && pivResult->pivPartitions != nullptr) {
        long i = pivResult->pivPartitions->find(this);
        // A partition that was refused in its constructor isn't in the list, and then there is
        // nothing to remove.
        if (i >= 0) {
            pivResult->pivPartitions->removeAtPosition(i);
        }
    }
    delete[] pivName;
    if (pivDiscrStatistics != nullptr) {
        for (long k = 0; k < pivDiscrStatistics->numberOfElements(); ++k) {
            delete pivDiscrStatistics->get(k);
        }
        delete pivDiscrStatistics;
    }
    if (pivContStatistics != nullptr) {
        for (long k = 0; k < pivContStatistics->numberOfElements(); ++k) {
            delete pivContStatistics->get(k);
        }
        delete pivContStatistics;
    }
}

void ZYRDBasicPartition::updateName(const char* name) {
    delete[] pivName;
    pivName = zyrNewStr(name);
}

ZYRDiscreteStatistics* ZYRDBasicPartition::getDiscreteStatistics(long k) const {
    // Returns null while the list doesn't exist, which the callers test for.
    return pivDiscrStatistics != nullptr ? pivDiscrStatistics->get(k) : nullptr;
}

ZYRContinuousStatistics* ZYRDBasicPartition::getContinuousStatistics(long k) const {
    return pivContStatistics != nullptr ? pivContStatistics->get(k) : nullptr;
}

// Counts one record. It takes no values: it reads what the owner's fields currently hold, so the
// caller must set those for the record first.
void ZYRDBasicPartition::updateStatistics() {
    if (pivResult == nullptr) {
        return;
    }
    long d = pivResult->numberOfDiscreteFields();
    for (long k = 0; k < d; ++k) {
        const ZYRField* field = pivResult->getDiscreteFields()->get(k);
        ZYRDiscreteStatistics* s = getDiscreteStatistics(k);
        if (field != nullptr && s != nullptr) {
            long index = -2;
            int valid = field->getIndexValue(index);
            // Invalid values are passed on too, with valid as 0, and not skipped, so that the
            // statistics can count them in the total. The record has weight 1.
            s->update(index, valid, 1);
        }
    }
    long c = pivResult->numberOfContinuousFields();
    for (long k = 0; k < c; ++k) {
        const ZYRNumericField* field = pivResult->getContinuousFields()->get(k);
        ZYRContinuousStatistics* s = getContinuousStatistics(k);
        if (field != nullptr && s != nullptr) {
            double value = 0.0;
            int valid = field->getRealValue(value);
            s->update(value, valid, 1);
        }
    }
}

// To be called after the last record. Discrete statistics just get their flag set, whereas
// continuous ones run their own closing step.
void ZYRDBasicPartition::completeStatistics() {
    if (pivDiscrStatistics != nullptr) {
        for (long k = 0; k < pivDiscrStatistics->numberOfElements(); ++k) {
            if (pivDiscrStatistics->get(k) != nullptr) {
                pivDiscrStatistics->get(k)->setComplete(1);
            }
        }
    }
    if (pivContStatistics != nullptr) {
        for (long k = 0; k < pivContStatistics->numberOfElements(); ++k) {
            if (pivContStatistics->get(k) != nullptr) {
                pivContStatistics->get(k)->complete();
            }
        }
    }
}

// Returns the largest total among the fields, not their sum, because each field counts the same
// records: totals of 5 and 5 give 5, not 10. Without statistics the result is 0.
long ZYRDBasicPartition::getFrequency() const {
    long most = 0;
    if (pivDiscrStatistics != nullptr) {
        for (long k = 0; k < pivDiscrStatistics->numberOfElements(); ++k) {
            const ZYRDiscreteStatistics* s = pivDiscrStatistics->get(k);
            if (s != nullptr && s->getTotalFrequency() > most) {
                most = s->getTotalFrequency();
            }
        }
    }
    if (pivContStatistics != nullptr) {
        for (long k = 0; k < pivContStatistics->numberOfElements(); ++k) {
            const ZYRContinuousStatistics* s = pivContStatistics->get(k);
            if (s != nullptr && s->getTotalFrequency() > most) {
                most = s->getTotalFrequency();
            }
        }
    }
    return most;
}
