// ZYRStScores: the output scheme that factor and component scores share:
// the additional input fields followed by one numeric field per score,
// one record per input record, a missing value standing in at the mean.
#ifndef ZYR_STATS_ENGINE_ZYRSTSCORES_H
#define ZYR_STATS_ENGINE_ZYRSTSCORES_H

#include "kernel/base/ZYRArray.h"
#include "stats/engine/ZYRStMatrix.h"
#include "stats/engine/ZYRStRVector.h"

#include <string>

class ZYRDataSourceInput;
class ZYROutputCursor;

class ZYRStScores {
public:
    ZYRStScores() = delete;

    // Score j of a record is the sum over variables i of
    // (x_i - means[i]) / scale[i] * coefficients(i, j), a missing x_i counting
    // as its mean; a record without any value gets missing scores.
    static short write(const char* source, ZYRDataSourceInput* input, ZYRArray<char*>* variables,
                       ZYRArray<char*>* additional, const ZYRArray<char*>& scoreNames,
                       ZYRStMatrix& coefficients, ZYRStRVector& scale, ZYRStRVector& means, long n,
                       long k, ZYROutputCursor* output);
    // The prefix and the number with at least three digits.
    static std::string scoreName(int number, const char* prefix);
};

#endif
