// ZYRAggregateValues: the names of the function "AggregateValues", its code and
// its registration with the mining base; the list itself is
// ZYRExpressionPairMember's.
#include "api/prep/ZYRAggregateValues.h"

const char* const ZYRAggregateValues::cvFunctionName = "AggregateValues";
const char* const ZYRAggregateValues::cvKeyPrefix = "AGG";
ZYRAggregateValues* ZYRAggregateValues::pcvOriginalPtr = nullptr;

namespace {
const ZYRProcessingLoaderRegistration<ZYRAggregateValues> cvRegistration;
} // namespace

void ZYRAggregateValues::registerLoaders() {
    zyrRegisterProcessingLoader<ZYRAggregateValues>();
}
