// Pivot fields to records: a UNION ALL of one SELECT per field to pivot,
// in one INSERT or a view; where INSERT takes no full select, one INSERT per
// field, committed in batches of the statement limit.
#include "prep/ZYRPPivotFieldsToRecords.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/db/ZYRPSqlConnection.h"
#include "kernel/params/ZYRMiningParameters.h"

// Turns columns into rows: every input row gives one output row per field to pivot, made of the
// key columns and that field's value. Loading fills two name lists and the name of the value
// column. execute() then checks the fields, creates the view or table and fills a table with one
// INSERT or with one per field, depending on what the connection supports. The key list built
// along with the target is reused in each SELECT, so the target must be prepared before the
// SELECTs and both must keep the same column order.
const char* ZYRPPivotFieldsToRecords::ClassName = "ZYRPPivotFieldsToRecords";
const char* ZYRPPivotFieldsToRecords::FunctionName = "PivotFieldsToRecords";

// Marks the statements after which to commit and numbers those batches from 0. With 7 statements
// and a limit of 2, the statements at index 2 and 5 commit as batches 0 and 1, and the one at
// index 6 is left to the final commit in execute(). With avoidCommits set no statement is marked.
std::vector<ZYRPPivotStep> zyrpPivotCommitPlan(size_t count, long limit, int avoidCommits) {
    std::vector<ZYRPPivotStep> plan(count);
    long c = 0;
    long b = 0;
    for (ZYRPPivotStep& s : plan) {
        if (c < limit || avoidCommits) {
            ++c;
        } else {
            s.commit = 1;
            s.batch = b++;
            c = 0;
        }
    }
    return plan;
}

ZYRPPivotFieldsToRecords::ZYRPPivotFieldsToRecords(short& rc, std::istream& in) {
    rc = loadCommon(in, FunctionName);
    if (rc >= 0) {
        rc = load(in);
    }
    traceLine(ClassName, "Return code = " + std::to_string(rc));
}

ZYRPPivotFieldsToRecords::~ZYRPPivotFieldsToRecords() {
    traceLine((std::string("~") + ClassName).c_str(), "");
}

// Reads a count line and then one name per line, for both lists of this function. The texts and
// the message number for a missing name are passed in, so that each list reports its errors in its
// own words.
short ZYRPPivotFieldsToRecords::readNames(std::istream& in, const char* what, const char* badCount,
                                          const char* failText, const char* nonDigits, long missing,
                                          const char* countDiffers,
                                          std::vector<std::string>& names) {
    std::string line;
    // An empty count line counts as digits and so as the value 0.
    bool read = static_cast<bool>(std::getline(in, line));
    // Anything but digits, such as "-3", fails here with 4753. An empty line passes and is refused
    // below with 4758, the same as a written 0.
    if (!read || (!line.empty() && !zyrpDigitsOnly(line))) {
        std::string t = failText;
        if (read) {
            t += nonDigits + line + "' is given instead of integer count value.";
        }
        traceLine("load", t);
        return ZYRMsg::exception(-1, 1, 4753, what);
    }
    long count = 0;
    if (!line.empty()) {
        zyrpParseNumber(line, count);
    }
    // At least one name is required; the code that builds the SQL relies on it, for example to
    // open the column list of the view.
    if (count < 1) {
        traceLine("load", std::string(badCount) + line + "'.");
        return ZYRMsg::exception(-1, 1, 4758,
                                 what == std::string("pivot field names count")
                                     ? "pivot fields count"
                                     : "fields-to-pivot count",
                                 "0");
    }
    for (long i = 0; i < count; ++i) {
        if (!std::getline(in, line) || zyrpBlank(line)) {
            return ZYRMsg::exception(-1, 1, missing);
        }
        names.push_back(line);
    }
    // The loop either adds exactly count names or returns, so the sizes can differ only if names
    // already held entries. The caller must pass an empty list.
    if (static_cast<long>(names.size()) != count) {
        traceLine("load", countDiffers);
        return ZYRMsg::exception(-1, 1, 4757);
    }
    return 0;
}

