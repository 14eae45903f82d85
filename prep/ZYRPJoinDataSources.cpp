// Join data sources: the input (T1) and a second table or view (T2) joined
// by equal column pairs in one INSERT with a full select, or a view. The
// target holds the first input's columns, then the second's, without the
// join columns of the input that the target is not modelled on.
#include "prep/ZYRPJoinDataSources.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/db/ZYRPSqlConnection.h"

#include <algorithm>

namespace {
// Joins two tables on equal column pairs and writes the result to a table or a view. The
// constructor loads the names and pairs and checks that the second input exists. execute lets
// createTargetTable or buildCREATEVIEW prepare the target; both go through getTargetColumns, which
// yields the column definitions, the target names and the select list in one matching order.
// execute then adds the FROM and WHERE parts, where T1 stands for the first input and T2 for the
// second.
bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
} // namespace

const char* ZYRPJoinDataSources::ClassName = "ZYRPJoinDataSources";
const char* ZYRPJoinDataSources::FunctionName = "JoinDataSources";

ZYRPJoinDataSources::ZYRPJoinDataSources(short& rc, std::istream& in) {
    rc = loadCommon(in, FunctionName);
    if (rc >= 0) {
        rc = load(in);
    }
    if (rc >= 0) {
        // The look-up writes straight into rc, so a failure there is returned as it is, and the
        // error for a table that does not exist is raised only when the look-up itself worked.
        int exists = ivConnection->queryTable(rc, ivSecondName, ivSecondSchema, 0);
        if (rc >= 0 && !exists) {
            rc = ZYRMsg::exception(-2, 1, 4792, ivSecondSchema.c_str(), ivSecondName.c_str());
        }
    }
    traceLine(ClassName, "Return code = " + std::to_string(rc));
}

ZYRPJoinDataSources::~ZYRPJoinDataSources() {
    traceLine((std::string("~") + ClassName).c_str(), "");
}

short ZYRPJoinDataSources::load(std::istream& in) {
    if (short r = checkFunctionName(FunctionName); r != 0) {
        return r;
    }
    std::string line;
    if (!std::getline(in, line)) {
        return ZYRMsg::exception(-1, 1, 4753, "2nd input data source schema");
    }
    // Blanks around a name stay: only a line of blanks becomes empty.
    ivSecondSchema = zyrpBlank(line) ? std::string() : line;
    traceLine("load", "2nd input schema parameter     : '" + ivSecondSchema + "'");
    if (!std::getline(in, line) || zyrpBlank(line)) {
        return ZYRMsg::exception(-1, 1, 4707);
    }
    ivSecondName = line;
    traceLine("load", "2nd input table/view parameter : '" + line + "'");
    long count = 0;
    if (!std::getline(in, line) || !zyrpParseNumber(line, count) || count < 1) {
        return ZYRMsg::exception(-1, 1, 4621);
    }
    traceLine("load", "Field pair count parameter     : '" + line + "'");
    // Each pair takes two lines, the column of the first input and then that of the second. Both
    // vectors grow together, so the same index in each names one pair; execute depends on that.
    for (long i = 1; i <= count; ++i) {
        std::string first;
        std::string second;
        if (!std::getline(in, first) || zyrpBlank(first) || !std::getline(in, second) ||
            zyrpBlank(second)) {
            return ZYRMsg::exception(-1, 1, 4622);
        }
        ivFirstJoinColumns.push_back(first);
        ivSecondJoinColumns.push_back(second);
        traceLine("load", "Join column pair entry #" + std::to_string(i) + ": <'" + first + "', '" +
                              second + "'>");
    }
    return 0;
}

