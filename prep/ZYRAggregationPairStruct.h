// AggregationPairStruct: an aggregation expression with the name of the
// field it makes. One definition serves the executor, which reads the pairs
// from a parameter file, and the settings of the object model, which keep
// them in their lists and write them there.
#ifndef ZYR_PREP_ZYRAGGREGATIONPAIRSTRUCT_H
#define ZYR_PREP_ZYRAGGREGATIONPAIRSTRUCT_H

#include <string>

struct AggregationPairStruct {
    std::string expression; // SQL text, passed to the database as written
    std::string fieldName;
};

#endif
