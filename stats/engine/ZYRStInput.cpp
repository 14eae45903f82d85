// ZYRStInput: the input passes of the statistics program. The correlation
// pass updates means and sums of squared deviations record by record
// (pairwise over the records where both fields are valid), so one pass
// gives stable covariances without holding the data. The updates work on
// each field's distance from its first valid value: a large common offset
// would otherwise round the running means by more than the spread.
#include "stats/engine/ZYRStInput.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "stats/engine/ZYRStCrossSums.h"
#include "stats/engine/ZYRStMatrixOp.h"
#include "stats/engine/ZYRStatTrace.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Looks up the named fields of a data source and reads them in one of two ways: raw values into
// row buffers, or one pass that turns the records into means, covariances and correlations. The
// removal of unusable fields builds on that pass and repeats it over the fields that are left, and
// the entry for a method's run adds tracing and progress. A completed pass also leaves deviations,
// first values and centred means in static vectors, which the next one overwrites. The removal
// step reads the deviations right after its first pass, so two passes must not overlap.
const char* const Source = "zyrssmux";

// A negative code alone counts as failure, here and in both callers; a positive one lets the read
// go ahead.
short openInput(ZYRDataSourceInput* input) {
    short rc = input->open();
    if (rc < 0) {
        ZYRStatTrace::trace(Source, "Error reading input data ");
    }
    return rc;
}

} // namespace

const double ZYRStInput::cvMissing = DBL_MAX;
std::vector<double> ZYRStInput::cvDeviations;
std::vector<double> ZYRStInput::cvReferences;
std::vector<double> ZYRStInput::cvCentredMeans;
const char* ZYRStInput::cvLostFigure = nullptr;

// The error count is static, so the answer is not tied to one input. runTrainingMode asks just
// before it saves its result.
short ZYRStInput::readsWhole() {
    return ZYRDataSourceInput::readErrors() > 0 ? static_cast<short>(-2) : static_cast<short>(0);
}

// Null counts as not numeric, so the record loops can pass an array entry without a check of their
// own.
int ZYRStInput::isNumeric(const ZYRField* field) {
    if (field == nullptr) {
        return 0;
    }
    ZYR_FieldType type = field->getFieldType();
    return type == ZYR_FT_CONTINUOUS || type == ZYR_FT_DISCRETE_NUMERIC || type == ZYR_FT_NUMERIC;
}

short ZYRStInput::lookupFields(ZYRDataSourceInput* input, ZYRArray<char*>* names,
                               ZYRArray<ZYRField*>*& fields, const char* source) {
    fields = nullptr;
    long count = names != nullptr ? names->numberOfElements() : 0;
    // getFields takes a reference, so an empty list stands in for a null names pointer.
    ZYRArray<char*> none(nullptr, 2);
    std::unique_ptr<ZYRArray<ZYRField*>> found(input->getFields(names != nullptr ? *names : none));
    long got = found ? found->numberOfElements() : 0;
    // Absent names show as a short array: three names with one unknown give got = 2 against count
    // = 3. One absent name fails the whole lookup, because the callers pair fields with names by
    // position.
    if (got != count) {
        // The kernel leaves absent names out; name each one that is absent.
        for (long i = 0; i < count; ++i) {
            ZYRField* field = nullptr;
            input->getField((*names)[i], field);
            if (field == nullptr) {
                ZYRStatTrace::trace(source, std::string("Input field not found: ") + (*names)[i]);
            }
        }
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvFieldNotUsable);
    }
    // Ownership passes to the caller here; on the failure above the unique_ptr frees the array and
    // fields stays null.
    fields = found.release();
    return 0;
}

short ZYRStInput::getDataMatrix(ZYRDataSourceInput* input, ZYRArray<char*>* names, long& n,
                                int& missing, double** rows) {
    if (n < 1) {
        return 0;
    }
    ZYRArray<ZYRField*>* raw = nullptr;
    short rc = lookupFields(input, names, raw, Source);
    if (rc != 0) {
        return rc;
    }
    std::unique_ptr<ZYRArray<ZYRField*>> fields(raw);
    rc = openInput(input);
    if (rc < 0) {
        return rc;
    }
    long count = fields->numberOfElements();
    // Rows are filled from element 1, so each needs n + 1 elements and element 0 is not written.
    // The limit is tested before getNextRecord, so no record past the n-th is consumed.
    for (long r = 1; r <= n && input->getNextRecord(); ++r) {
        for (long j = 0; j < count; ++j) {
            ZYRField* field = (*fields)[j];
            if (!isNumeric(field)) {
                input->close();
                return ZYRStatTrace::message(-2, ZYRStatTrace::cvFieldNotUsable);
            }
            double x = 0.0;
            if (field->getRealValue(x)) {
                rows[j][r] = x;
            } else {
                rows[j][r] = cvMissing;
                // Set here and not cleared anywhere in the method, so the caller starts it at 0.
                missing = 1;
            }
        }
    }
    input->close();
    return 0;
}

