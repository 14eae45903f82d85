// The target operations of the data-preparation functions: the target
// table with its columns, the index copy, the head of CREATE VIEW, the view
// with its comment and the partitioning key kept in the target. The DDL
// itself is the connection's; these decide columns, names and commits.
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/db/ZYRPSqlConnection.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "prep/ZYRPParameterSettings.h"
#include "prep/ZYRPRowSupport.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr ZYR_Component component = 1;

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Gives column the name to, in its definition text as well.
void renameColumn(ZYRPColumnInfo& column, const std::string& to) {
    const std::string from = asSQLIdentifier(column.name);
    // The quoted form is searched, so the same letters inside a type word do not match. If the
    // text is absent, only column.name changes.
    size_t at = column.definition.find(from);
    if (at != std::string::npos) {
        column.definition.replace(at, from.size(), asSQLIdentifier(to));
    }
    column.name = to;
}

} // namespace

short ZYRPParameterSettings::noConnection() const {
    return ZYRMsg::exception(-2, component, 4789);
}

short ZYRPParameterSettings::done(const char* method, short rc) const {
    traceLine(method, "Return code = " + std::to_string(rc));
    return rc;
}

short ZYRPParameterSettings::createTable(const std::vector<ZYRPColumnInfo>& columns,
                                         ZYR_PARTITION_OPTION partitionOption) {
    return zyrpCreateRowTarget(*ivConnection, ivTarget, columns, ivInputSchema, ivInputName,
                               ivOutputOption, ivRemark, ivReplacesTable, partitionOption);
}

// Gives the target the input's column layout. The list of target names is rebuilt from the
// catalog, replacing what an earlier step left there, because alterTable later passes it on with
// the target.
short ZYRPParameterSettings::createTargetTable(ZYR_PARTITION_OPTION partitionOption) {
    const char* method = "createTargetTable";
    if (!ivConnection || ivConnection->getManager() == nullptr) {
        return done(method, noConnection());
    }
    ivTargetColumnNames.clear();
    std::vector<ZYRPColumnInfo> columns;
    short rc = ivConnection->getColumnDefs(columns, ivInputName, ivInputSchema, 0);
    if (rc < 0) {
        return done(method, rc);
    }
    for (const ZYRPColumnInfo& c : columns) {
        ivTargetColumnNames.push_back(c.name);
    }
    return done(method, createTable(columns, partitionOption));
}

// Here ivTargetColumnNames is input, unlike in the other two overloads, which rebuild it: the
// column definitions come from the select, the names from the list. An empty list keeps the
// select's own names and stays empty.
short ZYRPParameterSettings::createTargetTable(const std::string& select,
                                               ZYR_PARTITION_OPTION partitionOption) {
    const char* method = "createTargetTable";
    traceLine(method, "Input SELECT statement:  " + select);
    if (!ivConnection || ivConnection->getManager() == nullptr) {
        return done(method, noConnection());
    }
    std::vector<ZYRPColumnInfo> columns;
    short rc = ivConnection->getResultColumnDefs(columns, select, "", "", 0);
    if (rc < 0) {
        return done(method, rc);
    }
    // Too few names would leave result columns under their own names, or
    // under a later one twice: refused like a statement without columns.
    if (columns.empty() ||
        (!ivTargetColumnNames.empty() && ivTargetColumnNames.size() < columns.size())) {
        return done(method, ZYRMsg::exception(-2, component, 4770, ivTarget.schema.c_str(),
                                              ivTarget.name.c_str()));
    }
    if (!ivTargetColumnNames.empty()) {
        // Pairs by position, up to the number of result columns: the names A, B, C over two
        // columns use A and B, while A alone over two columns was refused above.
        for (size_t i = 0; i < columns.size(); ++i) {
            renameColumn(columns[i], ivTargetColumnNames[i]);
        }
    }
    return done(method, createTable(columns, partitionOption));
}

