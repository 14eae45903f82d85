// Distance units and field weights of the model: the per-position parameters
// of the active fields arranged by field kind, with the defaults and warnings
// for units that are not given or cannot be used.
#include "mining/democlus/ZYRSSegmentationModel.h"

#include "kernel/base/ZYRMsg.h"
#include "mining/democlus/ZYRSFieldLookup.h"

#include <cmath>
#include <memory>

namespace {

// Turns parameters given per active name into arrays per field kind: distance units, field weights
// and weighting types. Each builder walks the names in order, looks up the field and appends to
// the array of its kind, so the names of one kind must come in the order of its field list. With
// active fields C, D and X, the unit at position 2 lands at position 0 of the continuous units.
// Field lists, statistics, parameters and flags have to be in place before the arrays are built.
constexpr long cvZeroDistUnit = 3106;
constexpr long cvBadDistUnit = 3107;
constexpr long cvCategoricalDistUnit = 3108;

// Takes over the elements only. A null source leaves the target empty, so later reads fall back on
// the target's own initial value.
template <class T> void copyOrClear(ZYRArray<T>& to, const ZYRArray<T>* from) {
    to.setNumberOfElements(0);
    for (long i = 0; from != nullptr && i < from->numberOfElements(); ++i) {
        to.addAsLast(from->get(i));
    }
}

} // namespace

// The three lists run parallel to activeNames, and the model keeps copies. Arrays built earlier do
// not change until they are built again.
void ZYRSSegmentationModel::setFieldParameters(const std::vector<std::string>& activeNames,
                                               const ZYRArray<double>* distUnits,
                                               const ZYRArray<ZYR_WidthUnit>* widthUnits,
                                               const ZYRArray<double>* fieldWeights) {
    ivActiveNames = activeNames;
    copyOrClear(ivParamDistUnits, distUnits);
    copyOrClear(ivParamWidthUnits, widthUnits);
    copyOrClear(ivParamFieldWeights, fieldWeights);
}

void ZYRSSegmentationModel::setWeightingFlags(int fieldWeighting, int valueWeighting) {
    ivFieldWeighting = fieldWeighting != 0;
    ivValueWeighting = valueWeighting != 0;
}

// Starts both arrays anew, with -1.0 as the reading for a field that has no entry. The return
// value is the status of the last message written, or 0 without one.
short ZYRSSegmentationModel::buildDistanceUnitArrays() {
    ivContDistUnits = ZYRArray<double>(-1.0, ivActContFields.numberOfElements());
    ivDiscNumDistUnits = ZYRArray<double>(-1.0, ivActDiscNumFields.numberOfElements());
    short status = 0;
    for (size_t p = 0; p < ivActiveNames.size(); ++p) {
        const char* name = ivActiveNames[p].c_str();
        long i = static_cast<long>(p);
        double d = ivParamDistUnits.get(i);
        ZYR_WidthUnit unit = ivParamWidthUnits.get(i);
        // -1.0 means not given and passes in silence. The negated test catches NaN as well as 0
        // and the other negative values; after the message they count as not given.
        if (!(d > 0.0) && d != -1.0) {
            status = ZYRMsg::exception(1, 2, cvBadDistUnit, name);
            d = -1.0;
        }
        long c = -1, n = -1, k = -1;
        findCatField(name, &ivActDiscNonFields, c);
        if (c >= 0) {
            // A bad unit was already reset to -1.0 above, so a categorical field gets one message
            // at most.
            if (d != -1.0) {
                status = ZYRMsg::exception(1, 2, cvCategoricalDistUnit, name);
            }
            continue;
        }
        findNumField(name, &ivActDiscNumFields, n);
        if (n < 0) {
            findNumField(name, &ivActContFields, k);
            if (k < 0) {
                continue;
            }
        }
        ZYRNumericField* field = n >= 0 ? ivActDiscNumFields.get(n) : ivActContFields.get(k);
        double sigma = 0.0;
        double range = 0.0;
        if (n >= 0) {
            long count = 0;
            double mean = 0, variance = 0, minimum = 0, maximum = 0;
            field->numericStats(count, mean, variance, minimum, maximum);
            sigma = std::sqrt(variance);
            std::unique_ptr<ZYRArray<double>> values(field->getAllRealValues());
            // The range of a discrete field is the span of its listed values; it stays 0 for a
            // null or empty list.
            if (values && values->numberOfElements() > 0) {
                double lo = values->get(0), hi = values->get(0);
                for (long v = 1; v < values->numberOfElements(); ++v) {
                    lo = std::fmin(lo, values->get(v));
                    hi = std::fmax(hi, values->get(v));
                }
                range = hi - lo;
            }
        } else if (const ZYRContinuousStatistics* st = field->getContinuousStatistics()) {
            sigma = std::sqrt(st->getVariance());
            range = st->getMaximum() - st->getMinimum();
        }
        double du = d;
        int fromSigma = 0;
        // For a variance of 700 and a range of 50, a unit not given becomes 0.5 * 26.46 = 13.23,
        // 0.1 by range becomes 5.0, and 3.0 by standard deviation becomes 79.37. With another
        // width unit d is taken as it is.
        if (d == -1.0) {
            du = 0.5 * sigma;
            fromSigma = 1;
        } else if (unit == ZYR_WU_STAND_DEV) {
            du = d * sigma;
            fromSigma = 1;
        } else if (unit == ZYR_WU_RANGE) {
            if (range > 0.0) {
                du = d * range;
            } else {
                status = ZYRMsg::exception(1, 2, cvBadDistUnit, name);
                du = 0.5 * sigma;
                fromSigma = 1;
            }
        }
        // A unit taken from sigma is 0 when all values are equal or a continuous field has no
        // statistics. calculateActiveContIntegralTables divides by the unit, so a 0 must not get
        // through.
        if (fromSigma && du == 0.0) {
            status = ZYRMsg::exception(1, 2, cvZeroDistUnit, name);
            du = 0.001;
        }
        (n >= 0 ? ivDiscNumDistUnits : ivContDistUnits).addAsLast(du);
    }
    return status;
}

