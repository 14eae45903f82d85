// Region geometry: distances, sides and halving.
#include "mining/rbf/ZYRRDivisibleObject.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "mining/rbf/ZYRRRBFModel.h"
#include "mining/rbf/ZYRRStatus.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Holds the vectors of a region and measures the model's current record against them. Components
// are ordered by continuous fields, discrete numeric fields and then category values, one
// component per value, while the missing flags have one entry per field. The side test projects
// the record on the covariances, the same direction in which the dividing constructor moves the
// two centres, so both agree on which half is 1. Both record methods overwrite the model's missing
// flags and effective dimension, so a caller must use these before it measures the next region.
ZYRArray<double>* zeros(long n) {
    auto* a = new ZYRArray<double>(0.0, n);
    for (long i = 0; i < n; ++i) {
        a->addAsLast(0.0);
    }
    return a;
}

// A null source gives an empty array, so the constructor can take the length of each vector
// without a null test.
ZYRArray<double>* copyOf(const ZYRArray<double>* v) {
    return v != nullptr ? new ZYRArray<double>(*v) : new ZYRArray<double>(0.0, 2);
}

// The value of discrete numeric field j of the current record; 0 when it
// has none in the field's range.
int discreteValue(const ZYRNumericField* f, double& x) {
    long index = 0;
    // A negative index counts as no value only when the field has a value range; x is then left as
    // the caller set it.
    if (!f->getIndexValue(index) || (f->hasValueRange() && index < 0)) {
        return 0;
    }
    x = f->getRealValue();
    return 1;
}

} // namespace

ZYRRDivisibleObject::ZYRRDivisibleObject() {
    const long n = pRBFModel->ivVectorSize > 0 ? pRBFModel->ivVectorSize : 0;
    pivCovarianceVector = zeros(n);
    pivCentreVector = zeros(n);
    pivVarianceVector = zeros(n);
}

ZYRRDivisibleObject::ZYRRDivisibleObject(const ZYRArray<double>* covariances,
                                         const ZYRArray<double>* centre,
                                         const ZYRArray<double>* variances, const ZYRArray<long>*) {
    pivCovarianceVector = copyOf(covariances);
    pivCentreVector = copyOf(centre);
    pivVarianceVector = copyOf(variances);
    const long a = pivVarianceVector->numberOfElements();
    const long b = pivCentreVector->numberOfElements();
    const long c = pivCovarianceVector->numberOfElements();
    // A mismatch is reported with the three lengths, and the object keeps the vectors as they were
    // copied.
    if (a != b || b != c) {
        ZYRMsg::exception(-2, kRBFComponent, 3221, std::to_string(a).c_str(),
                          std::to_string(b).c_str(), std::to_string(c).c_str());
    }
}

ZYRRDivisibleObject::ZYRRDivisibleObject(short& rc, const ZYRRDivisibleObject* parent, long child,
                                         long regionNumber) {
    rc = 0;
    // Created before the checks, so that each early return leaves three real, empty vectors.
    pivCovarianceVector = new ZYRArray<double>(0.0, 2);
    pivCentreVector = new ZYRArray<double>(0.0, 2);
    pivVarianceVector = new ZYRArray<double>(0.0, 2);
    if (child != 1 && child != 2) {
        rc = ZYRMsg::exception(-2, kRBFComponent, 3222, std::to_string(child).c_str());
        return;
    }
    // Written as a negation so that NaN is refused along with 0 and negative values; the square
    // root and the division below need a positive variance.
    if (!(parent->ivVarianceY > 0.0)) {
        rc = ZYRMsg::exception(-2, kRBFComponent, 3229, std::to_string(regionNumber).c_str());
        return;
    }
    const double s = std::sqrt(parent->ivVarianceY);
    const long n = parent->pivCentreVector->numberOfElements();
    for (long i = 0; i < n; ++i) {
        if (!(parent->pivVarianceVector->get(i) > 0.0)) {
            // Components before i have been added already; emptying both vectors avoids a
            // half-built child.
            pivCentreVector->removeAll();
            pivVarianceVector->removeAll();
            rc = ZYRMsg::exception(-2, kRBFComponent, 3236, std::to_string(i).c_str());
            return;
        }
        // Covariance over s is the change of the component that goes with one standard deviation
        // of y; the children lie 0.6 of it to either side. With centre 40, covariance 10 and
        // variance of y 25, s is 5 and the shift 1.2, giving centres 41.2 and 38.8.
        const double shift = 0.6 * parent->pivCovarianceVector->get(i) / s;
        const double c = parent->pivCentreVector->get(i);
        pivCentreVector->addAsLast(child == 1 ? c + shift : c - shift);
        // The child takes over the parent's variances. Its covariances stay empty and its
        // ivVarianceY stays 0 here, so dividing it before these are set ends in 3229.
        pivVarianceVector->addAsLast(parent->pivVarianceVector->get(i));
    }
}

ZYRRDivisibleObject::~ZYRRDivisibleObject() {
    delete pivCovarianceVector;
    delete pivCentreVector;
    delete pivVarianceVector;
}

