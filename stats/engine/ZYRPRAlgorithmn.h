// ZYRPRAlgorithmn: the component scores of principal component analysis
// and the names of the score fields.
#ifndef ZYR_STATS_ENGINE_ZYRPRALGORITHMN_H
#define ZYR_STATS_ENGINE_ZYRPRALGORITHMN_H

#include "kernel/base/ZYRArray.h"
#include "stats/engine/ZYRStMatrix.h"
#include "stats/engine/ZYRStRVector.h"
#include "stats/result/ZYRStatTypes.h"

#include <string>

class ZYRDataSourceInput;
class ZYROutputCursor;

class ZYRPRAlgorithmn {
public:
    ZYRPRAlgorithmn() = delete;

    // One output record per input record: the additional fields, then the
    // scores of the m components. records is not used.
    static short writeScores(ZYRDataSourceInput* input, ZYRArray<char*>* variables,
                             ZYRArray<char*>* additional, char* prefix, ZYR_StPrinComFrom from,
                             ZYRStMatrix& vectors, ZYRStMatrix& c, ZYRStMatrix& w,
                             ZYRStRVector& means, long n, long m, long records,
                             ZYROutputCursor* output);
    // The prefix and the number with at least three digits (COMP_001).
    static void getComponentName(int number, char* prefix, std::string& name);
};

#endif