short ZYRStInput::getCorrelation(ZYRDataSourceInput* input, ZYRArray<char*>* names, long& records,
                                 ZYRStMatrix& r, ZYRStMatrix& c, ZYRStMatrix& w,
                                 ZYRStRVector& means) {
    long n = names != nullptr ? names->numberOfElements() : 0;
    // Sized before anything can fail, so the outputs have order n on every return. The record loop
    // takes w = 0 as "no value yet" and adds to c, so the entries have to start at 0.
    r.DefineRowColumn(n, n);
    c.DefineRowColumn(n, n);
    w.DefineRowColumn(n, n);
    means.Define(n);
    records = 0;
    ZYRArray<ZYRField*>* raw = nullptr;
    short rc = lookupFields(input, names, raw, Source);
    if (rc != 0) {
        return rc;
    }
    std::unique_ptr<ZYRArray<ZYRField*>> fields(raw);
    rc = openInput(input);
    if (rc < 0) {
        return rc;
    }
    std::vector<double> x(static_cast<size_t>(n));
    std::vector<char> valid(static_cast<size_t>(n));
    std::vector<double> reference(static_cast<size_t>(n), 0.0);
    // A separate flag is needed because 0 is a valid first value and cannot mark a field as
    // unseen.
    std::vector<char> referenced(static_cast<size_t>(n), 0);
    // Each field is scaled by a power of two (exact) that brings its first
    // value near 1, so that the sums of products neither overflow for values
    // near the double range nor lose their digits in subnormals near 0.
    std::vector<int> exponent(static_cast<size_t>(n), 0);
    std::vector<char> unitSet(static_cast<size_t>(n), 0);
    // Field f's sums move to a unit 2^delta larger: its means and products
    // by 2^-delta, its squares by 2^-2delta (exact, powers of two).
    const int Headroom = 64;
    auto rescale = [&](long f, int delta) {
        size_t k = static_cast<size_t>(f);
        exponent[k] += delta;
        reference[k] = std::ldexp(reference[k], -delta);
        r(f, f) = std::ldexp(r(f, f), -delta);
        c(f, f) = std::ldexp(c(f, f), -2 * delta);
        for (long g = 0; g < n; ++g) {
            if (g == f) {
                continue;
            }
            long a = std::min(f, g);
            long b = std::max(f, g);
            // Which triangle holds f's mean and squares depends on whether f is the smaller index
            // of the pair. The pair count in w(a, b) has no unit and is left alone.
            if (f == a) {
                r(b, a) = std::ldexp(r(b, a), -delta);
                w(b, a) = std::ldexp(w(b, a), -2 * delta);
            } else {
                r(a, b) = std::ldexp(r(a, b), -delta);
                c(a, b) = std::ldexp(c(a, b), -2 * delta);
            }
            // A cross product carries f's unit once, hence one delta where the squares take two.
            c(b, a) = std::ldexp(c(b, a), -delta);
        }
    };
    while (input->getNextRecord()) {
        for (long j = 0; j < n; ++j) {
            ZYRField* field = (*fields)[j];
            if (!isNumeric(field)) {
                input->close();
                return ZYRStatTrace::message(-2, ZYRStatTrace::cvFieldNotUsable);
            }
            double value = 0.0;
            valid[j] = field->getRealValue(value) ? 1 : 0;
            x[j] = valid[j] ? value : cvMissing;
        }
        ++records;
        // Traced before the values are scaled and shifted below, so the trace shows them as read.
        if (ZYRMsg::cvTraceLevel >= 9 && (records == 1 || records == 1000)) {
            ZYRStatTrace::trace(Source, "START input record: ");
            ZYRStatTrace::trace(Source, "Record No =" + std::to_string(records));
            for (long j = 0; j < n; ++j) {
                ZYRStatTrace::trace(Source,
                                    std::string((*names)[j]) + "=" + ZYRStatTrace::number(x[j]));
            }
            ZYRStatTrace::trace(Source, "END input record: ");
        }
        for (long j = 0; j < n; ++j) {
            if (!valid[j]) {
                continue;
            }
            if (!referenced[j]) {
                referenced[j] = 1;
                unitSet[j] = x[j] != 0.0 && std::isfinite(x[j]) ? 1 : 0;
                // A first value of 1000 gives exponent 9 and reference 1000/512 = 1.953125; a
                // following 1001 is then stored as 1001/512 - 1.953125 = 1/512.
                exponent[j] = unitSet[j] ? std::ilogb(x[j]) : 0;
                reference[j] = std::ldexp(x[j], -exponent[j]);
            } else if (!unitSet[j] && x[j] != 0.0 && std::isfinite(x[j])) {
                // A field that began at 0 takes the unit of its first other
                // value: what it gathered so far is 0 in any unit.
                unitSet[j] = 1;
                exponent[j] = std::ilogb(x[j]);
            } else {
                // A value far above the unit (after a first value near 0)
                // moves the field to a larger one, so that no product of
                // the pass leaves the double range.
                double first = std::ldexp(reference[j], exponent[j]);
                // Halved before subtracting, since 1e308 after a first value of -1e308 would
                // overflow; the + 1 below undoes the halving. With first value 1 and x = 2^70,
                // half is 2^69 and 69 + 1 - 0 = 70 exceeds 64, so the unit grows by 2^70.
                double half = 0.5 * x[j] - 0.5 * first;
                if (half != 0.0 && std::isfinite(half) &&
                    std::ilogb(half) + 1 - exponent[j] > Headroom) {
                    rescale(j, std::ilogb(half) + 1 - exponent[j]);
                }
            }
            // Has to follow every change of the exponent, as both terms must be in the same unit.
            // A field's first value becomes exactly 0.
            x[j] = std::ldexp(x[j], -exponent[j]) - reference[j];
        }
        for (long i = 0; i < n; ++i) {
            if (!valid[i]) {
                continue;
            }
            if (w(i, i) > 0.0) {
                // For 1, 2, 3, 4 the stored values are 0, 1, 2, 3 and d is 0.5 each time: c grows
                // by 0.5, 1.5 and 3 to 5, and r ends at 1.5. The mean is then 1 + 1.5 = 2.5 and
                // the variance 5/3.
                double k = w(i, i);
                double d = (x[i] - r(i, i)) / (k + 1.0);
                c(i, i) += k * (k + 1.0) * d * d;
                r(i, i) += d;
                w(i, i) = k + 1.0;
            } else {
                w(i, i) = 1.0;
                r(i, i) = x[i];
            }
            // During the pass the two triangles hold different figures. For i < j, w(i, j) is the
            // pair count, r(i, j) and r(j, i) the means of j and i over the pair's records, c(i,
            // j) and w(j, i) their sums of squares, and c(j, i) the sum of cross products. rescale
            // and the closing loop depend on this layout.
            for (long j = i + 1; j < n; ++j) {
                if (!valid[j]) {
                    continue;
                }
                if (w(i, j) > 0.0) {
                    double k = w(i, j);
                    // Both steps are taken from the old means before either mean moves.
                    double di = (x[i] - r(j, i)) / (k + 1.0);
                    double dj = (x[j] - r(i, j)) / (k + 1.0);
                    w(i, j) = k + 1.0;
                    w(j, i) += k * (k + 1.0) * di * di;
                    c(i, j) += k * (k + 1.0) * dj * dj;
                    c(j, i) += k * (k + 1.0) * di * dj;
                    r(i, j) += dj;
                    r(j, i) += di;
                } else {
                    w(i, j) = 1.0;
                    r(i, j) = x[j];
                    r(j, i) = x[i];
                }
            }
        }
    }
    input->close();
    if (records < 2) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvTooFewRecords);
    }
    // The covariances are formed in the fields' units and only then brought
    // to their true size, which values near 1e200 or 1e-200 cannot hold;
    // constancy and the correlations are judged in the units.
    cvDeviations.assign(static_cast<size_t>(n), 0.0);
    // A pass that fails above leaves the figures of the pass before it, so they belong to the
    // current names after a return of 0.
    cvReferences.assign(static_cast<size_t>(n), 0.0);
    cvCentredMeans.assign(static_cast<size_t>(n), 0.0);
    cvLostFigure = nullptr;
    bool lost = false;
    for (long i = 0; i < n; ++i) {
        size_t k = static_cast<size_t>(i);
        int ei = exponent[k];
        // The diagonal of r is still the running mean here and becomes a correlation below, so the
        // means are taken first.
        means[i] = std::ldexp(reference[i] + r(i, i), ei);
        cvReferences[k] = std::ldexp(reference[i], ei);
        cvCentredMeans[k] = std::ldexp(r(i, i), ei);
        // With fewer than two valid values the divisor would be 0 or less. A constant field takes
        // the other branch and ends with variance and deviation 0.
        if (c(i, i) < 0.0 || w(i, i) - 1.0 < 0.5) {
            c(i, i) = 0.0;
            r(i, i) = 0.0;
        } else {
            double scaled = c(i, i) / (w(i, i) - 1.0);
            // The root needs ei where the variance needs 2 * ei: a deviation of 1e200 fits a
            // double, its square does not.
            cvDeviations[k] = std::ldexp(std::sqrt(scaled), ei);
            c(i, i) = ZYRStCrossSums::trueSize(scaled, 2 * ei, lost);
            r(i, i) = 1.0;
        }
        for (long j = i + 1; j < n; ++j) {
            // The two sums of squares apart: their product may pass the range.
            if (c(i, j) > 0.0 && w(j, i) > 0.0 && w(i, j) >= 1.5) {
                // Uses the raw sums, so it comes before c(j, i) turns into a covariance and w(j,
                // i) into a count. The units cancel in a correlation, so no exponent is applied.
                r(j, i) = ZYRStMatrixOp::correlation(c(j, i), c(i, j), w(j, i));
                c(j, i) = ZYRStCrossSums::trueSize(c(j, i) / (w(i, j) - 1.0),
                                                   ei + exponent[static_cast<size_t>(j)], lost);
            } else {
                r(j, i) = 0.0;
                c(j, i) = 0.0;
            }
            r(i, j) = r(j, i);
            c(i, j) = c(j, i);
            w(j, i) = w(i, j);
        }
    }
    // A figure out of range does not fail the pass; the caller finds out through lostFigure().
    if (lost) {
        cvLostFigure = "covariances";
    }
    std::string list;
    for (long i = 0; i < n; ++i) {
        if (w(i, i) < static_cast<double>(records)) {
            list += (*names)[i];
            list += ",";
        }
    }
    if (!list.empty()) {
        ZYRStatTrace::trace(Source, "Input fields with missing values:" + list);
        ZYRStatTrace::message(1, ZYRStatTrace::cvMissingValues, list.c_str());
        ZYRMsg::updateStatusMessage(ZYRStatTrace::cvMissingValues, list.c_str());
    }
    return 0;
}

