// Aggregate values: the user's aggregation expressions over the whole
// input, one row, into a new table or a view. The expressions are the
// user's own SQL, run under the user's database identity.
#include "prep/ZYRPAggregateValues.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/db/ZYRPSqlConnection.h"

// Reads the expression and name pairs from the parameter stream while the object is constructed,
// and turns them into a single SELECT when it is executed. The base class loads the common
// settings first; its executeSelect then receives buildSELECTclause as a callback. That method
// fills the select list and ivTargetColumnNames in step, so each result column has its name at the
// same position.
const char* ZYRPAggregateValues::ClassName = "ZYRPAggregateValues";
const char* ZYRPAggregateValues::FunctionName = "AggregateValues";

ZYRPAggregateValues::ZYRPAggregateValues(short& rc, std::istream& in) {
    rc = loadCommon(in, FunctionName);
    if (rc >= 0) {
        rc = load(in);
    }
    traceLine(ClassName, "Return code = " + std::to_string(rc));
}

ZYRPAggregateValues::~ZYRPAggregateValues() {
    traceLine((std::string("~") + ClassName).c_str(), "");
}

short ZYRPAggregateValues::load(std::istream& in) {
    if (short r = checkFunctionName(FunctionName); r != 0) {
        return r;
    }
    std::string line;
    long pairs = 0;
    if (short r = loadCount(in, pairs, line, "Failed to load aggregation exp. pair count.\n",
                            "    ", "integer value", "aggregation expression pairs count");
        r != 0) {
        return r;
    }
    // At least one pair is needed, as a select list can't be empty.
    if (pairs < 1) {
        return ZYRMsg::exception(-1, 1, 4758, "aggregation expression pairs count", "0");
    }
    return zyrpReadPairs(in, pairs, 4691, ivPairs);
}

short ZYRPAggregateValues::buildSELECTclause(std::string& select) {
    const char* method = "buildSELECTclause";
    // Cleared first, so that a repeated call doesn't add the names twice.
    ivTargetColumnNames.clear();
    select = "SELECT ";
    if (ivPairs.empty()) {
        traceLine(method, "No <aggregation exp., field name> pair has been read.");
        return finish(method, ZYRMsg::exception(-2, 1, 4690));
    }
    // Pairs (MIN(A), LO) and (MAX(A), HI) give "SELECT MIN(A), MAX(A)" and the names LO, HI.
    for (size_t i = 0; i < ivPairs.size(); ++i) {
        select += (i == 0 ? "" : ", ") + ivPairs[i].expression;
        ivTargetColumnNames.push_back(ivPairs[i].fieldName);
    }
    select += " FROM " + source();
    return finish(method, 0);
}

short ZYRPAggregateValues::execute() {
    return executeSelect([this](std::string& select) { return buildSELECTclause(select); },
                         [] { return ZYR_NO_PARTITIONING_KEY; }, true, false);
}
