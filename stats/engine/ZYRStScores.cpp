// ZYRStScores: writes score records through the run's output cursor.
#include "stats/engine/ZYRStScores.h"

#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/input/ZYROutputCursor.h"
#include "stats/engine/ZYRStInput.h"
#include "stats/engine/ZYRStOutputs.h"
#include "stats/engine/ZYRStatTrace.h"

#include <cstdio>
#include <memory>
#include <vector>

// Turns every input record into k weighted sums of its standardised values and puts one output
// record for each. The field objects are looked up once and read again after each getNextRecord,
// while the output record is laid out once and its score fields are refilled before each
// putRecord2. Once the input is open, every return closes it first.
std::string ZYRStScores::scoreName(int number, const char* prefix) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return std::string(prefix != nullptr ? prefix : "") + digits;
}

// Without an output nothing is read and the result is 0. The caller supplies at least k score
// names, coefficients with n rows and k columns, and a nonzero scale for each variable, since
// every value is divided by it.
short ZYRStScores::write(const char* source, ZYRDataSourceInput* input, ZYRArray<char*>* variables,
                         ZYRArray<char*>* additional, const ZYRArray<char*>& scoreNames,
                         ZYRStMatrix& coefficients, ZYRStRVector& scale, ZYRStRVector& means,
                         long n, long k, ZYROutputCursor* output,
                         const std::vector<double>* references,
                         const std::vector<double>* centred) {
    // Both vectors must be there with at least n entries; otherwise the means are subtracted
    // directly.
    bool referenced = references != nullptr && centred != nullptr &&
                      static_cast<long>(references->size()) >= n &&
                      static_cast<long>(centred->size()) >= n;
    if (output == nullptr) {
        return 0;
    }
    ZYRArray<ZYRField*>* raw = nullptr;
    short rc = ZYRStInput::lookupFields(input, variables, raw, source);
    if (rc != 0) {
        return rc;
    }
    std::unique_ptr<ZYRArray<ZYRField*>> fields(raw);
    ZYRArray<char*> none(nullptr, 2);
    std::unique_ptr<ZYRArray<ZYRField*>> record(
        input->getFields(additional != nullptr ? *additional : none));
    std::vector<std::unique_ptr<ZYRNumericField>> scores;
    for (long j = 0; j < k; ++j) {
        scores.push_back(std::make_unique<ZYRNumericField>(scoreNames[j], 14L, ZYR_FT_NUMERIC));
        scores.back()->setAlwaysValid(0);
        // The record gets plain pointers; the scores vector owns these fields and must live until
        // the last record is put.
        record->addAsLast(scores.back().get());
    }
    std::string table = "Output table: ";
    for (long i = 0; i < record->numberOfElements(); ++i) {
        table += ",";
        table += (*record)[i]->getName();
    }
    ZYRStatTrace::trace(source, table);

    rc = input->open();
    if (rc < 0) {
        ZYRStatTrace::trace(source, "Error can not read input data ");
        return rc;
    }
    rc = output->initRecord(record.get());
    if (rc < 0) {
        input->close();
        return rc;
    }
    rc = output->open(0);
    if (rc < 0) {
        ZYRStatTrace::trace(source, "Error open output data ");
        input->close();
        return rc;
    }
    std::vector<double> z(static_cast<size_t>(n));
    while (input->getNextRecord()) {
        long present = 0;
        for (long i = 0; i < n; ++i) {
            ZYRField* field = (*fields)[i];
            if (!ZYRStInput::isNumeric(field)) {
                ZYRStOutputs::abandon(output);
                input->close();
                return ZYRStatTrace::message(-2, ZYRStatTrace::cvFieldNotUsable);
            }
            double x = 0.0;
            if (!field->getRealValue(x)) {
                // Zero is the standardised mean, so a missing value adds nothing to any score.
                z[i] = 0.0;
            } else if (referenced) {
                ++present;
                size_t v = static_cast<size_t>(i);
                // With x 1000003, reference 1000001, distance 1.5 and scale 0.5 this gives (2 -
                // 1.5) / 0.5 = 1.
                z[i] = ((x - (*references)[v]) - (*centred)[v]) / scale[i];
            } else {
                ++present;
                z[i] = (x - means[i]) / scale[i];
            }
        }
        for (long j = 0; j < k; ++j) {
            // A record exactly at the means also sums to 0, so the count of present values, not
            // the sum, decides whether the score is valid.
            if (present > 0) {
                double score = 0.0;
                for (long i = 0; i < n; ++i) {
                    // With z of 2 and -1 and coefficients of 0.5 and 0.25 the score is 1 - 0.25 =
                    // 0.75.
                    score += z[i] * coefficients(i, j);
                }
                scores[j]->setValue(score, 1);
            } else {
                scores[j]->setValue(0.0, 0);
            }
        }
        if (output->putRecord2() < 0) {
            ZYRStOutputs::abandon(output);
            input->close();
            return -2;
        }
    }
    input->close();
    return ZYRStOutputs::close(output);
}