short ZYRStInput::getCorrelationWithoutConstants(ZYRDataSourceInput* input, ZYRArray<char*>* names,
                                                 long& n, long& records, ZYRStMatrix& r,
                                                 ZYRStMatrix& c, ZYRStMatrix& w,
                                                 ZYRStRVector& means) {
    n = names != nullptr ? names->numberOfElements() : 0;
    short rc = getCorrelation(input, names, records, r, c, w, means);
    if (rc != 0) {
        return rc;
    }
    std::string missing;
    std::string constants;
    // Runs backwards so that a removal does not shift the fields still to be tested, and i keeps
    // matching w and cvDeviations. The reported names therefore come in reverse order.
    for (long i = n - 1; i >= 0; --i) {
        // Tested first, so a constant field with gaps is listed as missing and not twice.
        if (w(i, i) < static_cast<double>(records)) {
            missing += (*names)[i];
            missing += ",";
        } else if (cvDeviations[static_cast<size_t>(i)] == 0.0) {
            constants += (*names)[i];
            constants += ",";
        } else {
            continue;
        }
        // The caller's own list is shortened and the name's string freed, which requires names
        // allocated with new[].
        delete[] names->removeAtPosition(i);
    }
    if (!constants.empty() && !missing.empty()) {
        ZYRStatTrace::message(1, ZYRStatTrace::cvConstantsAndMissing, constants.c_str(),
                              missing.c_str());
        ZYRMsg::updateStatusMessage(ZYRStatTrace::cvConstantsAndMissing, constants.c_str(),
                                    missing.c_str());
    } else if (!missing.empty()) {
        ZYRStatTrace::message(1, ZYRStatTrace::cvMissingRemoved, missing.c_str());
        ZYRMsg::updateStatusMessage(ZYRStatTrace::cvMissingRemoved, missing.c_str());
    } else if (!constants.empty()) {
        ZYRStatTrace::message(1, ZYRStatTrace::cvConstantsRemoved, constants.c_str());
        ZYRMsg::updateStatusMessage(ZYRStatTrace::cvConstantsRemoved, constants.c_str());
    } else {
        // Nothing was removed, so the matrices of the first pass stand.
        return rc;
    }
    n = names->numberOfElements();
    if (n < 2) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvTooFewFields);
    }
    // Repeated so that the matrices, means and static vectors match the shortened list.
    return getCorrelation(input, names, records, r, c, w, means);
}

short ZYRStInput::correlationForRun(ZYRDataSourceInput* input, ZYRArray<char*>* names,
                                    const char* source, long& n, long& records, ZYRStMatrix& r,
                                    ZYRStMatrix& c, ZYRStMatrix& w, ZYRStRVector& means) {
    short rc = getCorrelationWithoutConstants(input, names, n, records, r, c, w, means);
    if (rc < 0) {
        ZYRStatTrace::trace(source, "End of run: can not get correlation matrix");
        return rc;
    }
    // A single usable field passes the call above when nothing had to be removed, so the count is
    // tested here as well.
    if (n < 2) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvTooFewFields);
    }
    ZYRMsg::incrementStatusProgress(0.1);
    return rc;
}
