// Set-up rules of the model: the similarity threshold, score mode and limits
// taken from the parameters, duplicate field names, and the widening of
// histogram buckets over values outside the limits.
#include "mining/democlus/ZYRSSegmentationModel.h"

#include "kernel/base/ZYRMsg.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr long cvThresholdReplaced = 3142;
constexpr long cvDuplicateField = 3111;
constexpr long cvMissingDiscrete = 3119;
constexpr long cvMissingContinuous = 3120;
// Doublings that take a positive width past every finite double.
constexpr int cvMaxDoublings = 2100;

// Does nothing for a null list or a position past its end, so parameter lists that are absent or
// shorter than the list of names can be passed without a check. Otherwise the later elements move
// down one place before the length shrinks: taking position 0 from 1, 2, 3 gives 2, 3.
template <class T> void removeAt(ZYRArray<T>* list, long i) {
    if (list == nullptr || i >= list->numberOfElements()) {
        return;
    }
    for (long k = i; k + 1 < list->numberOfElements(); ++k) {
        list->replaceAtPosition(k, list->get(k + 1));
    }
    list->setNumberOfElements(list->numberOfElements() - 1);
}

} // namespace

double ZYRSSegmentationModel::checkSimThreshold(double threshold) {
    // Both limits are excluded. The negated comparisons also catch NaN, for which every ordered
    // comparison is false; written as threshold <= 0.0 || threshold >= 1.0 the test would let it
    // through.
    if (!(threshold > 0.0) || !(threshold < 1.0)) {
        ZYRMsg::exception(1, 2, cvThresholdReplaced);
        return 0.5;
    }
    return threshold;
}

// The checks run in order of precedence: a use mode other than 0 gives 1 whatever else is set,
// then the option does, and only after that does a non-empty working directory give 2. The option
// must match as a whole, so "VERSION_1" does not count.
int ZYRSSegmentationModel::chooseScoreMode(int useMode, const char* options,
                                           const char* workingDirectory) {
    if (useMode != 0) {
        return 1;
    }
    if (options != nullptr && std::strcmp(options, "VERSION_1_SCORING") == 0) {
        return 1;
    }
    return (workingDirectory != nullptr && workingDirectory[0] != '\0') ? 2 : 1;
}

// A zero stands for a limit that was not given and is replaced by the default. A use mode other
// than 0 forces a single pass, even over a number the caller has set.
void ZYRSSegmentationModel::applyLimits(int useMode, long& passes, long& segments,
                                        double& accuracy) {
    if (useMode != 0) {
        passes = 1;
    } else if (passes == 0) {
        passes = 10000;
    }
    if (segments == 0) {
        segments = 100;
    }
    if (accuracy == 0.0) {
        accuracy = 1.0;
    }
    // The accuracy comes in as a percentage and leaves as a fraction: 5.0 becomes 0.05, and a
    // missing one becomes 1.0 and then 0.01. Call this once per set of parameters, as a second
    // call would scale it again.
    accuracy *= 0.01;
}

// The first occurrence of a name wins, and an active field wins over a supplementary one. The four
// parameter lists run parallel to the active names: for A, B, A with weights 1, 2, 3 the names A,
// B and the weights 1, 2 remain.
void ZYRSSegmentationModel::eliminateDuplicateFields(std::vector<std::string>& active,
                                                     std::vector<std::string>& suppl,
                                                     ZYRArray<double>* distUnits,
                                                     ZYRArray<ZYR_WidthUnit>* widthUnits,
                                                     ZYRArray<double>* fieldWeights,
                                                     ZYRArray<ZYR_WeightingType>* weightingTypes) {
    for (size_t i = 0; i < active.size(); ++i) {
        // The index j advances only when nothing was erased, because the next name has then moved
        // into position j and must be compared too.
        for (size_t j = i + 1; j < active.size();) {
            if (active[j] == active[i]) {
                ZYRMsg::exception(1, 2, cvDuplicateField, active[i].c_str());
                long p = static_cast<long>(j);
                // Name and parameters have to go from the same position; otherwise the fields
                // behind it would take over the parameters of their neighbours.
                removeAt(distUnits, p);
                removeAt(widthUnits, p);
                removeAt(fieldWeights, p);
                removeAt(weightingTypes, p);
                active.erase(active.begin() + static_cast<long>(j));
            } else {
                ++j;
            }
        }
    }
    for (const std::string& a : active) {
        for (size_t j = 0; j < suppl.size();) {
            if (suppl[j] == a) {
                ZYRMsg::exception(1, 2, cvDuplicateField, a.c_str());
                suppl.erase(suppl.begin() + static_cast<long>(j));
            } else {
                ++j;
            }
        }
    }
    // A supplementary name given twice is dropped without a message, unlike the two cases above.
    for (size_t i = 0; i < suppl.size(); ++i) {
        for (size_t j = i + 1; j < suppl.size();) {
            if (suppl[j] == suppl[i]) {
                suppl.erase(suppl.begin() + static_cast<long>(j));
            } else {
                ++j;
            }
        }
    }
}