short ZYRPPivotFieldsToRecords::load(std::istream& in) {
    const char* method = "load";
    traceLine(method, std::string("Input parameters: Input stream is ") +
                          (in.good() ? "valid." : "NOT valid."));
    if (ivFunctionName != FunctionName) {
        short rc = ZYRMsg::exception(-1, 1, 4752, ivFunctionName.c_str(), FunctionName);
        traceLine(method, "The function name parameter, " + ivFunctionName +
                              ", is invalid.  Expected " + FunctionName + ".");
        return finish(method, rc);
    }
    short rc = readNames(
        in, "pivot field names count", "Pivot field name count contains invalid value '",
        "Failed to load pivot field name count.", "\n   Parameter value, '", 4642,
        "Pivot field count and actual no. of field names given are different.", ivPivotFields);
    // The second list starts where the first one ended, so it can only be read if the first was
    // read in full; the name of the value column follows as the last line.
    if (rc >= 0) {
        rc =
            readNames(in, "fields-to-pivot count", "Fields-to-pivot count contains invalid value '",
                      "Failed to load count for fields to pivot.", "\n  Parameter value, '", 4644,
                      "Fields-to-pivot count and actual no. of field names given are different.",
                      ivFieldsToPivot);
    }
    if (rc >= 0) {
        std::string line;
        if (!std::getline(in, line) || zyrpBlank(line)) {
            rc = ZYRMsg::exception(-1, 1, 4645);
        } else {
            ivPivotedField = line;
        }
    }
    return finish(method, rc);
}

short ZYRPPivotFieldsToRecords::validateFields(std::vector<ZYRPColumnInfo>& inputColumns,
                                               ZYRPColumnInfo& pivotDescription) {
    const char* method = "validateFields";
    // inputColumns stays filled for the caller, which hands it on to the steps that look up the
    // key columns.
    short rc = ivConnection->getColumnDefs(inputColumns, ivInputName, ivInputSchema, 0);
    if (rc < 0) {
        return finish(method, rc);
    }
    for (size_t i = 0; i < ivFieldsToPivot.size(); ++i) {
        const std::string& f = ivFieldsToPivot[i];
        const ZYRPColumnInfo* c = zyrpFindColumn(inputColumns, f);
        if (c == nullptr) {
            return finish(method, ZYRMsg::exception(-2, 1, 4773, f.c_str(), ivInputSchema.c_str(),
                                                    ivInputName.c_str()));
        }
        // The first field sets the type that the others are compared with, and it becomes the
        // description of the new column.
        if (i == 0) {
            pivotDescription = *c;
            continue;
        }
        // All fields end up in one column, so type, length and scale must be equal, not just
        // convertible. Fields of length 10 with scales 2 and 3 end with 4779.
        if (c->dataType != pivotDescription.dataType || c->length != pivotDescription.length ||
            c->scale != pivotDescription.scale) {
            auto triple = [](const ZYRPColumnInfo& x) {
                return std::to_string(static_cast<int>(x.dataType)) + ", " +
                       std::to_string(x.length) + ", " + std::to_string(x.scale);
            };
            traceLine(method, "Type/length do not match between pivot fields.\n        ( type, "
                              "precision, scale) = ( " +
                                  triple(pivotDescription) + " ) vs. ( " + triple(*c) + " )");
            return finish(method, ZYRMsg::exception(-2, 1, 4779, f.c_str()));
        }
    }
    return finish(method, rc);
}

