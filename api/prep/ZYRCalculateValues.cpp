// ZYRCalculateValues: the names of the function "CalculateValues", its code and
// its registration with the mining base; the list itself is
// ZYRExpressionPairMember's.
#include "api/prep/ZYRCalculateValues.h"

const char* const ZYRCalculateValues::cvFunctionName = "CalculateValues";
const char* const ZYRCalculateValues::cvKeyPrefix = "CVL";
ZYRCalculateValues* ZYRCalculateValues::pcvOriginalPtr = nullptr;

namespace {
const ZYRProcessingLoaderRegistration<ZYRCalculateValues> cvRegistration;
} // namespace

void ZYRCalculateValues::registerLoaders() {
    zyrRegisterProcessingLoader<ZYRCalculateValues>();
}