// Stretches the buckets of each field to its data, with new buckets that double in width from the
// border outwards. With 5 buckets from 0 to 10, minimum -25 and maximum 21, the widths 4, 8, 16
// give -4, -12, -28 below and 4, 8 give 14, 22 above; the outermost limits are then set to -25 and
// 21.
void ZYRSSegmentationModel::addIncreasingBuckets(ZYRArray<ZYRNumericField*>& fields) {
    for (long f = 0; f < fields.numberOfElements(); ++f) {
        ZYRContinuousStatistics* st = fields.get(f)->getContinuousStatistics();
        if (st == nullptr) {
            continue;
        }
        double minimum = st->getMinimum();
        double maximum = st->getMaximum();
        double lowest = st->getLowestLimit();
        double highest = st->getHighestLimit();
        long n = st->getNumberOfBuckets();
        if (n < 1 || !std::isfinite(minimum) || !std::isfinite(maximum) || !std::isfinite(lowest) ||
            !std::isfinite(highest)) {
            continue;
        }
        if (!(minimum < lowest) && !(maximum > highest)) {
            continue;
        }
        std::vector<double> limits;
        // Buckets count from 1. The lower limits of all n and the upper limit of the last make n +
        // 1 limits, so there are at least two to take a width from.
        for (long b = 1; b <= n; ++b) {
            double lo = 0.0, hi = 0.0;
            st->getBucketLimits(b, lo, hi);
            limits.push_back(lo);
            if (b == n) {
                limits.push_back(hi);
            }
        }
        // A bucket width that is not positive would never grow.
        double fallback = highest > lowest ? (highest - lowest) / static_cast<double>(n) : 1.0;
        double width = limits[1] - limits[0];
        if (!(width > 0.0)) {
            width = fallback;
        }
        double current = limits.front();
        int steps = 0;
        std::vector<double> below;
        // The new limits are collected from the border outwards, hence the reverse insertion
        // below. The step counter ends the loop even if a step is too small to move current.
        while (current > minimum && steps++ < cvMaxDoublings) {
            width *= 2;
            current -= width;
            below.push_back(current);
        }
        if (!below.empty()) {
            limits.insert(limits.begin(), below.rbegin(), below.rend());
            limits.front() = minimum;
        }
        // The width is taken afresh from the last bucket, since the one used for the lower side
        // has been doubled there.
        width = limits[limits.size() - 1] - limits[limits.size() - 2];
        if (!(width > 0.0)) {
            width = fallback;
        }
        current = limits.back();
        steps = 0;
        bool grew = false;
        while (current < maximum && steps++ < cvMaxDoublings) {
            width *= 2;
            current += width;
            limits.push_back(current);
            grew = true;
        }
        // Without new buckets the old highest limit must stay; the maximum may lie well below it.
        if (grew) {
            limits.back() = maximum;
        }
        ZYRArray<double> list(0.0, static_cast<long>(limits.size()));
        for (double l : limits) {
            list.addAsLast(l);
        }
        st->updateBucketLimits(&list);
    }
}

// Missing values are not counted anywhere, so they are worked out as the record total less the
// values the statistics have seen. The total must therefore cover the same records as the
// statistics. A field without statistics has all records reported as missing.
void ZYRSSegmentationModel::printMissingValueStatistic() const {
    auto discrete = [&](ZYRField* field) {
        const ZYRDiscreteStatistics* st = field->getDiscreteStatistics();
        long count = 0;
        if (st != nullptr) {
            // Values outside the dictionary are present, not missing, so they are added to the
            // counted ones. For a, missing, b, a the count is 3 and 4 - 3 = 1 is reported.
            count = st->getOutOfRangeFrequency();
            for (long v = 0; st->getFrequencies() && v < st->getFrequencies()->numberOfElements();
                 ++v) {
                count += st->getFrequencies()->get(v);
            }
        }
        ZYRMsg::exception(0, 2, cvMissingDiscrete, field->getName(),
                          std::to_string(ivRecordTotal - count).c_str());
    };
    for (long f = 0; f < ivActDiscNonFields.numberOfElements(); ++f) {
        discrete(ivActDiscNonFields.get(f));
    }
    for (long f = 0; f < ivActDiscNumFields.numberOfElements(); ++f) {
        discrete(ivActDiscNumFields.get(f));
    }
    for (long f = 0; f < ivActContFields.numberOfElements(); ++f) {
        ZYRNumericField* field = ivActContFields.get(f);
        const ZYRContinuousStatistics* st = field->getContinuousStatistics();
        long count = st ? st->getValidValues() : 0;
        long inBuckets = 0;
        // The range includes the outer counters 0 and n + 1, so values beyond the limits are not
        // reported as lying in no bucket.
        for (long b = 0; st != nullptr && b <= st->getNumberOfBuckets() + 1; ++b) {
            inBuckets += st->getFrequency(b);
        }
        ZYRMsg::exception(0, 2, cvMissingContinuous, field->getName(),
                          std::to_string(ivRecordTotal - count).c_str(),
                          std::to_string(count - inBuckets).c_str());
    }
}