// The description of the value column is not used here, since a view takes its types from its
// SELECT; only createTargetTable() needs it.
short ZYRPPivotFieldsToRecords::buildCREATEVIEW(ZYRPColumnInfo&,
                                                const std::vector<ZYRPColumnInfo>& inputColumns,
                                                std::string& statement, std::string& keyList) {
    const char* method = "buildCREATEVIEW";
    ivTargetColumnNames.clear();
    statement = "CREATE VIEW " + target();
    keyList.clear();
    for (size_t i = 0; i < ivPivotFields.size(); ++i) {
        const std::string& p = ivPivotFields[i];
        if (zyrpFindColumn(inputColumns, p) == nullptr) {
            return finish(method, ZYRMsg::exception(-2, 1, 4773, p.c_str(), ivInputSchema.c_str(),
                                                    ivInputName.c_str()));
        }
        ivTargetColumnNames.push_back(p);
        // Statement and key list grow side by side so that their order agrees. Key fields ID and
        // YEAR with the value column AMOUNT give the head (ID, YEAR, AMOUNT) AS, each name quoted,
        // and the key list ID, YEAR. The head ends in a blank, so the SELECT can follow directly.
        statement += (i == 0 ? " (" : ", ") + asSQLIdentifier(p);
        keyList += (i == 0 ? "" : ", ") + asSQLIdentifier(p);
    }
    statement += ", " + asSQLIdentifier(ivPivotedField) + ") AS ";
    ivTargetColumnNames.push_back(ivPivotedField);
    return finish(method, 0);
}

short ZYRPPivotFieldsToRecords::createTargetTable(ZYRPColumnInfo& pivotDescription,
                                                  const std::vector<ZYRPColumnInfo>& inputColumns,
                                                  std::string& keyList) {
    const char* method = "createTargetTable";
    ivTargetColumnNames.clear();
    keyList.clear();
    std::vector<ZYRPColumnInfo> columns;
    for (const std::string& p : ivPivotFields) {
        const ZYRPColumnInfo* c = zyrpFindColumn(inputColumns, p);
        if (c == nullptr) {
            return finish(method, ZYRMsg::exception(-2, 1, 4773, p.c_str(), ivInputSchema.c_str(),
                                                    ivInputName.c_str()));
        }
        columns.push_back(*c);
        ivTargetColumnNames.push_back(p);
        keyList += (keyList.empty() ? "" : ", ") + asSQLIdentifier(p);
    }
    std::vector<ZYRPColumnInfo> added;
    std::string keys;
    // Columns of the partitioning key that the target lacks are added, because the table is
    // created with that key. They go into both columns and keyList: the INSERT names no columns
    // and matches by position, so adding them to just one would shift the values.
    short rc = checkPKey(inputColumns, ivFieldsToPivot, added, keys);
    if (rc < 0) {
        return finish(method, rc);
    }
    columns.insert(columns.end(), added.begin(), added.end());
    if (!keys.empty()) {
        keyList += ", " + keys;
    }
    // The value column takes the type shared by the fields to pivot, under its new name. It has to
    // be the last column, as each SELECT puts the field after the keys.
    zyrpRenameColumn(pivotDescription, ivPivotedField);
    columns.push_back(pivotDescription);
    ivTargetColumnNames.push_back(ivPivotedField);
    return finish(method,
                  createTableFrom(columns, ivInputSchema, ivInputName, ZYR_PARTITIONING_KEY));
}

short ZYRPPivotFieldsToRecords::buildSELECTclause(const std::string& keyList, std::string& select) {
    const char* method = "buildSELECTclause";
    select.clear();
    if (ivFieldsToPivot.empty()) {
        traceLine(method, "The list of field names to pivot is null.");
        return finish(method, ZYRMsg::exception(-2, 1, 4643));
    }
    // For key ID and fields Q1 and Q2 this gives SELECT ID, Q1 FROM the input UNION ALL SELECT ID,
    // Q2 FROM the input, so 10 input rows become 20. A plain UNION would drop a row whenever two
    // fields of the same key hold the same value.
    for (const std::string& f : ivFieldsToPivot) {
        select += std::string(select.empty() ? "SELECT " : " UNION ALL SELECT ") + keyList + ", " +
                  asSQLIdentifier(f) + " FROM " + source();
    }
    return finish(method, 0);
}

short ZYRPPivotFieldsToRecords::buildSELECTclause(const std::string& keyList,
                                                  std::vector<std::string>& statements) {
    const char* method = "buildSELECTclause";
    statements.clear();
    if (ivFieldsToPivot.empty()) {
        traceLine(method, "The list of field names to pivot is null.");
        return finish(method, ZYRMsg::exception(-2, 1, 4643));
    }
    // The same SELECTs as in the other overload, but each is a complete INSERT of its own for
    // databases that take no full select there. The statements follow the order of the fields, and
    // the commit plan refers to them by index.
    for (const std::string& f : ivFieldsToPivot) {
        statements.push_back("INSERT INTO " + target() + " SELECT " + keyList + ", " +
                             asSQLIdentifier(f) + " FROM " + source());
    }
    return finish(method, 0);
}

