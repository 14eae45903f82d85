// Filter records using a value set: an IN or NOT IN subquery over the
// matching-values column. Its nulls are left out of the subquery, since a
// single null would make NOT IN false for every row and empty the target.
#include "prep/ZYRPFilterRecordsUsingAValueSet.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/db/ZYRPSqlConnection.h"

// Copies the input rows whose value in one column is, or is not, found in a column of a second
// table. The constructor runs the common loading first, then load, which takes the remaining
// parameters line by line, and last asks the database whether the matching table exists. execute
// only puts the stored names into one statement, so it needs an object whose constructor gave a
// non-negative rc.
const char* ZYRPFilterRecordsUsingAValueSet::ClassName = "ZYRPFilterRecordsUsingAValueSet";
const char* ZYRPFilterRecordsUsingAValueSet::FunctionName = "FilterRecordsUsingAValueSet";

ZYRPFilterRecordsUsingAValueSet::ZYRPFilterRecordsUsingAValueSet(short& rc, std::istream& in) {
    rc = loadCommon(in, FunctionName);
    if (rc >= 0) {
        rc = load(in);
    }
    if (rc >= 0) {
        short q = 0;
        // The look-up reports through q, so a positive code from it does not replace the 0 that
        // load returned.
        int exists = ivConnection->queryTable(q, ivMatchTable, ivMatchSchema, 0);
        if (q < 0) {
            rc = q;
        } else if (!exists) {
            rc = ZYRMsg::exception(-2, 1, 4792, ivMatchSchema.c_str(), ivMatchTable.c_str());
        }
    }
    traceLine(ClassName, "Return code = " + std::to_string(rc));
}

ZYRPFilterRecordsUsingAValueSet::~ZYRPFilterRecordsUsingAValueSet() {
    traceLine((std::string("~") + ClassName).c_str(), "");
}

short ZYRPFilterRecordsUsingAValueSet::load(std::istream& in) {
    if (short r = checkFunctionName(FunctionName); r != 0) {
        return r;
    }
    std::string line;
    // Each call uses up one line and leaves it in line, so the order of the calls below is the
    // order of the parameters in the stream.
    auto missing = [&] { return !std::getline(in, line) || zyrpBlank(line); };
    if (missing()) {
        return ZYRMsg::exception(-1, 1, 4753, "ZYR_KeepRecordType");
    }
    traceLine("load", "Keep/omit records parameter         : '" + line + "'");
    long keep = 0;
    if (!zyrpParseNumber(line, keep) || (keep != 0 && keep != 1)) {
        return ZYRMsg::exception(-1, 1, 4764);
    }
    ivKeep = static_cast<int>(keep);
    if (missing()) {
        return ZYRMsg::exception(-1, 1, 4693);
    }
    ivInputColumn = line;
    traceLine("load", "Input column parameter              : '" + line + "'");
    if (!std::getline(in, line)) {
        return ZYRMsg::exception(-1, 1, 4753, "matching values schema");
    }
    // The schema may be blank, so only the end of the stream is an error here.
    ivMatchSchema = zyrpBlank(line) ? std::string() : line;
    traceLine("load", "Matching values schema parameter    : '" + ivMatchSchema + "'");
    if (missing()) {
        return ZYRMsg::exception(-1, 1, 4591);
    }
    ivMatchTable = line;
    traceLine("load", "Matching values table/view parameter: '" + line + "'");
    if (missing()) {
        return ZYRMsg::exception(-1, 1, 4592);
    }
    ivMatchColumn = line;
    traceLine("load", "Matching values column parameter    : '" + line + "'");
    return 0;
}

short ZYRPFilterRecordsUsingAValueSet::execute() {
    const char* method = "execute";
    std::string statement;
    if (short rc = startLikeInput(statement); rc < 0) {
        return finish(method, rc);
    }
    const std::string match = "T2." + asSQLIdentifier(ivMatchColumn);
    // A row with a null input column passes neither form while the subquery returns a value, since
    // the comparison is unknown. If the subquery returns nothing, IN keeps no row and NOT IN keeps
    // every row.
    statement += " SELECT * FROM " + source() + " T1 WHERE T1." + asSQLIdentifier(ivInputColumn) +
                 (ivKeep == 0 ? " NOT" : "") + " IN (SELECT " + match + " FROM " +
                 zyrpQualifiedName(ivMatchSchema, ivMatchTable) + " T2 WHERE " + match +
                 " IS NOT NULL)";
    return finish(method, fillLikeInput(statement));
}
