// ZYRStInput: reads named numeric input fields for the statistical
// methods: raw values into rows, or in one pass the means, covariance and
// correlation matrices, with fields that have missing values or no variance
// taken out of the selection.
#ifndef ZYR_STATS_ENGINE_ZYRSTINPUT_H
#define ZYR_STATS_ENGINE_ZYRSTINPUT_H

#include "kernel/base/ZYRArray.h"
#include "stats/engine/ZYRStMatrix.h"
#include "stats/engine/ZYRStRVector.h"

#include <vector>

class ZYRDataSourceInput;
class ZYRField;

class ZYRStInput {
public:
    ZYRStInput() = delete;

    // Stands for a missing or invalid value in rows and record buffers.
    static const double cvMissing;

    // Up to n records; element r (from 1) of row j gets field j's value or
    // the marker; missing becomes 1 when any value is missing.
    static short getDataMatrix(ZYRDataSourceInput* input, ZYRArray<char*>* names, long& n,
                               int& missing, double** rows);
    // The correlation pass: r correlations, c covariances, w counts.
    static short getCorrelation(ZYRDataSourceInput* input, ZYRArray<char*>* names, long& records,
                                ZYRStMatrix& r, ZYRStMatrix& c, ZYRStMatrix& w,
                                ZYRStRVector& means);
    // The pass, then fields with missing values and constant fields removed
    // from names and the pass repeated over the rest; n the final count.
    static short getCorrelationWithoutConstants(ZYRDataSourceInput* input, ZYRArray<char*>* names,
                                                long& n, long& records, ZYRStMatrix& r,
                                                ZYRStMatrix& c, ZYRStMatrix& w,
                                                ZYRStRVector& means);
    // The same pass for a method's run, which needs two fields at least:
    // a failure is traced under the method's source name, fewer than two
    // fields give 7212, and the run's progress moves
    // on when the matrices are there.
    // -2 when a read of this run ended in an error (the cursor reported
    // it): no result comes from part of the records. 0 otherwise.
    static short readsWhole();

    static short correlationForRun(ZYRDataSourceInput* input, ZYRArray<char*>* names,
                                   const char* source, long& n, long& records, ZYRStMatrix& r,
                                   ZYRStMatrix& c, ZYRStMatrix& w, ZYRStRVector& means);

    // What the last correlation pass found besides its matrices, per field
    // in the order of its names: the standard deviation (held where the
    // variance itself is too large or too small to be), the first value and
    // the mean's distance from it (so that a score of a value at a large
    // offset keeps its digits); and the figure the data put out of the
    // double range (null when every covariance is held).
    static const std::vector<double>& deviations() { return cvDeviations; }
    static const std::vector<double>& references() { return cvReferences; }
    static const std::vector<double>& centredMeans() { return cvCentredMeans; }
    static const char* lostFigure() { return cvLostFigure; }

    // The input's fields for the names, in their order, into fields (a new
    // array the caller deletes). A name the input lacks gives 7214 and a
    // trace of the name, with fields null. source names the tracing module.
    static short lookupFields(ZYRDataSourceInput* input, ZYRArray<char*>* names,
                              ZYRArray<ZYRField*>*& fields, const char* source);
    // 1 for the kernel's numeric field types.
    static int isNumeric(const ZYRField* field);

private:
    static std::vector<double> cvDeviations;
    static std::vector<double> cvReferences;
    static std::vector<double> cvCentredMeans;
    static const char* cvLostFigure;
};

#endif
