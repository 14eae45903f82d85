// ZYRRDivisibleObject: the geometry of a region: a centre, per-component
// variances and the covariances of every component with the predicted value.
// It measures the normalised squared distance of the current record to the
// centre, tells the side of the dividing hyperplane a record lies on, and
// divides itself into two halves.
#ifndef ZYR_MINING_RBF_ZYRRDIVISIBLEOBJECT_H
#define ZYR_MINING_RBF_ZYRRDIVISIBLEOBJECT_H

#include "kernel/base/ZYRArray.h"

class ZYRRDivisibleObject {
public:
    ZYRRDivisibleObject();
    ZYRRDivisibleObject(const ZYRArray<double>* covariances, const ZYRArray<double>* centre,
                        const ZYRArray<double>* variances, const ZYRArray<long>* ignored);
    // Half `child` (1 or 2) of the parent. rc -2 after error 3229 (variance
    // of y not above 0) or 3236 (a variance component not above 0), or
    // after 3222 for another child number; the vectors are then empty.
    ZYRRDivisibleObject(short& rc, const ZYRRDivisibleObject* parent, long child,
                        long regionNumber);
    ~ZYRRDivisibleObject();
    ZYRRDivisibleObject(const ZYRRDivisibleObject&) = delete;
    ZYRRDivisibleObject& operator=(const ZYRRDivisibleObject&) = delete;

    long getSubdivisionNumber() const;
    double getNormSqDistToCentre() const;
    void show() const;

    ZYRArray<double>* pivCovarianceVector = nullptr;
    ZYRArray<double>* pivCentreVector = nullptr;
    ZYRArray<double>* pivVarianceVector = nullptr;
    double ivVarianceY = 0.0;
};

#endif
