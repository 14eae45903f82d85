// The dispatch table of zyrprepfn.
#include "prep/ZYRPDispatch.h"

#include "prep/ZYRPAggregateValues.h"
#include "prep/ZYRPCalculateValues.h"
#include "prep/ZYRPCleanUpDataSources.h"
#include "prep/ZYRPCopyRecordsToFile.h"
#include "prep/ZYRPDiscardRecordsWithMissingValues.h"
#include "prep/ZYRPEncodeMissingValues.h"
#include "prep/ZYRPEncodeNonvalidValues.h"
#include "prep/ZYRPFilterFields.h"
#include "prep/ZYRPFilterRecords.h"
#include "prep/ZYRPFilterRecordsUsingAValueSet.h"
#include "prep/ZYRPGroupRecords.h"
#include "prep/ZYRPJoinDataSources.h"
#include "prep/ZYRPMapValues.h"
#include "prep/ZYRPPivotFieldsToRecords.h"
#include "prep/ZYRPRunSQL.h"

#include <new>

namespace {

template <class F> ZYRPParameterSettings* make(short& rc, std::ifstream& in) {
    return new (std::nothrow) F(rc, in);
}

} // namespace

const ZYRPDispatchEntry zyrpDispatchTable[zyrpDispatchSize] = {
    {"AGG", "AggregateValues", make<ZYRPAggregateValues>},
    {"FFD", "FilterFields", make<ZYRPFilterFields>},
    {"CDS", "CleanUpDataSources", make<ZYRPCleanUpDataSources>},
    {"CVL", "CalculateValues", make<ZYRPCalculateValues>},
    {"DIQ", "DiscretizationIntoQuantiles", nullptr},
    {"DRN", "DiscardRecordsWithMissingValues", make<ZYRPDiscardRecordsWithMissingValues>},
    {"DUR", "DiscretizationUsingRanges", nullptr},
    {"EMV", "EncodeMissingValues", make<ZYRPEncodeMissingValues>},
    {"ENV", "EncodeNonvalidValues", make<ZYRPEncodeNonvalidValues>},
    {"FRU", "FilterRecordsUsingAValueSet", make<ZYRPFilterRecordsUsingAValueSet>},
    {"GRP", "GroupRecords", make<ZYRPGroupRecords>},
    {"SQL", "RunSQL", make<ZYRPRunSQL>},
    {"JDS", "JoinDataSources", make<ZYRPJoinDataSources>},
    {"CLU", "ConvertToLowercaseOrUppercase", nullptr},
    {"PIV", "PivotFieldsToRecords", make<ZYRPPivotFieldsToRecords>},
    {"FRD", "FilterRecords", make<ZYRPFilterRecords>},
    {"GRS", "GetRandomSample", nullptr},
    {"CRF", "CopyRecordsToFile", make<ZYRPCopyRecordsToFile>},
    {"MVL", "MapValues", make<ZYRPMapValues>},
};

const ZYRPDispatchEntry* zyrpFindFunction(const std::string& upperCode) {
    for (const ZYRPDispatchEntry& e : zyrpDispatchTable) {
        if (upperCode == e.code) {
            return e.factory != nullptr ? &e : nullptr;
        }
    }
    return nullptr;
}
