// Filter fields: a projection of the input, keeping or omitting the listed
// fields, in the input's column order. A table on a partitioned input also
// carries the partitioning-key columns, so that it is partitioned alike.
#include "prep/ZYRPFilterFields.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/db/ZYRPSqlConnection.h"

#include <algorithm>

// Copies a selection of the input's columns to a new table or view, either the listed fields or
// all the others. The constructor loads the mode and the list; execute() lets the table or view
// step work out the columns and then adds the SELECT to the statement. getTargetColumns() serves
// both targets and delivers the column definitions and the select list in the same order. That
// order must be kept, because the INSERT names no columns and matches them by position.
const char* ZYRPFilterFields::ClassName = "ZYRPFilterFields";
const char* ZYRPFilterFields::FunctionName = "FilterFields";

ZYRPFilterFields::ZYRPFilterFields(short& rc, std::istream& in) {
    rc = loadCommon(in, FunctionName);
    if (rc >= 0) {
        rc = load(in);
    }
    traceLine(ClassName, "Return code = " + std::to_string(rc));
}

ZYRPFilterFields::~ZYRPFilterFields() {
    traceLine((std::string("~") + ClassName).c_str(), "");
}

// Expects the mode (1 keeps the listed fields, 0 omits them), the number of fields, and then one
// name a line. A count below 1 is refused with 4511, so the list is not empty after a successful
// load.
short ZYRPFilterFields::load(std::istream& in) {
    if (short r = checkFunctionName(FunctionName); r != 0) {
        return r;
    }
    std::string line;
    long value = 0;
    if (!std::getline(in, line) || zyrpBlank(line)) {
        return ZYRMsg::exception(-1, 1, 4753, "ZYR_KeepFieldType");
    }
    if (!zyrpParseNumber(line, value) || (value != 0 && value != 1)) {
        return ZYRMsg::exception(-1, 1, 4762);
    }
    ivKeep = static_cast<int>(value);
    if (!std::getline(in, line) || !zyrpParseNumber(line, value) || value < 1) {
        return ZYRMsg::exception(-1, 1, 4511);
    }
    for (long i = 0; i < value; ++i) {
        if (!std::getline(in, line) || zyrpBlank(line)) {
            return ZYRMsg::exception(-1, 1, 4512);
        }
        ivFields.push_back(line);
    }
    return 0;
}

short ZYRPFilterFields::getTargetColumns(std::vector<ZYRPColumnInfo>& inputColumns,
                                         std::vector<ZYRPColumnInfo>& targetColumns,
                                         std::string& selectList) {
    // The results of an earlier call are cleared first, as the loop below only appends.
    const char* method = "getTargetColumns";
    ivTargetColumnNames.clear();
    targetColumns.clear();
    selectList.clear();
    short rc = ivConnection->getColumnDefs(inputColumns, ivInputName, ivInputSchema, 0);
    if (rc < 0) {
        return finish(method, rc);
    }
    // Names are checked before the selection, since the loop below would pass over an unknown one
    // in silence: in omit mode a misspelt field would simply stay in the target.
    for (const std::string& f : ivFields) {
        if (zyrpFindColumn(inputColumns, f) == nullptr) {
            return finish(method, ZYRMsg::exception(-2, 1, 4773, f.c_str(), ivInputSchema.c_str(),
                                                    ivInputName.c_str()));
        }
    }
    for (const ZYRPColumnInfo& c : inputColumns) {
        bool listed = std::find(ivFields.begin(), ivFields.end(), c.name) != ivFields.end();
        // With the input columns A, B, C and the list C, A, keeping gives A, C in input order, and
        // omitting gives B.
        if (listed == (ivKeep == 1)) {
            targetColumns.push_back(c);
            ivTargetColumnNames.push_back(c.name);
        }
    }
    // Omitting every column of the input leads here, because a table or view needs at least one.
    if (targetColumns.empty()) {
        return finish(
            method, ZYRMsg::exception(-2, 1, 4770, ivTarget.schema.c_str(), ivTarget.name.c_str()));
    }
    selectList = zyrpJoinQuoted(ivTargetColumnNames);
    return finish(method, rc);
}

short ZYRPFilterFields::createTargetTable(std::string& selectList) {
    const char* method = "createTargetTable";
    std::vector<ZYRPColumnInfo> inputColumns;
    std::vector<ZYRPColumnInfo> targetColumns;
    short rc = getTargetColumns(inputColumns, targetColumns, selectList);
    if (rc < 0) {
        return finish(method, rc);
    }
    std::vector<ZYRPColumnInfo> added;
    std::string keys;
    // In omit mode the call receives the omitted fields, in keep mode an empty list. Its results
    // belong together: added holds column definitions, keys the matching text for the SELECT.
    rc = checkPKey(inputColumns, ivKeep == 1 ? std::vector<std::string>() : ivFields, added, keys);
    if (rc < 0) {
        return finish(method, rc);
    }
    // The key columns go to the end of both the select list and the definitions. Adding them to
    // just one would shift the INSERT or make its column counts differ.
    if (!keys.empty()) {
        selectList += ", " + keys;
    }
    targetColumns.insert(targetColumns.end(), added.begin(), added.end());
    return finish(method,
                  createTableFrom(targetColumns, ivInputSchema, ivInputName, ZYR_PARTITIONING_KEY));
}

short ZYRPFilterFields::buildCREATEVIEW(std::string& statement, std::string& selectList) {
    const char* method = "buildCREATEVIEW";
    std::vector<ZYRPColumnInfo> inputColumns;
    std::vector<ZYRPColumnInfo> targetColumns;
    statement = "CREATE VIEW " + target();
    short rc = getTargetColumns(inputColumns, targetColumns, selectList);
    if (rc >= 0) {
        // The view names its columns explicitly from ivTargetColumnNames, the same list that
        // selectList was joined from, so names and values line up. No partitioning-key columns are
        // added here.
        statement += " (" + zyrpJoinQuoted(ivTargetColumnNames) + ") AS ";
    }
    return finish(method, rc);
}

short ZYRPFilterFields::execute() {
    const char* method = "execute";
    short rc = ZYRPParameterSettings::execute();
    if (rc < 0) {
        return finish(method, rc);
    }
    std::string statement;
    std::string selectList;
    if (targetType() == 0) {
        statusCreate("Table");
        rc = createTargetTable(selectList);
        statement = "INSERT INTO " + target();
    } else {
        rc = buildCREATEVIEW(statement, selectList);
    }
    // The statement may be incomplete after a failed step, so the code is tested before the SELECT
    // is added and anything is run.
    if (rc < 0) {
        return finish(method, rc);
    }
    // For a table this completes an INSERT into the table just created; for a view it completes
    // the CREATE VIEW itself, which fillView() receives.
    statement += " SELECT " + selectList + " FROM " + source();
    rc = targetType() == 0 ? fillTable(statement, 1, true) : fillView(statement);
    return finish(method, rc);
}
