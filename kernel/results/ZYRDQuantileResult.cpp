// ZYRDQuantileResult: quantiles and extreme values of one field, their
// checks against the result and their entry in a result file.
#include "kernel/results/ZYRDQuantileResult.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/results/ZYRDDescrStatsQuantResult.h"

#include <cstdio>
#include <string>

namespace {

// Holds limits, values and extremes of one field and lets them join an owner only after
// checkParameters accepts them. One constructor checks its arguments before copying them, the
// other stores what it reads from a stream and then checks that. Joining is the last step of both,
// and after a negative rc the object stays with the caller. The stream constructor reads in the
// order save writes: name, limits, values, lowest, highest.
const char* text(const char* s) {
    return s != nullptr ? s : "";
}

// %g keeps six significant digits, so 1234567 appears as 1.23457e+06 and two close values may look
// equal in a message. The checks compare the full doubles.
std::string asG(double value) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%g", value);
    return buf;
}

std::string asInt(long value) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%i", static_cast<int>(value));
    return buf;
}

long countOf(const ZYRArray<double>* a) {
    return a != nullptr ? a->numberOfElements() : 0;
}

// Null and empty both become null, so a kept copy has at least one element.
ZYRArray<double>* copyOrNone(const ZYRArray<double>* a) {
    return countOf(a) > 0 ? new ZYRArray<double>(*a) : nullptr;
}

// Takes the pointer by reference so that the member itself becomes null, which gives arrays read
// from a file the same form as copyOrNone gives copies.
void noneWhenEmpty(ZYRArray<double>*& a) {
    if (a != nullptr && a->numberOfElements() == 0) {
        delete a;
        a = nullptr;
    }
}

// Range checks of lowest or highest values.
short checkExtremes(const char* field, const ZYRArray<double>* values, bool ranged, double minimum,
                    double maximum) {
    // Without a known range the loop ends at once. Both bounds are allowed: for 0 to 10, the
    // values 0 and 10 pass and 11 gives 2159.
    for (long i = 0; ranged && i < countOf(values); ++i) {
        double v = values->get(i);
        if (v < minimum) {
            return ZYRMsg::exception(-2, 0, 2158, field, asG(v).c_str(), asG(minimum).c_str());
        }
        if (v > maximum) {
            return ZYRMsg::exception(-2, 0, 2159, field, asG(v).c_str(), asG(maximum).c_str());
        }
    }
    return 0;
}

} // namespace

ZYRDQuantileResult::ZYRDQuantileResult() = default;

ZYRDQuantileResult::ZYRDQuantileResult(short& rc, ZYRDDescrStatsQuantResult* owner,
                                       const char* fieldName, const ZYRArray<double>* limits,
                                       const ZYRArray<double>* values,
                                       const ZYRArray<double>* lowest,
                                       const ZYRArray<double>* highest) {
    long counts[4] = {0, 0, 0, 0};
    rc = checkParameters(owner, fieldName, limits, values, lowest, highest, counts[0], counts[1],
                         counts[2], counts[3]);
    // Nothing has been copied yet, so after a failed check all members are still null.
    if (rc < 0) {
        return;
    }
    pivFieldName = zyrNewStr(fieldName);
    pivLimits = copyOrNone(limits);
    pivValues = copyOrNone(values);
    pivLowestValues = copyOrNone(lowest);
    pivHighestValues = copyOrNone(highest);
    rc = owner->addQuantileResult(this);
}

ZYRDQuantileResult::ZYRDQuantileResult(short& rc, ZYRDDescrStatsQuantResult* owner,
                                       std::istream& is) {
    // Drops at most one character, such as a line end left by an earlier numeric read; getLine
    // would otherwise take that empty rest as the name.
    is.ignore(1, '\n');
    char* name = nullptr;
    ZYRBuffer::getLine(is, name, 0, 0);
    pivFieldName = name;
    for (ZYRArray<double>** a : {&pivLimits, &pivValues, &pivLowestValues, &pivHighestValues}) {
        *a = owner->readArray<double>(is);
        noneWhenEmpty(*a);
    }
    // One look at the stream after all reads is enough, since a failed state stays set.
    if (!is) {
        rc = -2;
        return;
    }
    long counts[4] = {0, 0, 0, 0};
    rc = checkParameters(owner, pivFieldName, pivLimits, pivValues, pivLowestValues,
                         pivHighestValues, counts[0], counts[1], counts[2], counts[3]);
    if (rc < 0) {
        return;
    }
    rc = owner->addQuantileResult(this);
}

