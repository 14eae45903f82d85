// The dispatch table of zyrprepfn.
#include "prep/ZYRPDispatch.h"

#include "prep/ZYRPAggregateValues.h"
#include "prep/ZYRPCalculateValues.h"
#include "prep/ZYRPCleanUpDataSources.h"
#include "prep/ZYRPConvertToLowercaseOrUppercase.h"
#include "prep/ZYRPCopyRecordsToFile.h"
#include "prep/ZYRPDiscardRecordsWithMissingValues.h"
#include "prep/ZYRPDiscretizationIntoQuantiles.h"
#include "prep/ZYRPDiscretizationUsingRanges.h"
#include "prep/ZYRPEncodeMissingValues.h"
#include "prep/ZYRPEncodeNonvalidValues.h"
#include "prep/ZYRPFilterFields.h"
#include "prep/ZYRPFilterRecords.h"
#include "prep/ZYRPFilterRecordsUsingAValueSet.h"
#include "prep/ZYRPGetRandomSample.h"
#include "prep/ZYRPGroupRecords.h"
#include "prep/ZYRPJoinDataSources.h"
#include "prep/ZYRPMapValues.h"
#include "prep/ZYRPPivotFieldsToRecords.h"
#include "prep/ZYRPRunSQL.h"

#include <new>

namespace {

// Maps a function code to the class that carries it out. Each table row holds an instance of this
// template as its factory, and zyrpFindFunction returns the row so that the caller can construct
// the object from the open parameter file. The caller owns the object and must look at both
// results: the pointer is null when memory runs out, while rc carries what the constructor
// reports.
template <class F> ZYRPParameterSettings* make(short& rc, std::ifstream& in) {
    return new (std::nothrow) F(rc, in);
}

} // namespace

// The number of rows must match zyrpDispatchSize. A row too many does not compile; a row too few
// leaves an entry with a null code, which the search would then compare with a string. A new
// function therefore needs its row and a larger size.
const ZYRPDispatchEntry zyrpDispatchTable[zyrpDispatchSize] = {
    {"AGG", "AggregateValues", make<ZYRPAggregateValues>},
    {"FFD", "FilterFields", make<ZYRPFilterFields>},
    {"CDS", "CleanUpDataSources", make<ZYRPCleanUpDataSources>},
    {"CVL", "CalculateValues", make<ZYRPCalculateValues>},
    {"DIQ", "DiscretizationIntoQuantiles", make<ZYRPDiscretizationIntoQuantiles>},
    {"DRN", "DiscardRecordsWithMissingValues", make<ZYRPDiscardRecordsWithMissingValues>},
    {"DUR", "DiscretizationUsingRanges", make<ZYRPDiscretizationUsingRanges>},
    {"EMV", "EncodeMissingValues", make<ZYRPEncodeMissingValues>},
    {"ENV", "EncodeNonvalidValues", make<ZYRPEncodeNonvalidValues>},
    {"FRU", "FilterRecordsUsingAValueSet", make<ZYRPFilterRecordsUsingAValueSet>},
    {"GRP", "GroupRecords", make<ZYRPGroupRecords>},
    {"SQL", "RunSQL", make<ZYRPRunSQL>},
    {"JDS", "JoinDataSources", make<ZYRPJoinDataSources>},
    {"CLU", "ConvertToLowercaseOrUppercase", make<ZYRPConvertToLowercaseOrUppercase>},
    {"PIV", "PivotFieldsToRecords", make<ZYRPPivotFieldsToRecords>},
    {"FRD", "FilterRecords", make<ZYRPFilterRecords>},
    {"GRS", "GetRandomSample", make<ZYRPGetRandomSample>},
    {"CRF", "CopyRecordsToFile", make<ZYRPCopyRecordsToFile>},
    {"MVL", "MapValues", make<ZYRPMapValues>},
};

// The comparison is exact, so the caller has to convert the code to upper case first: "DUR" finds
// the seventh row, "dur" finds nothing.
const ZYRPDispatchEntry* zyrpFindFunction(const std::string& upperCode) {
    for (const ZYRPDispatchEntry& e : zyrpDispatchTable) {
        if (upperCode == e.code) {
            // The search ends at the first matching code even when its factory is null.
            return e.factory != nullptr ? &e : nullptr;
        }
    }
    return nullptr;
}