// Creates a target with the input columns in their order, followed by the new columns, each
// defined like the template column of the same index. quotedInputColumns is refilled in input
// order, and newColumns is changed in place where a name has to be made unique. Nothing is created
// until every template has been found.
short ZYRPParameterSettings::createTargetTable(std::vector<std::string>& quotedInputColumns,
                                               std::vector<std::string>& newColumns,
                                               const std::vector<std::string>& templateColumns,
                                               const std::string& templateTable,
                                               const std::string& templateSchema, int uniqueNames,
                                               int nullable) {
    const char* method = "createTargetTable";
    if (!ivConnection || ivConnection->getManager() == nullptr) {
        return done(method, noConnection());
    }
    quotedInputColumns.clear();
    ivTargetColumnNames.clear();
    std::vector<ZYRPColumnInfo> inputColumns;
    short rc = ivConnection->getColumnDefs(inputColumns, ivInputName, ivInputSchema, 0);
    if (rc < 0) {
        return done(method, rc);
    }
    std::vector<std::string> inUse;
    for (const ZYRPColumnInfo& c : inputColumns) {
        quotedInputColumns.push_back(asSQLIdentifier(c.name));
        ivTargetColumnNames.push_back(c.name);
        inUse.push_back(c.name);
    }
    if (uniqueNames) {
        // The new names are reserved up front, so that a generated name also keeps clear of one
        // that a later new column still needs.
        inUse.insert(inUse.end(), newColumns.begin(), newColumns.end());
    }
    std::vector<ZYRPColumnInfo> columns = inputColumns;
    // New columns are added only when each has its template; with no templates or unequal counts
    // the target gets the input's columns alone.
    if (!templateColumns.empty() && templateColumns.size() == newColumns.size()) {
        std::vector<ZYRPColumnInfo> templates;
        // An empty template table or schema stands for the input's, so a second catalog read is
        // needed only when one of them differs.
        if ((!templateTable.empty() && templateTable != ivInputName) ||
            (!templateSchema.empty() && templateSchema != ivInputSchema)) {
            rc = ivConnection->getColumnDefs(
                templates, templateTable.empty() ? ivInputName : templateTable,
                templateSchema.empty() ? ivInputSchema : templateSchema, 0);
            if (rc < 0) {
                return done(method, rc);
            }
        } else {
            templates = inputColumns;
        }
        for (size_t i = 0; i < newColumns.size(); ++i) {
            const std::string& t = templateColumns[i];
            // ivTargetColumnNames grows with each pass, so a repeat within newColumns is caught
            // too: with the input column ID and the new names X, X, the first keeps X and the
            // second is replaced.
            if (uniqueNames && contains(ivTargetColumnNames, newColumns[i])) {
                std::string name = newColumns[i];
                ivConnection->createUniqueName(inUse, name);
                inUse.push_back(name);
                newColumns[i] = name;
            }
            const std::string& n = newColumns[i];
            auto found = std::find_if(templates.begin(), templates.end(),
                                      [&](const ZYRPColumnInfo& c) { return c.name == t; });
            if (found == templates.end()) {
                return done(method,
                            ZYRMsg::exception(-2, component, 4773, t.c_str(),
                                              templateSchema.c_str(), templateTable.c_str()));
            }
            // Works on a copy, because several new columns may share one template.
            ZYRPColumnInfo copy = *found;
            if (n != t) {
                renameColumn(copy, n);
            }
            if (nullable && !found->nullable) {
                // Searching from the end passes over the same words in a column name ahead of
                // them. In "N" INTEGER NOT NULL the words start at offset 12 and the blank before
                // them at 11, so 9 characters go and "N" INTEGER remains.
                size_t at = copy.definition.rfind("NOT NULL");
                if (at != std::string::npos) {
                    size_t from = at > 0 && copy.definition[at - 1] == ' ' ? at - 1 : at;
                    copy.definition.erase(from, at + 8 - from);
                }
                copy.nullable = 1;
            }
            columns.push_back(copy);
            ivTargetColumnNames.push_back(n);
        }
    }
    return done(method, createTable(columns, ZYR_PARTITIONING_KEY));
}

// fillTable calls this after the INSERT, and it relies on ivTargetColumnNames as the creation step
// left it. A failure is returned as it is; turning it into a warning is the caller's decision.
short ZYRPParameterSettings::alterTable() {
    const char* method = "alterTable";
    if (!ivConnection || ivConnection->getManager() == nullptr) {
        return done(method, noConnection());
    }
    std::string server;
    ivConnection->getServer(server);
    const std::string output = zyrpQualifiedName(ivTarget.schema, ivTarget.name);
    ZYRMiningParameters::writeStatus(4871, 1, -1.0, 0, -1.0, 4880, output.c_str(), server.c_str());
    return done(method,
                ivConnection->alterTable(ivTarget, ivTargetColumnNames, ivInputSchema, ivInputName,
                                         static_cast<ZYR_OutputOption>(ivOutputOption), 1));
}