short ZYRPPivotFieldsToRecords::execute() {
    const char* method = "execute";
    short rc = ZYRPParameterSettings::execute();
    if (rc < 0) {
        return finish(method, rc);
    }
    const int onInsert = ivConnection->supportsFullselectOnInsert();
    const int onView = ivConnection->supportsFullselectOnCreateView();
    const int noRollbacks = ivConnection->avoidRollbacks() != 0;
    const int noCommits = ivConnection->avoidCommits();
    const std::string srv = server();
    // There is no way to build the view one field at a time, so a view target is refused before
    // anything is created unless both kinds of full select are supported.
    if (targetType() == 1 && (!onInsert || !onView)) {
        return finish(method, ZYRMsg::exception(-1, 1, 4708, "1"));
    }
    std::vector<ZYRPColumnInfo> inputColumns;
    ZYRPColumnInfo pivot;
    rc = validateFields(inputColumns, pivot);
    if (rc < 0) {
        return finish(method, rc);
    }
    std::string keyList;
    if (targetType() == 1) {
        std::string statement;
        std::string select;
        // Must run before buildSELECTclause(), which takes the key list filled here.
        rc = buildCREATEVIEW(pivot, inputColumns, statement, keyList);
        if (rc >= 0) {
            rc = buildSELECTclause(keyList, select);
        }
        if (rc < 0) {
            return finish(method, rc);
        }
        ZYRMiningParameters::writeStatus(4871, 1, -1.0, 0, -1.0, 4875, "View", target().c_str());
        return finish(method, createView(statement + select));
    }
    statusCreate("Table");
    rc = createTargetTable(pivot, inputColumns, keyList);
    if (rc < 0) {
        return finish(method, rc);
    }
    std::string statement;
    std::vector<std::string> statements;
    // The type of the last argument picks the overload: a string receives one SELECT joined by
    // UNION ALL, a vector receives one INSERT per field.
    rc = onInsert ? buildSELECTclause(keyList, statement) : buildSELECTclause(keyList, statements);
    if (rc < 0) {
        // The table has already been created at this point, so a failure rolls it back, unless the
        // connection is set to avoid rollbacks.
        if (!noRollbacks) {
            ZYRMiningParameters::writeStatus(4872, 1, -1.0, 0, -1.0, 4882, srv.c_str());
            ivConnection->executeSql("ROLLBACK", 1);
        }
        return finish(method, rc);
    }
    if (onInsert) {
        return finish(method, fillTable("INSERT INTO " + target() + " " + statement,
                                        noCommits ? 0 : 1, false));
    }
    // A replaced table stays until all its successor's rows are in: one
    // commit at the end, no batches.
    const std::vector<ZYRPPivotStep> plan =
        zyrpPivotCommitPlan(statements.size(), ivStatementLimit, noCommits || ivReplacesTable);
    for (size_t i = 0; i < statements.size(); ++i) {
        // Only statements that close a batch have a number of 0 or more; the status is written
        // before such a statement runs, and the commit flag goes to the database with it.
        if (plan[i].batch >= 0) {
            ZYRMiningParameters::writeStatus(
                4871, 1, -1.0, 0, -1.0, ivOutputOption == 2 ? 4879 : 4877,
                std::to_string(plan[i].batch).c_str(), "Table", target().c_str(), srv.c_str());
        }
        rc = ivConnection->executeSql(statements[i], plan[i].commit);
        if (rc < 0) {
            return finish(method, rc);
        }
    }
    // Commits the rows inserted since the last batch, such as the statement at index 6 in the
    // example of the plan, or all rows when a table is being replaced. Nothing is committed here
    // if the connection avoids commits.
    if (!noCommits) {
        rc = ivConnection->doCommit();
    }
    return finish(method, rc);
}
