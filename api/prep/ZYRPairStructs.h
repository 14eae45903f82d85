// The small value records that the data-preparation settings keep in their
// lists: join field pairs, aggregation pairs (the executor's own record),
// sort pairs, clean-up triplets, calculation pairs, case-conversion and
// encoding triplets. Plain values: member-wise copies, no comparison; what
// the values mean and how they are checked is the using class's business.
// The integer flags start at a defined value, so that no unset flag can
// reach a file.
#ifndef ZYR_API_PREP_ZYRPAIRSTRUCTS_H
#define ZYR_API_PREP_ZYRPAIRSTRUCTS_H

#include "prep/ZYRAggregationPairStruct.h"

#include <cstdint>
#include <string>

// A field of the first input table and the field of the second that it
// joins.
struct FieldPairStruct {
    std::string firstField;
    std::string secondField;
};

// A field and its sort flag (not 0 ascending, 0 descending, as ZYRSortSpec).
struct SortPairStruct {
    std::string fieldName;
    int32_t sortFlag = 1;
};

// A data source to clean up: its output type (0 table, 1 view), schema and
// name.
struct CleanupPairStruct {
    int32_t outputType = 0;
    std::string schemaName;
    std::string dataSourceName;
};

// A calculation expression and the field it makes.
struct MathPairStruct {
    std::string expression;
    std::string fieldName;
};

// A field, its case flag (not 0 upper case) and the field it makes.
struct CastingStruct {
    std::string fieldName;
    int32_t upperCaseFlag = 0;
    std::string newFieldName;
};

// A field, the value that stands for a missing one, and the field it makes.
struct EncodingStruct {
    std::string fieldName;
    std::string encodingValue;
    std::string newFieldName;
};

#endif