// Expects the complete CREATE VIEW text, and its view name must match ivTarget, from which the
// drop and the comment are built. With output option 0 no lookup is made, so an existing object of
// that name makes the statement itself fail.
short ZYRPParameterSettings::createView(const std::string& statement) {
    const char* method = "createView";
    if (!ivConnection || ivConnection->getManager() == nullptr) {
        return done(method, noConnection());
    }
    const std::string output = zyrpQualifiedName(ivTarget.schema, ivTarget.name);
    short rc = 0;
    if (ivOutputOption != 0) {
        ZYRPTableInfo existing;
        int exists = ivConnection->queryTable(rc, existing, ivTarget.name, ivTarget.schema, 0);
        if (rc < 0) {
            return done(method, rc);
        }
        if (exists) {
            // Both refusals come before the DROP, so the existing object is kept. The message for
            // a partitioned table names its table space, with the database in front where one is
            // known.
            if (existing.type == 'T' && existing.isPartitioned &&
                ivConnection->requiresTbSpaceDropForPartTableDrop()) {
                std::string space =
                    (existing.database.empty() ? "" : asSQLIdentifier(existing.database) + ".") +
                    asSQLIdentifier(existing.tablespace);
                return done(method, ZYRMsg::exception(-2, component, 4808, existing.schema.c_str(),
                                                      existing.name.c_str(), space.c_str()));
            }
            if (existing.type != 'T' && existing.type != 'V') {
                const char kind[2] = {existing.type, 0};
                return done(method, ZYRMsg::exception(-2, component, 4810, output.c_str(), kind));
            }
            std::string drop =
                std::string("DROP ") + (existing.type == 'V' ? "VIEW " : "TABLE ") + output;
            // The drop is committed by itself only where the connection requires it; otherwise it
            // shares a unit of work with the new view.
            rc = ivConnection->executeSql(drop, ivConnection->requiresCommitAfterDrop());
            if (rc < 0) {
                return done(method, rc);
            }
        }
    }
    const int commit = ivConnection->avoidCommits() ? 0 : 1;
    if (ivRemark.empty()) {
        return done(method, ivConnection->executeSql(statement, commit));
    }
    // With a remark, two statements form one unit: the view is created without a commit and the
    // comment's commit covers both, so a failed comment leaves the view uncommitted.
    rc = ivConnection->executeSql(statement, 0);
    if (rc < 0) {
        return done(method, rc);
    }
    return done(method,
                ivConnection->executeSql("COMMENT ON TABLE " + output + " IS " +
                                             ivConnection->asSQLConstant(ivRemark, ZYRP_NONE),
                                         commit));
}

// Writes the statement up to AS, and the caller appends the select. For the input columns A and B
// and the extra column X the list holds A, B, X, each quoted. If the input has no columns, the
// text stops after the view name without a negative result, so inputColumns has to be checked as
// well.
short ZYRPParameterSettings::buildCREATEVIEW(const std::vector<std::string>& extraColumns,
                                             std::string& statement,
                                             std::vector<std::string>& quotedInputColumns,
                                             std::vector<ZYRPColumnInfo>& inputColumns) {
    const char* method = "buildCREATEVIEW";
    if (!ivConnection || ivConnection->getManager() == nullptr) {
        return done(method, noConnection());
    }
    quotedInputColumns.clear();
    ivTargetColumnNames.clear();
    statement = "CREATE VIEW " + zyrpQualifiedName(ivTarget.schema, ivTarget.name);
    inputColumns.clear();
    short rc = ivConnection->getColumnDefs(inputColumns, ivInputName, ivInputSchema, 0);
    if (rc < 0 || inputColumns.empty()) {
        return done(method, rc);
    }
    const char* sep = " (";
    for (const ZYRPColumnInfo& c : inputColumns) {
        quotedInputColumns.push_back(asSQLIdentifier(c.name));
        statement += sep + quotedInputColumns.back();
        ivTargetColumnNames.push_back(c.name);
        sep = ", ";
    }
    for (const std::string& e : extraColumns) {
        // The leading comma is right even for the first extra column, since an empty inputColumns
        // has already returned.
        statement += ", " + asSQLIdentifier(e);
        ivTargetColumnNames.push_back(e);
    }
    statement += ") AS ";
    return done(method, rc);
}

