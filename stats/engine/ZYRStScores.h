// ZYRStScores: the output scheme that factor and component scores share:
// the additional input fields followed by one numeric field per score,
// one record per input record, a missing value standing in at the mean.
#ifndef ZYR_STATS_ENGINE_ZYRSTSCORES_H
#define ZYR_STATS_ENGINE_ZYRSTSCORES_H

#include "kernel/base/ZYRArray.h"
#include "stats/engine/ZYRStMatrix.h"
#include "stats/engine/ZYRStRVector.h"

#include <string>
#include <vector>

class ZYRDataSourceInput;
class ZYROutputCursor;

class ZYRStScores {
public:
    ZYRStScores() = delete;

    // Score j of a record is the sum over variables i of
    // (x_i - means[i]) / scale[i] * coefficients(i, j), a missing x_i counting
    // as its mean; a record without any value gets missing scores.
    // With references (each variable's first value and its mean's distance
    // from it, as the correlation pass gives them) x_i - means[i] is formed
    // as (x_i - reference) - distance, which keeps the digits of values at
    // a large offset.
    static short write(const char* source, ZYRDataSourceInput* input, ZYRArray<char*>* variables,
                       ZYRArray<char*>* additional, const ZYRArray<char*>& scoreNames,
                       ZYRStMatrix& coefficients, ZYRStRVector& scale, ZYRStRVector& means, long n,
                       long k, ZYROutputCursor* output,
                       const std::vector<double>* references = nullptr,
                       const std::vector<double>* centred = nullptr);
    // The prefix and the number with at least three digits.
    static std::string scoreName(int number, const char* prefix);
};

#endif
