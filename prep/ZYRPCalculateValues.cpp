// Calculate values: every input column and one new column per user
// expression, into a new table or a view. The expressions are the user's
// own SQL, run under the user's database identity.
#include "prep/ZYRPCalculateValues.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/db/ZYRPSqlConnection.h"

// Builds a SELECT that lists the input's own columns first and the user's expressions after them.
// The pairs are read from the parameter stream at construction, but the input's column names are
// asked from the connection only when execute has executeSelect call buildSELECTclause.
// ivTargetColumnNames grows in the same order as the select list, which ties each expression to
// its field name.
const char* ZYRPCalculateValues::ClassName = "ZYRPCalculateValues";
const char* ZYRPCalculateValues::FunctionName = "CalculateValues";

ZYRPCalculateValues::ZYRPCalculateValues(short& rc, std::istream& in) {
    rc = loadCommon(in, FunctionName);
    if (rc >= 0) {
        rc = load(in);
    }
    traceLine(ClassName, "Return code = " + std::to_string(rc));
}

ZYRPCalculateValues::~ZYRPCalculateValues() {
    traceLine((std::string("~") + ClassName).c_str(), "");
}

short ZYRPCalculateValues::load(std::istream& in) {
    if (short r = checkFunctionName(FunctionName); r != 0) {
        return r;
    }
    std::string line;
    long pairs = 0;
    if (short r = loadCount(in, pairs, line, "Failed to load math expression pair count.\n", "    ",
                            "integer value", "math expression pairs count");
        r != 0) {
        return r;
    }
    if (pairs < 1) {
        return ZYRMsg::exception(-1, 1, 4758, "math expression pairs count", "0");
    }
    return zyrpReadPairs(in, pairs, 4532, ivPairs);
}

short ZYRPCalculateValues::buildSELECTclause(std::string& select) {
    const char* method = "buildSELECTclause";
    select = "SELECT ";
    ivTargetColumnNames.clear();
    std::vector<std::string> names;
    short rc = ivConnection->getColumnNames(names, ivInputName, ivInputSchema, 0);
    if (rc < 0) {
        return finish(method, rc);
    }
    select += zyrpJoinQuoted(names);
    ivTargetColumnNames = names;
    // A successful load leaves at least one pair, so this catches a call without one.
    if (ivPairs.empty()) {
        traceLine(method, "No <math expression, field name> pairs has been read.");
        return finish(method, ZYRMsg::exception(-2, 1, 4531));
    }
    // With input columns A and B and the pair (A+B, S), the list is A and B quoted, then A+B as
    // written; the names are A, B, S.
    for (const FieldExpressionPairStruct& p : ivPairs) {
        select += ", " + p.expression;
        ivTargetColumnNames.push_back(p.fieldName);
    }
    select += " FROM " + source();
    // rc is still the result of getColumnNames, so a positive one reaches the caller.
    return finish(method, rc);
}

short ZYRPCalculateValues::execute() {
    return executeSelect([this](std::string& select) { return buildSELECTclause(select); },
                         [] { return ZYR_PARTITIONING_KEY; }, false, true);
}