// Reads only the column names and may rename entries of extraColumns in place, so the caller must
// use them as they are after the call. The appended select has to deliver the input columns first
// and then the extra ones.
short ZYRPParameterSettings::buildCREATEVIEW(std::vector<std::string>& extraColumns,
                                             std::string& statement,
                                             std::vector<std::string>& quotedInputColumns,
                                             int uniqueNames) {
    const char* method = "buildCREATEVIEW";
    if (!ivConnection || ivConnection->getManager() == nullptr) {
        return done(method, noConnection());
    }
    quotedInputColumns.clear();
    ivTargetColumnNames.clear();
    statement = "CREATE VIEW " + zyrpQualifiedName(ivTarget.schema, ivTarget.name);
    std::vector<std::string> names;
    short rc = ivConnection->getColumnNames(names, ivInputName, ivInputSchema, 0);
    if (rc < 0 || names.empty()) {
        return done(method, rc);
    }
    const char* sep = " (";
    for (const std::string& n : names) {
        quotedInputColumns.push_back(asSQLIdentifier(n));
        statement += sep + quotedInputColumns.back();
        ivTargetColumnNames.push_back(n);
        sep = ", ";
    }
    std::vector<std::string> inUse = names;
    inUse.insert(inUse.end(), extraColumns.begin(), extraColumns.end());
    for (std::string& e : extraColumns) {
        if (uniqueNames && contains(names, e)) {
            ivConnection->createUniqueName(inUse, e);
            inUse.push_back(e);
        }
        statement += ", " + asSQLIdentifier(e);
    }
    statement += ") AS ";
    return done(method, rc);
}

// Finds the input's partitioning key columns that the target lacks. ivTargetColumnNames must be
// filled first, as it decides what is missing. addedColumns and keyColumns come back in key order,
// and the caller has to put these columns into the target, since their names are already entered
// in ivTargetColumnNames.
short ZYRPParameterSettings::checkPKey(const std::vector<ZYRPColumnInfo>& inputColumns,
                                       const std::vector<std::string>& excludedColumns,
                                       std::vector<ZYRPColumnInfo>& addedColumns,
                                       std::string& keyColumns) {
    const char* method = "checkPKey";
    addedColumns.clear();
    keyColumns.clear();
    if (!ivConnection || ivConnection->getManager() == nullptr) {
        return done(method, noConnection());
    }
    if (!ivConnection->supportsPartitioning()) {
        return done(method, 0);
    }
    short rc = 0;
    ZYRPTableInfo input;
    int exists = ivConnection->queryTable(rc, input, ivInputName, ivInputSchema, 0);
    if (rc < 0 || !exists || !input.isPartitioned) {
        return done(method, rc);
    }
    ZYRPIndexInfo key;
    // Any nonzero result, negative or positive, counts as having no key, and the method ends with
    // 0 and nothing added.
    if (ivConnection->getPartitioningKey(input, key, 0) != 0) {
        return done(method, 0);
    }
    for (const ZYRPIndexColumnInfo& k : key.columns) {
        if (contains(ivTargetColumnNames, k.name)) {
            continue;
        }
        // A missing key column that is on the excluded list ends the check with 4763 instead of
        // being added back.
        if (contains(excludedColumns, k.name)) {
            return done(method, ZYRMsg::exception(-2, component, 4763, k.name.c_str()));
        }
        auto found = std::find_if(inputColumns.begin(), inputColumns.end(),
                                  [&](const ZYRPColumnInfo& c) { return c.name == k.name; });
        if (found == inputColumns.end()) {
            return done(method, ZYRMsg::exception(-2, component, 4773, k.name.c_str(),
                                                  ivInputSchema.c_str(), ivInputName.c_str()));
        }
        // With the key A, B and a target that already has A, the pass for A is skipped, and the
        // pass for B leaves the quoted B in keyColumns and one definition in addedColumns.
        keyColumns += (keyColumns.empty() ? "" : ", ") + asSQLIdentifier(k.name);
        addedColumns.push_back(*found);
        ivTargetColumnNames.push_back(k.name);
    }
    return done(method, rc);
}
