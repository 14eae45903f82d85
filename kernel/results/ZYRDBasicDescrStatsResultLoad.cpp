// ZYRDBasicDescrStatsResult::load: opens any result file whose body is a
// statistics body and returns the result object of the class that its
// header's result type names. It lives apart from the statistics result
// because it knows the derived classes.
#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/results/ZYRDBasicDescrStatsResult.h"
#include "kernel/results/ZYRDClassificationResult.h"
#include "kernel/results/ZYRDClusteringResult.h"
#include "kernel/results/ZYRDDescrStatsQuantResult.h"
#include "kernel/results/ZYRDPredictionResult.h"

#include <fstream>

short ZYRDBasicDescrStatsResult::load(const char* fileName, ZYRDBasicDescrStatsResult*& result,
                                      ZYR_ResultType& type) {
    result = nullptr;
    type = ZYR_NO_RESULT_TYPE;
    if (fileName == nullptr || *fileName == '\0') {
        return ZYRMsg::exception(-2, 0, 2024);
    }
    long found = 0;
    {
        std::ifstream in(fileName, std::ios_base::in);
        if (!in) {
            return ZYRMsg::exception(-2, 0, 2038, fileName);
        }
        found = ZYRDResult::getResultType(in);
    }
    // A first word that is no type keyword stays pushed back for the stream
    // it came from, which is closed: it must not reach the next reader.
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    // A number that is no result type selects no reader.
    if (found < 0 || found > ZYR_DESC_STAT_QUANT_SAMPLE_RESULT) {
        found = ZYR_NO_RESULT_TYPE;
    }
    type = static_cast<ZYR_ResultType>(found);
    short rc = 0;
    if (found >= ZYR_CLF_TREE_RESULT && found <= ZYR_CLF_NEURAL_APPL_RESULT) {
        result = new ZYRDClassificationResult(rc, fileName);
    } else if (found >= ZYR_CLUS_DEMO_RESULT && found <= ZYR_CLUS_NEURAL_APPL_RESULT) {
        result = new ZYRDClusteringResult(rc, fileName);
    } else if (found >= ZYR_PRE_RESULT && found <= ZYR_PRE_NEURAL_TEST_RESULT) {
        result = new ZYRDPredictionResult(rc, fileName);
    } else if (found == ZYR_DESC_STAT_QUANT_RESULT || found == ZYR_DESC_STAT_QUANT_SAMPLE_RESULT) {
        result = new ZYRDDescrStatsQuantResult(rc, fileName);
    }
    return rc;
}