void ZYRSSegmentationModel::buildWeightingArrays(const ZYRArray<ZYR_WeightingType>* types) {
    // Searches the categorical, discrete numeric and continuous fields in that order and calls one
    // action at most; a name found nowhere is passed over without a message.
    auto place = [&](const char* name, auto&& toCont, auto&& toDiscNum, auto&& toDiscNon) {
        long c = -1, n = -1, k = -1;
        findCatField(name, &ivActDiscNonFields, c);
        if (c >= 0) {
            toDiscNon();
            return;
        }
        findNumField(name, &ivActDiscNumFields, n);
        if (n >= 0) {
            toDiscNum();
            return;
        }
        findNumField(name, &ivActContFields, k);
        if (k >= 0) {
            toCont();
        }
    };
    if (ivFieldWeighting) {
        // Without a weight list every weight is 1.0 (types 3 and 4 rescale
        // them later).
        ivContFieldWeights = ZYRArray<double>(1.0, 2);
        ivDiscNumFieldWeights = ZYRArray<double>(1.0, 2);
        ivDiscNonFieldWeights = ZYRArray<double>(1.0, 2);
        for (size_t p = 0; p < ivActiveNames.size(); ++p) {
            double w = ivParamFieldWeights.get(static_cast<long>(p));
            place(
                ivActiveNames[p].c_str(), [&] { ivContFieldWeights.addAsLast(w); },
                [&] { ivDiscNumFieldWeights.addAsLast(w); },
                [&] { ivDiscNonFieldWeights.addAsLast(w); });
        }
    }
    if (ivValueWeighting && types != nullptr) {
        ivContWeightingTypes = ZYRArray<ZYR_WeightingType>(ZYR_WeightingType(0), 2);
        ivDiscNumWeightingTypes = ZYRArray<ZYR_WeightingType>(ZYR_WeightingType(0), 2);
        ivDiscNonWeightingTypes = ZYRArray<ZYR_WeightingType>(ZYR_WeightingType(0), 2);
        for (long i = 0; i < types->numberOfElements(); ++i) {
            // Types beyond the active names are ignored. A field that the list does not reach
            // reads type 0 and so gets no value weights.
            if (static_cast<size_t>(i) >= ivActiveNames.size()) {
                break;
            }
            ZYR_WeightingType t = types->get(i);
            place(
                ivActiveNames[static_cast<size_t>(i)].c_str(),
                [&] { ivContWeightingTypes.addAsLast(t); },
                [&] { ivDiscNumWeightingTypes.addAsLast(t); },
                [&] { ivDiscNonWeightingTypes.addAsLast(t); });
        }
    }
}

// Hands out the model's own arrays, not copies, so their contents change when buildWeightingArrays
// or calculateValueWeights runs again.
short ZYRSSegmentationModel::getFieldWeightings(const ZYRArray<double>*& cont,
                                                const ZYRArray<double>*& discNum,
                                                const ZYRArray<double>*& discNon) const {
    cont = &ivContFieldWeights;
    discNum = &ivDiscNumFieldWeights;
    discNon = &ivDiscNonFieldWeights;
    return 0;
}
