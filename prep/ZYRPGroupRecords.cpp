// Group records: SELECT of the grouping fields and the user's aggregation
// expressions with GROUP BY, into a new table or a view. The expressions are
// the user's own SQL, run under the user's database identity.
#include "prep/ZYRPGroupRecords.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/db/ZYRPSqlConnection.h"

#include <algorithm>

// Builds a SELECT that lists the grouping fields, then the aggregations, and groups by the same
// fields. The constructor reads the expression pairs and the field names; execute hands
// buildSELECTclause and partitionOption to executeSelect as callbacks. The two share
// ivTargetColumnNames: the first fills it and the second reads it, so the clause must be built
// before the partitioning is chosen.
const char* ZYRPGroupRecords::ClassName = "ZYRPGroupRecords";
const char* ZYRPGroupRecords::FunctionName = "GroupRecords";

ZYRPGroupRecords::ZYRPGroupRecords(short& rc, std::istream& in) {
    rc = loadCommon(in, FunctionName);
    if (rc >= 0) {
        rc = load(in);
    }
    traceLine(ClassName, "Return code = " + std::to_string(rc));
}

ZYRPGroupRecords::~ZYRPGroupRecords() {
    traceLine((std::string("~") + ClassName).c_str(), "");
}

short ZYRPGroupRecords::load(std::istream& in) {
    if (short r = checkFunctionName(FunctionName); r != 0) {
        return r;
    }
    std::string line;
    long pairs = 0;
    if (short r = loadCount(in, pairs, line, "Failed to load aggregation exp. pair count.",
                            "\n     ", "integer count value", "aggregation expression pairs count");
        r != 0) {
        return r;
    }
    if (short rc = zyrpReadPairs(in, pairs, 4691, ivPairs); rc < 0) {
        return rc;
    }
    long fields = 0;
    if (short r = loadCount(in, fields, line, "Failed to load grouping field name count.", "\n ",
                            "integer count value", "grouping field name count");
        r != 0) {
        return r;
    }
    // At least one field is required here, because the clause built later would otherwise have an
    // empty GROUP BY.
    if (fields < 1) {
        traceLine("load", "Grouping field name count contains invalid value '" + line + "'.");
        return ZYRMsg::exception(-1, 1, 4758, "grouping field name count", "0");
    }
    for (long i = 0; i < fields; ++i) {
        if (!std::getline(in, line) || zyrpBlank(line)) {
            return ZYRMsg::exception(-1, 1, 4602);
        }
        ivGroupingFields.push_back(line);
    }
    return 0;
}

// Keeps ivTargetColumnNames in step with the select list, position by position. With the field
// REGION and the pair SUM(AMT) and TOTAL, the list is REGION, SUM(AMT), the names are REGION,
// TOTAL, and the clause ends in GROUP BY REGION (quoting left out).
short ZYRPGroupRecords::buildSELECTclause(std::string& select) {
    const char* method = "buildSELECTclause";
    ivTargetColumnNames.clear();
    select = "SELECT ";
    if (ivGroupingFields.empty()) {
        return finish(method, ZYRMsg::exception(-2, 1, 4601));
    }
    const std::string groups = zyrpJoinQuoted(ivGroupingFields);
    ivTargetColumnNames = ivGroupingFields;
    select += groups;
    for (const AggregationPairStruct& p : ivPairs) {
        select += ", " + p.expression;
        ivTargetColumnNames.push_back(p.fieldName);
    }
    select += " FROM " + source() + " GROUP BY " + groups;
    return finish(method, 0);
}

short ZYRPGroupRecords::execute() {
    return executeSelect([this](std::string& select) { return buildSELECTclause(select); },
                         [this] { return partitionOption(); }, true, false);
}

// The input's partitioning only when every key column is a grouping field;
// a failed look-up leaves the table unpartitioned.
ZYR_PARTITION_OPTION ZYRPGroupRecords::partitionOption() {
    ZYR_PARTITION_OPTION option = ZYR_NO_PARTITIONING_KEY;
    if (ivConnection->supportsPartitioning()) {
        short q = 0;
        ZYRPTableInfo input;
        ZYRPIndexInfo key;
        // The order of the tests matters: queryTable fills input, which getPartitioningKey then
        // needs. The test for an empty key is needed because all_of is true for an empty range.
        // With a key of REGION and STORE and only REGION among the target names, the table stays
        // unpartitioned, since it would lack a key column.
        if (ivConnection->queryTable(q, input, ivInputName, ivInputSchema, 0) && q >= 0 &&
            input.isPartitioned && ivConnection->getPartitioningKey(input, key, 0) == 0 &&
            !key.columns.empty() &&
            std::all_of(key.columns.begin(), key.columns.end(), [&](const auto& k) {
                return std::find(ivTargetColumnNames.begin(), ivTargetColumnNames.end(), k.name) !=
                       ivTargetColumnNames.end();
            })) {
            option = ZYR_PARTITIONING_KEY_NONUNIQUE;
        }
    }
    return option;
}