// Starts from the columns of the model table and inserts those of the other one around them.
// Example: T1 has ID and NAME, T2 has KEY and NAME, joined on ID = KEY. Modelled on T1, the select
// list is T1.ID, T1.NAME, T2.NAME; modelled on T2, it is T1.NAME, T2.KEY, T2.NAME. In both cases
// the column taken from the other table gets a new name in the target.
short ZYRPJoinDataSources::getTargetColumns(std::vector<ZYRPColumnInfo>& columns,
                                            std::string& selectList, int basedOnSecond) {
    const char* method = "getTargetColumns";
    ivTargetColumnNames.clear();
    columns.clear();
    const std::string& modelName = basedOnSecond ? ivSecondName : ivInputName;
    const std::string& modelSchema = basedOnSecond ? ivSecondSchema : ivInputSchema;
    const std::string& otherName = basedOnSecond ? ivInputName : ivSecondName;
    const std::string& otherSchema = basedOnSecond ? ivInputSchema : ivSecondSchema;
    const std::vector<std::string>& otherJoin =
        basedOnSecond ? ivFirstJoinColumns : ivSecondJoinColumns;

    short rc = ivConnection->getColumnDefs(columns, modelName, modelSchema, 0);
    if (rc < 0) {
        return finish(method, rc);
    }
    // Holds the names of both inputs and those generated so far, so a new name cannot clash with a
    // column that is still to be added.
    std::vector<std::string> used;
    std::vector<std::string> selected;
    std::vector<int> fromFirst; // the alias of each selected column
    for (const ZYRPColumnInfo& c : columns) {
        ivTargetColumnNames.push_back(c.name);
        used.push_back(c.name);
        selected.push_back(c.name);
        fromFirst.push_back(basedOnSecond ? 0 : 1);
    }
    std::vector<ZYRPColumnInfo> other;
    rc = ivConnection->getColumnDefs(other, otherName, otherSchema, 0);
    if (rc < 0) {
        return finish(method, rc);
    }
    for (const ZYRPColumnInfo& c : other) {
        used.push_back(c.name);
    }
    // The first input's columns always come first.
    size_t at = basedOnSecond ? 0 : columns.size();
    // Works on a copy, because the column may be renamed for the target while other stays as it
    // was read.
    for (ZYRPColumnInfo c : other) {
        // A join column of the other table is left out, since the model's column in the same pair
        // already supplies the matching value.
        if (contains(otherJoin, c.name)) {
            continue;
        }
        // Stores the source name before any renaming below, as the SELECT must read the column
        // under the name it has in its own table.
        selected.insert(selected.begin() + static_cast<long>(at), c.name);
        fromFirst.insert(fromFirst.begin() + static_cast<long>(at), basedOnSecond ? 1 : 0);
        if (contains(ivTargetColumnNames, c.name)) {
            std::string name = c.name;
            ivConnection->createUniqueName(used, name);
            used.push_back(name);
            zyrpRenameColumn(c, name);
        }
        // The definitions, target names, selected names and aliases are all inserted at the same
        // position. If one of them went elsewhere, values would land in the wrong target columns.
        columns.insert(columns.begin() + static_cast<long>(at), c);
        ivTargetColumnNames.insert(ivTargetColumnNames.begin() + static_cast<long>(at), c.name);
        ++at;
    }
    selectList.clear();
    for (size_t i = 0; i < selected.size(); ++i) {
        selectList += (i == 0 ? "" : ", ") + std::string(fromFirst[i] ? "T1." : "T2.") +
                      asSQLIdentifier(selected[i]);
    }
    return finish(method, rc);
}

