// ZYRDiscrTerm<T>: a term that maps a number to the value of the interval
// it falls into. The intervals come from a discretization's table, read
// once when the term is built: ascending upper limits, each closing its
// interval below it ("<") or at it, and a value for numbers above every
// limit.
#ifndef ZYR_KERNEL_FIELDS_ZYRDISCRTERM_H
#define ZYR_KERNEL_FIELDS_ZYRDISCRTERM_H

#include "kernel/base/ZYRArray.h"
#include "kernel/fields/ZYRTerm.h"

#include <istream>

template <class T> class ZYRDiscrTerm : public ZYRTerm<T> {
public:
    // Reads the discretization's name and the argument line, then reads the
    // discretization's table.
    ZYRDiscrTerm(short& rc, std::istream& par, const char* fieldName, ZYR_FieldType type,
                 ZYR_Cardinality card, ZYRDataInput* input);
    ~ZYRDiscrTerm() override;

    // Creates the empty list of result values.
    void initResultValues();

    int eval(T& value, ZYR_ComputationState state) override;

    long getNbResultValues() const { return ivNbResultValues; }
    const ZYRArray<double>& getLimits() const { return ivLimits; }

private:
    void refreshViews();

    ZYRArray<double> ivLimits{0.0, 2};
    ZYRArray<int> ivStrict{0, 2};
    ZYRArray<T>* pivResultValues = nullptr;
    ZYRArray<int> ivResultValid{0, 2};
    double* pivLimitView = nullptr;
    int* pivStrictView = nullptr;
    T* pivResultView = nullptr;
    int* pivValidView = nullptr;
    long ivNbResultValues = 0;
};

extern template class ZYRDiscrTerm<double>;
extern template class ZYRDiscrTerm<char*>;

#endif