ZYRDQuantileResult::~ZYRDQuantileResult() {
    delete[] pivFieldName;
    delete pivLimits;
    delete pivValues;
    delete pivLowestValues;
    delete pivHighestValues;
}

void ZYRDQuantileResult::save(std::ostream& os) const {
    os << text(pivFieldName) << "\n";
    ZYRArrayIO<double>::saveNumeric(os, pivLimits);
    ZYRArrayIO<double>::saveNumeric(os, pivValues);
    ZYRArrayIO<double>::saveNumeric(os, pivLowestValues);
    ZYRArrayIO<double>::saveNumeric(os, pivHighestValues);
}

short ZYRDQuantileResult::checkParameters(const ZYRDDescrStatsQuantResult* owner,
                                          const char* fieldName, const ZYRArray<double>* limits,
                                          const ZYRArray<double>* values,
                                          const ZYRArray<double>* lowest,
                                          const ZYRArray<double>* highest, long& limitCount,
                                          long& valueCount, long& lowestCount, long& highestCount) {
    // The counts are set before the first check, so the caller gets them even when a check fails.
    limitCount = countOf(limits);
    valueCount = countOf(values);
    lowestCount = countOf(lowest);
    highestCount = countOf(highest);
    const char* field = text(fieldName);
    if (owner == nullptr) {
        return ZYRMsg::exception(-2, 0, 2150, field);
    }
    // Comes before the range lookup, which relies on the owner's statistics.
    if (!owner->basicStatsComplete(0)) {
        return ZYRMsg::exception(-2, 0, 2026, text(owner->getName()));
    }
    if (fieldName == nullptr || *fieldName == '\0') {
        return ZYRMsg::exception(-2, 0, 2151);
    }
    bool ranged = false;
    double minimum = 0.0;
    double maximum = 0.0;
    long k =
        ZYRDBasicDescrStatsResult::findFirstIndexOfField(owner->getContinuousFields(), fieldName);
    if (k >= 0) {
        const ZYRContinuousStatistics* s =
            owner->getContinuousFields()->get(k)->getContinuousStatistics();
        // A field that is not continuous or has no statistics leaves ranged false; limits, counts
        // and order are still checked, but no value is compared with a range.
        if (s != nullptr) {
            ranged = true;
            minimum = s->getMinimum();
            maximum = s->getMaximum();
        }
    }
    // Lies below any accepted limit, so a first limit of 0 passes the strict comparison.
    double previous = -1.0;
    for (long i = 0; i < limitCount; ++i) {
        double limit = limits->get(i);
        if (limit < 0.0) {
            return ZYRMsg::exception(-2, 0, 2152, field, asG(limit).c_str());
        }
        // Limits must rise strictly: 0, 0.5, 0.5 fails at the third with 2153. The negated form
        // also refuses NaN, which passes the test for negative limits.
        if (!(limit > previous)) {
            return ZYRMsg::exception(-2, 0, 2153, field, asG(previous).c_str(), asG(limit).c_str());
        }
        previous = limit;
    }
    // Null values are accepted with any number of limits, but a given array needs one value per
    // limit: an empty one beside three limits gives 2154.
    if (values != nullptr) {
        if (valueCount != limitCount) {
            return ZYRMsg::exception(-2, 0, 2154, field, asInt(limitCount).c_str(),
                                     asInt(valueCount).c_str());
        }
        for (long i = 0; i < valueCount; ++i) {
            double v = values->get(i);
            // Equal neighbours are allowed here, unlike in the limits: 3, 3, 5 passes, while 3, 5,
            // 4 gives 2155.
            if (i > 0 && v < values->get(i - 1)) {
                return ZYRMsg::exception(-2, 0, 2155, field, asG(values->get(i - 1)).c_str(),
                                         asG(v).c_str());
            }
            if (ranged && v < minimum) {
                return ZYRMsg::exception(-2, 0, 2156, field, asG(v).c_str(), asG(minimum).c_str());
            }
            if (ranged && v > maximum) {
                return ZYRMsg::exception(-2, 0, 2157, field, asG(v).c_str(), asG(maximum).c_str());
            }
        }
    }
    // The extremes are checked only against the range; their order and number are free.
    short rc = checkExtremes(field, lowest, ranged, minimum, maximum);
    if (rc < 0) {
        return rc;
    }
    return checkExtremes(field, highest, ranged, minimum, maximum);
}
