// The records of the set-oriented functions' parameter lists: an
// aggregation with its new field (Group records, Aggregate values), an
// expression with its new field (Calculate values) and an encoding triplet
// (Encode missing values).
#ifndef ZYR_PREP_ZYRPSETSTRUCTS_H
#define ZYR_PREP_ZYRPSETSTRUCTS_H

#include "prep/ZYRAggregationPairStruct.h"

#include <istream>
#include <string>
#include <vector>

struct FieldExpressionPairStruct {
    std::string expression; // SQL text, passed to the database as written
    std::string fieldName;
};

struct EncodeStruct {
    std::string field;
    std::string encodingValue; // as written in the parameter file
    std::string newField;
};

// Reads count pairs of lines (expression, field name) into out. A blank
// expression gives blankExpression, a blank name 4692 and a failed stream
// 2006 (severity -1, component 1); reading stops at the first bad pair.
template <class Pair>
short zyrpReadPairs(std::istream& in, long count, long blankExpression, std::vector<Pair>& out);

short zyrpReadPairLines(std::istream& in, long blankExpression, std::string& expression,
                        std::string& name);

template <class Pair>
short zyrpReadPairs(std::istream& in, long count, long blankExpression, std::vector<Pair>& out) {
    for (long i = 0; i < count; ++i) {
        Pair p;
        if (short rc = zyrpReadPairLines(in, blankExpression, p.expression, p.fieldName); rc < 0) {
            return rc;
        }
        out.push_back(p);
    }
    return 0;
}

#endif
