// The dispatch table of zyrprepfn.
#include "prep/ZYRPDispatch.h"

#include "prep/ZYRPCleanUpDataSources.h"
#include "prep/ZYRPRunSQL.h"

#include <new>

namespace {

template <class F> ZYRPParameterSettings* make(short& rc, std::ifstream& in) {
    return new (std::nothrow) F(rc, in);
}

} // namespace

const ZYRPDispatchEntry zyrpDispatchTable[zyrpDispatchSize] = {
    {"AGG", "AggregateValues", nullptr},
    {"FFD", "FilterFields", nullptr},
    {"CDS", "CleanUpDataSources", make<ZYRPCleanUpDataSources>},
    {"CVL", "CalculateValues", nullptr},
    {"DIQ", "DiscretizationIntoQuantiles", nullptr},
    {"DRN", "DiscardRecordsWithMissingValues", nullptr},
    {"DUR", "DiscretizationUsingRanges", nullptr},
    {"EMV", "EncodeMissingValues", nullptr},
    {"ENV", "EncodeNonvalidValues", nullptr},
    {"FRU", "FilterRecordsUsingAValueSet", nullptr},
    {"GRP", "GroupRecords", nullptr},
    {"SQL", "RunSQL", make<ZYRPRunSQL>},
    {"JDS", "JoinDataSources", nullptr},
    {"CLU", "ConvertToLowercaseOrUppercase", nullptr},
    {"PIV", "PivotFieldsToRecords", nullptr},
    {"FRD", "FilterRecords", nullptr},
    {"GRS", "GetRandomSample", nullptr},
    {"CRF", "CopyRecordsToFile", nullptr},
    {"MVL", "MapValues", nullptr},
};

const ZYRPDispatchEntry* zyrpFindFunction(const std::string& upperCode) {
    for (const ZYRPDispatchEntry& e : zyrpDispatchTable) {
        if (upperCode == e.code) {
            return e.factory != nullptr ? &e : nullptr;
        }
    }
    return nullptr;
}