// Chooses the table that the target is modelled on. A partitioned first input wins; otherwise a
// partitioned second input is used and basedOnSecond becomes 1; if neither is partitioned, the
// first input serves without a partitioning key. The caller gets back a select list that already
// fits the choice.
short ZYRPJoinDataSources::createTargetTable(std::string& selectList, int& basedOnSecond) {
    const char* method = "createTargetTable";
    basedOnSecond = 0;
    ZYR_PARTITION_OPTION option = ZYR_PARTITIONING_KEY_NONUNIQUE;
    short rc = 0;
    ZYRPTableInfo first;
    int exists = ivConnection->queryTable(rc, first, ivInputName, ivInputSchema, 0);
    if (rc < 0) {
        return finish(method, rc);
    }
    if (!exists) {
        return finish(method,
                      ZYRMsg::exception(-2, 1, 4792, ivInputSchema.c_str(), ivInputName.c_str()));
    }
    if (!first.isPartitioned) {
        ZYRPTableInfo second;
        exists = ivConnection->queryTable(rc, second, ivSecondName, ivSecondSchema, 0);
        if (rc < 0) {
            return finish(method, rc);
        }
        if (!exists) {
            return finish(method, ZYRMsg::exception(-2, 1, 4792, ivSecondSchema.c_str(),
                                                    ivSecondName.c_str()));
        }
        if (second.isPartitioned) {
            basedOnSecond = 1;
        } else {
            option = ZYR_NO_PARTITIONING_KEY;
        }
    }
    std::vector<ZYRPColumnInfo> columns;
    rc = getTargetColumns(columns, selectList, basedOnSecond);
    if (rc < 0) {
        return finish(method, rc);
    }
    // The schema and name must belong to the same input that getTargetColumns was told to use,
    // because the partitioning is taken from there and that input's columns are the ones kept
    // complete.
    rc = basedOnSecond ? createTableFrom(columns, ivSecondSchema, ivSecondName, option)
                       : createTableFrom(columns, ivInputSchema, ivInputName, option);
    return finish(method, rc);
}

// A view has no partitioning to inherit, so it is always modelled on the first input. The explicit
// column list is needed because the renamed columns exist only in ivTargetColumnNames, not in the
// select list.
short ZYRPJoinDataSources::buildCREATEVIEW(std::string& statement, std::string& selectList) {
    const char* method = "buildCREATEVIEW";
    std::vector<ZYRPColumnInfo> columns;
    short rc = getTargetColumns(columns, selectList, 0);
    if (rc >= 0) {
        statement =
            "CREATE VIEW " + target() + " (" + zyrpJoinQuoted(ivTargetColumnNames) + ") AS ";
    }
    return finish(method, rc);
}

short ZYRPJoinDataSources::execute() {
    const char* method = "execute";
    short rc = ZYRPParameterSettings::execute();
    if (rc < 0) {
        return finish(method, rc);
    }
    std::string statement;
    std::string selectList;
    if (targetType() == 0) {
        statusCreate("Table");
        int basedOnSecond = 0;
        rc = createTargetTable(selectList, basedOnSecond);
        statement = "INSERT INTO " + target();
    } else {
        rc = buildCREATEVIEW(statement, selectList);
    }
    if (rc < 0) {
        return finish(method, rc);
    }
    // This is an inner join: rows without a partner, or with a null in a join column, do not reach
    // the target, and a row with several partners appears once for each.
    statement += " SELECT " + selectList + " FROM " + source() + " T1, " +
                 zyrpQualifiedName(ivSecondSchema, ivSecondName) + " T2 WHERE ";
    // Without a pair the statement would end in a bare WHERE. load accepts no count below 1, so a
    // loaded object has at least one.
    if (ivFirstJoinColumns.empty()) {
        return finish(method, ZYRMsg::exception(-2, 1, 4621));
    }
    for (size_t i = 0; i < ivFirstJoinColumns.size(); ++i) {
        // Further pairs are added with AND, so pairs A, B and C, D give T1.A = T2.B AND T1.C =
        // T2.D (quoting left out).
        statement += (i == 0 ? "T1." : " AND T1.") + asSQLIdentifier(ivFirstJoinColumns[i]) +
                     " = T2." + asSQLIdentifier(ivSecondJoinColumns[i]);
    }
    rc = targetType() == 0 ? fillTable(statement, commitFlag(), false) : fillView(statement);
    return finish(method, rc);
}
