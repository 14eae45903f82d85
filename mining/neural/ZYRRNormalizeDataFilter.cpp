// ZYRRNormalizeDataFilter: the scaling of the networks' numeric inputs and
// output as records pass.
#include "mining/neural/ZYRRNormalizeDataFilter.h"

#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/stats/ZYRContinuousStatistics.h"

namespace {

// Fields of these types get no scaling parameters, so getNextRecord leaves their values as they
// were read.
bool isCategoricalType(ZYR_FieldType t) {
    return t == 0 || t == 5;
}

} // namespace

ZYRRNormalizeDataFilter::ZYRRNormalizeDataFilter(ZYRDataInput* lower) : ZYRInputFilter(lower) {}

ZYRRNormalizeDataFilter::~ZYRRNormalizeDataFilter() = default;

// The fallback when a field carries no usable statistics. The middle anchor is the midpoint of the
// range, not the average: 10, 20 and 40 give 10, 25 and 40. With no values, all three anchors are
// 0.
void ZYRRNormalizeDataFilter::computeStatistics(ZYRNumericField* field, double& minimum,
                                                double& mean, double& maximum) {
    std::unique_ptr<ZYRArray<double>> values(field->getAllRealValues());
    minimum = 0;
    maximum = 0;
    for (long i = 0; values != nullptr && i < values->numberOfElements(); ++i) {
        const double v = values->get(i);
        if (i == 0) {
            minimum = maximum = v;
        } else if (v > maximum) {
            maximum = v;
        } else if (v < minimum) {
            minimum = v;
        }
    }
    mean = (minimum + maximum) / 2;
}

void ZYRRNormalizeDataFilter::computeLimits(ZYR_OutlierTreatment treatment,
                                            ZYRRNormalizedFieldParams* p) const {
    ZYRNumericField* f = p->field;
    ZYRContinuousStatistics* s = f->getContinuousStatistics();
    if (f->getFieldType() == 1 && s != nullptr) {
        // These two treatments take the statistics' limits as anchors, so values beyond them count
        // as outliers in normalize(); the others take the observed minimum and maximum.
        if (treatment == 2 || treatment == 3) {
            p->minimum = s->getLowestLimit();
            p->maximum = s->getHighestLimit();
        } else {
            p->minimum = s->getMinimum();
            p->maximum = s->getMaximum();
        }
        p->mean = s->getMean();
        return;
    }
    computeStatistics(f, p->minimum, p->mean, p->maximum);
}

// treatOutliers has to come first, because the limits are computed here with the treatment then
// set. The old parameters are dropped, so the call can be repeated. Skipped fields leave no gap:
// the positions in ivInputParams need not match those in inputFields.
long ZYRRNormalizeDataFilter::setInputOutputFields(ZYRArray<ZYRField*>* inputFields,
                                                   long normalizeInputs, ZYRField* outputField,
                                                   long normalizeOutput) {
    ivEnabled = normalizeInputs;
    ivInputParams.clear();
    ivOutputParams.reset();
    for (long i = 0; inputFields != nullptr && i < inputFields->numberOfElements(); ++i) {
        ZYRField* f = inputFields->get(i);
        if (f == nullptr || isCategoricalType(f->getFieldType()) || !f->isNumeric()) {
            continue;
        }
        auto p = std::make_unique<ZYRRNormalizedFieldParams>(f->castNumeric());
        computeLimits(ivOutlierTreatment, p.get());
        ivInputParams.push_back(std::move(p));
    }
    if (normalizeOutput != 0 && outputField != nullptr &&
        !isCategoricalType(outputField->getFieldType()) && outputField->isNumeric()) {
        ivOutputParams = std::make_unique<ZYRRNormalizedFieldParams>(outputField->castNumeric());
        computeLimits(ivOutlierTreatment, ivOutputParams.get());
    }
    return 1;
}

// An input in one of these two states is rewound rather than opened again, so open() can also be
// used to start another pass.
short ZYRRNormalizeDataFilter::open() {
    const long state = pivLowerInput->getState();
    if (state == 0 || state == 1) {
        return pivLowerInput->rewind();
    }
    return pivLowerInput->open();
}

void ZYRRNormalizeDataFilter::normalize(ZYRRNormalizedFieldParams& p, double low, double high) {
    double v = 0;
    const int present = p.field->getRealValue(v);
    // Value and presence are saved before the early return below, since revertAllFieldValues
    // writes them back whichever branch was taken.
    p.savedValue = p.field->getRealValueOriginal();
    p.savedPresence = present;
    double scaled;
    if (v < p.minimum || v > p.maximum) {
        if (ivOutlierTreatment == 2) {
            p.field->setValue(0.5, 0);
            return;
        }
        scaled = v < p.minimum ? low : high;
    } else if (v <= p.mean) {
        // For the output range 0.1 to 0.9 and anchors 10, 20 and 40, 15 becomes 0.1 + 5 * 0.04 =
        // 0.3 and 30 becomes 0.5 + 10 * 0.02 = 0.7. When minimum and mean coincide, v equals both
        // here, so the factor 1.0 multiplies 0.
        const double factor = p.mean == p.minimum ? 1.0 : (0.5 - low) / (p.mean - p.minimum);
        scaled = low + (v - p.minimum) * factor;
    } else {
        const double factor = p.maximum == p.mean ? 1.0 : (high - 0.5) / (p.maximum - p.mean);
        scaled = 0.5 + (v - p.mean) * factor;
    }
    // Passing the field's own validity on keeps a missing value missing, whatever number was
    // scaled.
    p.field->setValue(scaled, p.field->isValid());
}

int ZYRRNormalizeDataFilter::getNextRecord() {
    if (pivLowerInput->getNextRecord() == 0) {
        return 0;
    }
    if (ivEnabled == 0) {
        return 1;
    }
    for (auto& p : ivInputParams) {
        normalize(*p, 0.0, 1.0);
    }
    if (ivOutputParams) {
        normalize(*ivOutputParams, 0.1, 0.9);
    }
    return 1;
}

// Meant to follow a getNextRecord that scaled a record: it writes back what normalize() saved for
// that record.
void ZYRRNormalizeDataFilter::revertAllFieldValues() {
    if (ivEnabled == 0) {
        return;
    }
    for (auto& p : ivInputParams) {
        p->field->setValue(p->savedValue, p->savedPresence);
    }
    if (ivOutputParams) {
        ivOutputParams->field->setValue(ivOutputParams->savedValue, ivOutputParams->savedPresence);
    }
}

double ZYRRNormalizeDataFilter::invertOutNorm(double a) const {
    if (!ivOutputParams) {
        return a;
    }
    const ZYRRNormalizedFieldParams& p = *ivOutputParams;
    if (a > 0.5) {
        return p.mean + (a - 0.5) / 0.4 * (p.maximum - p.mean);
    }
    return p.minimum + (a - 0.1) / 0.4 * (p.mean - p.minimum);
}