// S is the dot product of the record's offset from the centre and the covariances: offsets 2 and
// -1 with covariances 3 and 4 give 2, so the answer is 1, the half whose centre moved along the
// covariances. A missing field adds nothing to S, and its components are taken off the effective
// dimension. An S of 0, as when all fields are missing, gives 2.
long ZYRRDivisibleObject::getSubdivisionNumber() const {
    ZYRRRBFModel* m = pRBFModel;
    double S = 0.0;
    m->ivEffectiveDimension = m->ivVectorSize;
    long k = 0;
    for (long i = 0; i < m->ivContCount; ++i, ++k) {
        double x = 0.0;
        if (m->checkOutlierTreatment(m->pivContActFields->get(i), x)) {
            S += (x - pivCentreVector->get(k)) * pivCovarianceVector->get(k);
            m->pivMissingFlags->replaceAtPosition(k, 0);
        } else {
            m->pivMissingFlags->replaceAtPosition(k, 1);
            --m->ivEffectiveDimension;
        }
    }
    for (long j = 0; j < m->ivDiscrCount; ++j, ++k) {
        double x = 0.0;
        if (discreteValue(m->pivDiscrNumActFields->get(j), x)) {
            S += (x - pivCentreVector->get(k)) * pivCovarianceVector->get(k);
            m->pivMissingFlags->replaceAtPosition(k, 0);
        } else {
            m->pivMissingFlags->replaceAtPosition(k, 1);
            --m->ivEffectiveDimension;
        }
    }
    for (long c = 0; c < m->ivCatCount; ++c, ++k) {
        const long b = m->pivCategoryStarts->get(c);
        const long n = m->pivCategoryCounts->get(c);
        long index = 0;
        if (m->pivCatActFields->get(c)->getIndexValue(index)) {
            // The category is spread over n components, so index 1 of 3 reads as 0, 1, 0. An index
            // outside 0 to n - 1 matches none and reads as zeros throughout.
            for (long q = 0; q < n; ++q) {
                const double x = q == index ? 1.0 : 0.0;
                S += (x - pivCentreVector->get(b + q)) * pivCovarianceVector->get(b + q);
            }
            m->pivMissingFlags->replaceAtPosition(k, 0);
        } else {
            m->pivMissingFlags->replaceAtPosition(k, 1);
            m->ivEffectiveDimension -= n;
        }
    }
    return S > 0 ? 1 : 2;
}

// The effective dimension is counted up from 0 here, and down from the full size in
// getSubdivisionNumber. D grows with the number of fields present, so it is meaningful only
// together with that dimension.
double ZYRRDivisibleObject::getNormSqDistToCentre() const {
    ZYRRRBFModel* m = pRBFModel;
    double D = 0.0;
    m->ivEffectiveDimension = 0;
    auto add = [&](long k, double d) {
        // The region's own variance is the unit of distance: d 3 with variance 4 adds 2.25. A
        // component without spread in this region falls back on the model-wide variance, and adds
        // nothing when that is absent or 0 too.
        const double v = pivVarianceVector->get(k);
        if (v > 0.0) {
            D += d * d / v;
            return;
        }
        const double u =
            m->pivUniversalVariances != nullptr ? m->pivUniversalVariances->get(k) : 0.0;
        if (u == 0.0) {
            std::printf("zero default distance unit at index %d", static_cast<int>(k));
            return;
        }
        D += d * d / u;
    };
    long k = 0;
    for (long i = 0; i < m->ivContCount; ++i, ++k) {
        double x = 0.0;
        if (m->checkOutlierTreatment(m->pivContActFields->get(i), x)) {
            add(k, pivCentreVector->get(k) - x);
            ++m->ivEffectiveDimension;
            m->pivMissingFlags->replaceAtPosition(k, 0);
        } else {
            m->pivMissingFlags->replaceAtPosition(k, 1);
        }
    }
    for (long j = 0; j < m->ivDiscrCount; ++j, ++k) {
        const ZYRNumericField* f = m->pivDiscrNumActFields->get(j);
        double x = 0.0;
        if (discreteValue(f, x)) {
            double d = pivCentreVector->get(k) - x;
            const double L = f->getCycleLengthValue();
            // A cyclic field is measured the shorter way round: with cycle length 24, centre 23
            // and value 1, d is 22, above 12, and becomes -2.
            if (L > 0) {
                if (d > L / 2) {
                    d -= L;
                } else if (d < -L / 2) {
                    d += L;
                }
            }
            add(k, d);
            ++m->ivEffectiveDimension;
            m->pivMissingFlags->replaceAtPosition(k, 0);
        } else {
            m->pivMissingFlags->replaceAtPosition(k, 1);
        }
    }
    for (long c = 0; c < m->ivCatCount; ++c, ++k) {
        const long b = m->pivCategoryStarts->get(c);
        const long n = m->pivCategoryCounts->get(c);
        long index = 0;
        if (m->pivCatActFields->get(c)->getIndexValue(index)) {
            // Just the centre's entry for the record's own category enters D, without a variance:
            // an entry of 0.75 adds 0.0625. The dimension still grows by all n components.
            const double d = pivCentreVector->get(b + index) - 1;
            D += d * d;
            m->ivEffectiveDimension += n;
            m->pivMissingFlags->replaceAtPosition(k, 0);
        } else {
            m->pivMissingFlags->replaceAtPosition(k, 1);
        }
    }
    return D;
}

void ZYRRDivisibleObject::show() const {
    std::cout << "Divisible Object Data Members\n";
    std::cout << "-----------------------------\n";
    struct Item {
        const char* heading;
        const ZYRArray<double>* v;
    } items[] = {{"*pivCentreVector, size=", pivCentreVector},
                 {"*pivCovarianceVector, size=", pivCovarianceVector},
                 {"*pivVarianceVector, size=", pivVarianceVector}};
    for (const Item& it : items) {
        std::cout << it.heading << it.v->numberOfElements() << "\n";
        for (long i = 0; i < it.v->numberOfElements(); ++i) {
            std::cout << i << " " << it.v->get(i) << "\n";
        }
    }
    const ZYRRRBFModel* m = pRBFModel;
    std::cout << "*(pRBFModel->getDiscNonValues()), size" << m->ivCatCount << "\n";
    for (long c = 0; c < m->ivCatCount; ++c) {
        std::cout << c << " " << m->pivCategoryCounts->get(c) << "\n";
    }
}
