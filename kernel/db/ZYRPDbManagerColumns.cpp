// Column definitions of the manager base: read from the catalog, described
// from a prepared SELECT, or converted from the kernel's column
// descriptions. Each becomes a record whose definition is the column's text
// for CREATE TABLE.
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/db/ZYRPColumnBuffer.h"
#include "kernel/db/ZYRPDbManager.h"

#include <algorithm>

namespace {
// Class name handed to the trace, message and refusal calls below as the origin of the text.
const char* CN = "ZYRPDbManager";

// Wraps a return code for the closing traces. It takes a long, so a short is widened rather than
// cut; -2 gives "Return code = -2".
std::string returnCode(long rc) {
    return "Return code = " + std::to_string(rc);
}

// Turns a catalog subtype letter into the clause that follows a character type. The text starts
// with a blank so that it can be appended directly to "(20)"; any other letter, including '\0' for
// "no subtype", adds nothing.
std::string subtypeClause(char subtype) {
    switch (subtype) {
    case 'B':
        return " FOR BIT DATA";
    case 'M':
        return " FOR MIXED DATA";
    case 'S':
        return " FOR SBCS DATA";
    default:
        return "";
    }
}
} // namespace

// Runs a catalog query and turns each row into a record through processSQLColumnInfo. With an
// empty names list the rows are all kept in query order; otherwise names acts both as a filter and
// as the order of the result. Records are appended, so a caller wanting only this query's columns
// clears the vector first, as getColumnDefs does.
short ZYRPDbManager::getColumnDefsUsingQuery(std::vector<ZYRPColumnInfo>& columns, int commit,
                                             const std::string& sql, long columnCount,
                                             const std::vector<std::string>& names) const {
    const char* method = "getColumnDefsUsingQuery for non-Orvan-platform";
    const char* fetchMethod = "getColumnsDefsUsingQuery for non-Orvan-platform";
    // The order of these buffers is a contract with the select list: position n of the query lands
    // in cols[n - 1], and the code below reads by that index. A buffer added in the middle would
    // shift every index after it.
    std::vector<ZYRPColumnBuffer> cols;
    cols.push_back(ZYRPColumnBuffer::chars(129)); // name
    cols.push_back(ZYRPColumnBuffer::chars(129)); // declared type name
    cols.push_back(ZYRPColumnBuffer::longInt());  // length
    cols.push_back(ZYRPColumnBuffer::shortInt()); // scale
    cols.push_back(ZYRPColumnBuffer::chars(2));   // nullable
    cols.push_back(ZYRPColumnBuffer::longInt());  // CCSID
    cols.push_back(ZYRPColumnBuffer::shortInt()); // code page
    cols.push_back(ZYRPColumnBuffer::chars(2));   // subtype
    cols.push_back(ZYRPColumnBuffer::shortInt()); // column number
    // The type columns exist in cols only when this is true. Each read of cols[9] to cols[11]
    // below tests udts first, since without them the vector ends at index 8.
    const bool udts = ivSupportsUdts != 0 && columnCount >= 10;
    if (udts) {
        cols.push_back(ZYRPColumnBuffer::chars(129)); // type schema
        cols.push_back(ZYRPColumnBuffer::chars(129)); // base type name
        cols.push_back(ZYRPColumnBuffer::chars(2));   // type kind
    }
    ZYRPStatement st(ivHenv, ivHdbc);
    short rc = st.alloc();
    // The steps form a chain: the first one that fails leaves its code in rc, skips the later ones
    // and still reaches the drop and the optional commit at the end.
    if (rc < 0) {
        zyrpTrace(CN, method, "Call to SQLAllocStmt failed.");
    } else if ((rc = st.exec(sql)) < 0) {
        zyrpTrace(CN, method, "Call to SQLExecDirect failed.");
    } else if ((rc = st.bind(cols)) < 0) {
        zyrpTrace(CN, fetchMethod, "Call to SQLBindCol failed.");
    } else {
        std::size_t matches = 0;
        int got;
        // fetch yields 1 for a row. Any other value ends the loop, and a negative one is traced
        // afterwards; rows converted before that stay in columns.
        while ((got = st.fetch(cols, rc)) == 1) {
            std::string name = cols[0].raw();
            if (!names.empty()) {
                if (std::find(names.begin(), names.end(), name) == names.end())
                    continue;
                ++matches;
            }
            char subtype = '\0';
            // One source decides about bit data, chosen by the manager's flags: code page 0, else
            // CCSID 65535, else the subtype letter. With the code page flag set, for example, a
            // row with code page 1208 is not bit data, whatever its other two columns say.
            if (ivCodePageBitData != 0) {
                if (cols[6].number() == 0)
                    subtype = 'B';
            } else if (ivCcsidBitData != 0) {
                if (cols[5].number() == 65535)
                    subtype = 'B';
            } else if (cols[7].first() == 'B') {
                subtype = 'B';
            }
            const long length = cols[2].number();
            const long scale = cols[3].number();
            const char nulls = cols[4].first();
            // '\0' makes processSQLColumnInfo treat the type as built in, so the empty base type
            // and schema passed along with it are not read.
            const char kind = udts ? cols[11].first() : '\0';
            ZYRPColumnInfo record;
            processSQLColumnInfo(record, name, udts ? cols[10].raw() : std::string(), length, scale,
                                 nulls, subtype, kind, udts ? cols[9].raw() : std::string(),
                                 cols[1].raw());
            columns.push_back(record);
            // Stops fetching once as many rows matched as names were asked for. With names B, A
            // and rows A, B, C, the loop ends after B and C is not fetched.
            if (!names.empty() && matches >= names.size())
                break;
        }
        if (got < 0)
            zyrpTrace(CN, fetchMethod, "Call to SQLFetch failed.");
    }
    // Rebuilds the list in the order of names. Rows A, B with names B, X, A give B, A: a name
    // without a row is left out without an error, so a caller that needs them all must compare the
    // sizes.
    if (!names.empty()) {
        std::vector<ZYRPColumnInfo> ordered;
        for (const std::string& n : names) {
            auto it = std::find_if(columns.begin(), columns.end(),
                                   [&n](const ZYRPColumnInfo& c) { return c.name == n; });
            if (it != columns.end()) {
                ordered.push_back(*it);
                // Taking the record out of the source means a name listed twice does not receive
                // the same record twice.
                columns.erase(it);
            }
        }
        columns.swap(ordered);
    }
    // The statement is dropped before the commit, and on the failure paths as well.
    st.drop();
    if (commit != 0)
        doCommit();
    return rc;
}

// Fills a record from catalog values in three steps: type text to type code, code to length, scale
// and numeric flag, then the definition text. For a DECIMAL of length 9 and scale 2 with nulls
// 'N', the definition is the identifier, the type text, "(9, 2)" and " NOT NULL". Both the catalog
// query and asColumnInfo end here, so a change affects both.
void ZYRPDbManager::processSQLColumnInfo(ZYRPColumnInfo& column, const std::string& name,
                                         const std::string& baseTypeName, const long& length,
                                         const long& scale, const char& nulls, char subtype,
                                         const char& metaType, const std::string& typeSchema,
                                         const std::string& typeName) const {
    column.name = zyrStrip(name);
    column.definition = asSQLIdentifier(column.name);
    // -1 marks a length or scale that the type does not have; a DATE, for instance, keeps both at
    // -1.
    column.length = -1;
    column.scale = -1;
    column.isNumeric = 0;
    ZYRP_SQL_DATA_TYPE code;
    // 'T' marks a distinct type. The column is then declared by the type's own name, qualified if
    // a schema is known, while the base type only supplies the code, length and numeric flag of
    // the record.
    if (metaType == 'T') {
        column.udtName = zyrStrip(typeName);
        column.udtSchema = zyrStrip(typeSchema);
        column.definition += " ";
        if (!column.udtSchema.empty())
            column.definition += asSQLIdentifier(column.udtSchema) + ".";
        column.definition += asSQLIdentifier(column.udtName);
        code = sqlDataType(zyrStrip(baseTypeName), -1);
    } else {
        column.udtName.clear();
        column.udtSchema.clear();
        code = sqlDataType(zyrStrip(typeName), -1);
    }
    switch (code) {
    case ZYRP_BLOB:
    case ZYRP_CLOB:
    case ZYRP_DBCLOB:
    case ZYRP_GRAPHIC:
    case ZYRP_VARCHAR:
        column.length = length;
        break;
    case ZYRP_CHARACTER:
    case ZYRP_CHAR:
        // Synonyms are folded into one code because the switch that writes the definition lists
        // only that one. A CHAR left unfolded would lose its "(n)" and its subtype clause.
        code = ZYRP_CHARACTER;
        column.length = length;
        break;
    case ZYRP_VARGRAPHIC:
    case ZYRP_VARG:
        code = ZYRP_VARGRAPHIC;
        column.length = length;
        break;
    case ZYRP_LONG_VARCHAR:
    case ZYRP_LONGVAR:
        // Folded for the same reason: only ZYRP_LONG_VARCHAR gets a subtype clause below. The
        // length is recorded but not written, as the long types are declared without one.
        code = ZYRP_LONG_VARCHAR;
        column.length = length;
        break;
    case ZYRP_LONG_VARGRAPHIC:
    case ZYRP_LONGVARG:
        code = ZYRP_LONG_VARGRAPHIC;
        column.length = length;
        break;
    case ZYRP_TIMESTAMP:
    case ZYRP_TIMESTMP:
        code = ZYRP_TIMESTAMP;
        break;
    case ZYRP_DECIMAL:
        column.length = length;
        column.scale = scale;
        column.isNumeric = 1;
        break;
    case ZYRP_DOUBLE:
    case ZYRP_FLOAT:
        // The byte length tells single from double precision: a FLOAT of length 4 becomes REAL
        // with length 7, while length 8 keeps its code and gets 15. The recorded length is thus
        // not the catalog's.
        if (length == 4) {
            code = ZYRP_REAL;
            column.length = 7;
        } else {
            column.length = 15;
        }
        column.isNumeric = 1;
        break;
    case ZYRP_REAL:
        // A catalog REAL is as numeric as the 4-byte FLOAT that becomes one.
        column.length = 7;
        column.isNumeric = 1;
        break;
    case ZYRP_INTEGER:
        // For the integer types the recorded length is a fixed digit count and the length
        // parameter is ignored. The largest 4-byte integer, 2147483647, has 10 digits, and 32767
        // has 5.
        column.length = 10;
        column.isNumeric = 1;
        break;
    case ZYRP_SMALLINT:
        column.length = 5;
        column.isNumeric = 1;
        break;
    case ZYRP_BIGINT:
        column.length = 19;
        column.isNumeric = 1;
        break;
    default:
        break;
    }
    // Stored only after the switch, so the record carries the folded code and not the synonym that
    // was read.
    column.dataType = code;
    // A distinct type already has its type text from above; a second one here would make the
    // definition invalid.
    if (metaType != 'T') {
        column.definition += " " + dataType(code);
        switch (code) {
        case ZYRP_BLOB:
        case ZYRP_CLOB:
        case ZYRP_DBCLOB:
        case ZYRP_GRAPHIC:
        case ZYRP_VARGRAPHIC:
            column.definition += "(" + std::to_string(column.length) + ")";
            break;
        case ZYRP_CHARACTER:
        case ZYRP_VARCHAR:
            column.definition += "(" + std::to_string(column.length) + ")" + subtypeClause(subtype);
            break;
        case ZYRP_DECIMAL:
            column.definition +=
                "(" + std::to_string(column.length) + ", " + std::to_string(column.scale) + ")";
            break;
        case ZYRP_LONG_VARCHAR:
            column.definition += subtypeClause(subtype);
            break;
        default:
            break;
        }
    }
    // 'Y' alone makes the column nullable; any other letter adds NOT NULL, which has to come last,
    // after the type and its subtype clause.
    if (nulls == 'Y') {
        column.nullable = 1;
    } else {
        column.nullable = 0;
        column.definition += " NOT NULL";
    }
}

// Counterpart of processSQLColumnInfo for a described result column: it starts from the CLI's
// numeric type instead of a type name. The name is taken as given, without stripping.
void ZYRPDbManager::processSQLColumnInfoFromCLI(ZYRPColumnInfo& column, const std::string& name,
                                                const std::string& typeName, long sqlType,
                                                long precision, long scale, char nullable,
                                                const std::string& distinctType) const {
    column.name = name;
    column.definition = asSQLIdentifier(name) + " ";
    // The described precision is kept as the length, also for integers and floating-point types,
    // where processSQLColumnInfo sets fixed values. Only date and time types are reset to -1
    // below.
    column.length = precision;
    column.scale = -1;
    column.isNumeric = 0;
    bool bitData = false;
    ZYRP_SQL_DATA_TYPE code;
    switch (sqlType) {
    case SQL_CHAR:
        code = ZYRP_CHARACTER;
        break;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        code = ZYRP_DECIMAL;
        break;
    case SQL_INTEGER:
        code = ZYRP_INTEGER;
        break;
    case SQL_SMALLINT:
        code = ZYRP_SMALLINT;
        break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        code = ZYRP_DOUBLE;
        break;
    case SQL_REAL:
        code = ZYRP_REAL;
        break;
    // The ODBC 2 and ODBC 3 codes for date, time and timestamp differ in value, so both are
    // listed; which one arrives depends on the driver and the environment.
    case SQL_DATE:
    case SQL_TYPE_DATE:
        code = ZYRP_DATE;
        break;
    case SQL_TIME:
    case SQL_TYPE_TIME:
        code = ZYRP_TIME;
        break;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        code = ZYRP_TIMESTAMP;
        break;
    case SQL_VARCHAR:
        code = ZYRP_VARCHAR;
        break;
    case SQL_BIGINT:
        code = ZYRP_BIGINT;
        break;
    // Binary types are expressed as character types plus a flag. An SQL_VARBINARY of precision 20
    // becomes a VARCHAR with "(20)" and, through bitData, " FOR BIT DATA"; without the flag the
    // column would be created as text.
    case SQL_LONGVARBINARY:
        code = ZYRP_LONG_VARCHAR;
        bitData = true;
        break;
    case SQL_VARBINARY:
        code = ZYRP_VARCHAR;
        bitData = true;
        break;
    case SQL_BINARY:
        code = ZYRP_CHARACTER;
        bitData = true;
        break;
    case SQL_LONGVARCHAR:
        code = ZYRP_LONG_VARCHAR;
        break;
    case SQL_GRAPHIC:
        code = ZYRP_GRAPHIC;
        break;
    case SQL_VARGRAPHIC:
        code = ZYRP_VARGRAPHIC;
        break;
    case SQL_LONGVARGRAPHIC:
        code = ZYRP_LONG_VARGRAPHIC;
        break;
    case SQL_BLOB:
        code = ZYRP_BLOB;
        break;
    case SQL_CLOB:
        code = ZYRP_CLOB;
        break;
    case SQL_DBCLOB:
        code = ZYRP_DBCLOB;
        break;
    default:
        // A type number not listed above is looked up by the driver's type name, in upper case so
        // that the spelling of the driver does not matter.
        code = sqlDataType(zyrUpperCase(typeName), -1);
        break;
    }
    column.dataType = code;
    switch (code) {
    case ZYRP_REAL:
    case ZYRP_SMALLINT:
    case ZYRP_BIGINT:
    case ZYRP_DOUBLE:
    case ZYRP_INTEGER:
        column.isNumeric = 1;
        break;
    case ZYRP_DECIMAL:
        column.isNumeric = 1;
        // Set for DECIMAL only. The definition switch reads column.scale back, so it must be
        // assigned before that point.
        column.scale = scale;
        break;
    case ZYRP_DATE:
    case ZYRP_TIME:
    case ZYRP_TIMESTAMP:
        column.length = -1;
        break;
    default:
        break;
    }
    if (!distinctType.empty()) {
        // "schema.name"; a text without a point is the name alone.
        std::size_t dot = distinctType.find('.');
        // Only the first point splits. "PAY.MONEY" gives schema PAY and name MONEY, and the two
        // parts are turned into identifiers one by one, which keeps the point between them a
        // separator.
        if (dot == std::string::npos) {
            column.udtSchema.clear();
            column.udtName = distinctType;
            column.definition += asSQLIdentifier(column.udtName);
        } else {
            column.udtSchema = distinctType.substr(0, dot);
            column.udtName = distinctType.substr(dot + 1);
            column.definition +=
                asSQLIdentifier(column.udtSchema) + "." + asSQLIdentifier(column.udtName);
        }
    } else {
        column.udtName.clear();
        column.udtSchema.clear();
        column.definition += dataType(code);
        switch (code) {
        case ZYRP_BLOB:
        case ZYRP_CHARACTER:
        case ZYRP_CLOB:
        case ZYRP_DBCLOB:
        case ZYRP_GRAPHIC:
        case ZYRP_VARCHAR:
        case ZYRP_VARGRAPHIC:
            column.definition += "(" + std::to_string(column.length) + ")";
            break;
        case ZYRP_DECIMAL:
            column.definition +=
                "(" + std::to_string(column.length) + ", " + std::to_string(column.scale) + ")";
            break;
        default:
            break;
        }
        // Belongs to the built-in branch: a column declared by a distinct type takes no bit data
        // clause.
        if (bitData)
            column.definition += " FOR BIT DATA";
    }
    if (nullable == SQL_NULLABLE) {
        column.nullable = 1;
    } else {
        column.nullable = 0;
        column.definition += " NOT NULL";
    }
}

// The common catalog path: empty schema means the current user, then sql4ColumnDefs builds the
// query and getColumnDefsUsingQuery runs it. Finding no row is not an error here; the list is just
// empty, and the callers decide what that means. The other overload takes table before schema, so
// the argument order needs care.
short ZYRPDbManager::getColumnDefs(std::vector<ZYRPColumnInfo>& columns, int commit,
                                   const std::string& schema, const std::string& table,
                                   const std::string& column) const {
    columns.clear();
    std::string owner = schema;
    short rc = 0;
    if (owner.empty())
        rc = getCurrentUser(owner);
    if (rc < 0)
        return rc;
    std::string sql;
    long count = 0;
    rc = sql4ColumnDefs(owner, table, column, sql, count);
    if (rc >= 0)
        rc = getColumnDefsUsingQuery(columns, commit, sql, count, std::vector<std::string>());
    return rc;
}

// Lists the columns of a whole table and, unlike the overload it calls, treats an empty result as
// a missing table: message 4792 and a negative code.
short ZYRPDbManager::getColumnDefs(std::vector<ZYRPColumnInfo>& columns, const std::string& table,
                                   const std::string& schema, int commit) const {
    columns.clear();
    std::string owner = schema;
    short rc = 0;
    if (owner.empty())
        rc = getCurrentUser(owner);
    // Commit is 0 because this method does the commit itself at the end, after the result has been
    // judged. The empty last argument stands for "no single column".
    if (rc >= 0)
        rc = getColumnDefs(columns, 0, owner, table, "");
    if (rc >= 0) {
        if (!columns.empty()) {
            std::string text = "Output parameters:\n  Column definition list:";
            for (const ZYRPColumnInfo& c : columns)
                text += "\n    " + c.definition;
            ZYRMsg::trace(1, 5, 4891, CN, "getColumnDefs", text.c_str());
        } else {
            rc = ZYRMsg::exception(-2, 1, 4792, owner.c_str(), table.c_str());
        }
    }
    if (commit != 0)
        doCommit();
    zyrpTrace(CN, "getColumnDefs", returnCode(rc));
    return rc;
}

// Finds one column by passing its name into the catalog query. On failure the caller's record is
// left as it was, since it is assigned only when a row came back.
short ZYRPDbManager::getColumnDef(ZYRPColumnInfo& column, const std::string& columnName,
                                  const std::string& table, const std::string& schema,
                                  int commit) const {
    std::string owner = schema;
    short rc = 0;
    if (owner.empty())
        rc = getCurrentUser(owner);
    if (rc >= 0) {
        std::vector<ZYRPColumnInfo> list;
        rc = getColumnDefs(list, 0, owner, table, columnName);
        if (rc >= 0 && !list.empty()) {
            column = list.front();
            zyrpTrace(CN, "getColumnDef",
                      "Output parameters:\n  Column definition:\n    " + column.definition);
        } else if (rc >= 0) {
            // An empty list has two possible causes, so the table is queried to choose the
            // message: 4792 if the table is missing, 4773 if only the column is. qrc keeps a
            // failure of this query apart from the good rc of the first.
            short qrc = 0;
            int found = queryTable(qrc, table, owner, 0);
            if (qrc < 0)
                rc = qrc;
            else if (found == 0)
                rc = ZYRMsg::exception(-2, 1, 4792, owner.c_str(), table.c_str());
            else
                rc = ZYRMsg::exception(-2, 1, 4773, columnName.c_str(), owner.c_str(),
                                       table.c_str());
        }
    }
    if (commit != 0)
        doCommit();
    zyrpTrace(CN, "getColumnDef", returnCode(rc));
    return rc;
}

// Reduces the records of getColumnDefs to their names, in the same order. After a failure the list
// is empty, because names are copied only when rc is not negative.
short ZYRPDbManager::getColumnNames(std::vector<std::string>& names, const std::string& table,
                                    const std::string& schema, int commit) const {
    names.clear();
    short rc = 0;
    if (schema.empty()) {
        std::string user;
        rc = getCurrentUser(user);
    }
    if (rc >= 0) {
        std::vector<ZYRPColumnInfo> list;
        rc = getColumnDefs(list, 0, schema, table, "");
        if (rc >= 0)
            for (const ZYRPColumnInfo& c : list)
                names.push_back(c.name);
    }
    if (commit != 0)
        doCommit();
    zyrpTrace(CN, "getColumnNames for non-Orvan-platform", returnCode(rc));
    return rc;
}

// Prepares the statement without executing it and reads each result column's attributes from the
// CLI, so no row is fetched. The two unnamed string parameters play no part here.
short ZYRPDbManager::getResultColumnDefs(std::vector<ZYRPColumnInfo>& columns,
                                         const std::string& statement, const std::string&,
                                         const std::string&, int commit) const {
    const char* method = "getResultColumnDefs";
    const char* attrMethod = "getResultColumnDefs for non-Orvan-platform";
    columns.clear();
    long hstmt = 0;
    short rc = allocStmt(hstmt);
    if (rc < 0) {
        zyrpTrace(CN, method, "Call to SQLAllocStmt failed.");
    } else {
        SQLHSTMT stmt = zyrpCliHandle(hstmt);
        SQLRETURN r = SQLPrepare(
            stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(statement.c_str())), SQL_NTS);
        rc = processSQLRETURN(ivHenv, ivHdbc, r, hstmt);
        SQLSMALLINT count = 0;
        if (rc < 0) {
            zyrpTrace(CN, method, "Call to SQLPrepare failed.");
        } else {
            rc = processSQLRETURN(ivHenv, ivHdbc, SQLNumResultCols(stmt, &count), hstmt);
        }
        // CLI column numbers start at 1. A statement without a result set has count 0, so the loop
        // is skipped and the list stays empty with a good rc. After a failure the columns
        // described so far remain in the list.
        for (SQLSMALLINT i = 1; rc >= 0 && i <= count; ++i) {
            SQLCHAR name[129] = {0};
            SQLSMALLINT sqlType = 0, scale = 0, nullable = 0;
            SQLULEN precision = 0;
            r = SQLDescribeCol(stmt, static_cast<SQLUSMALLINT>(i), name, sizeof(name), nullptr,
                               &sqlType, &precision, &scale, &nullable);
            rc = processSQLRETURN(ivHenv, ivHdbc, r, hstmt);
            if (rc < 0) {
                zyrpTrace(CN, method, "Call to SQLDescribeCol failed.");
                break;
            }
            // Zeroed for each column, so a driver that writes nothing leaves an empty string and
            // not the previous column's text.
            SQLCHAR typeName[129] = {0};
            SQLSMALLINT got = 0;
            SQLLEN numeric = 0;
            r = SQLColAttributes(stmt, static_cast<SQLUSMALLINT>(i), SQL_COLUMN_TYPE_NAME, typeName,
                                 sizeof(typeName), &got, &numeric);
            rc = processSQLRETURN(ivHenv, ivHdbc, r, hstmt);
            if (rc < 0) {
                zyrpTrace(CN, attrMethod,
                          "Call to SQLColAttributes to get SQL_COLUMN_TYPE_NAME failed.");
                break;
            }
            // Room for 257 characters and the null: two parts of 128 with a point between them. An
            // empty text sends the conversion down its built-in branch.
            SQLCHAR distinct[258] = {0};
            r = SQLColAttributes(stmt, static_cast<SQLUSMALLINT>(i), SQL_COLUMN_DISTINCT_TYPE,
                                 distinct, sizeof(distinct), &got, &numeric);
            rc = processSQLRETURN(ivHenv, ivHdbc, r, hstmt);
            if (rc < 0) {
                zyrpTrace(CN, attrMethod,
                          "Call to SQLColAttributes to get SQL_COLUMN_DISTINCT_TYPE failed.");
                break;
            }
            ZYRPColumnInfo record;
            processSQLColumnInfoFromCLI(
                record, reinterpret_cast<const char*>(name),
                reinterpret_cast<const char*>(typeName), sqlType, static_cast<long>(precision),
                scale, static_cast<char>(nullable), reinterpret_cast<const char*>(distinct));
            columns.push_back(record);
        }
        // Reached from the breaks in the loop and from a failed prepare too, so an allocated
        // handle is released on each path.
        freeStmt(hstmt);
    }
    if (commit != 0)
        doCommit();
    zyrpTrace(CN, method, returnCode(rc));
    return rc;
}

// Brings a kernel descriptor into the form of a catalog row, so that processSQLColumnInfo writes
// the definition by the same rules as for a queried column.
short ZYRPDbManager::asColumnInfo(ZYRPColumnInfo& column, ZYRVantraColumnDescr* descriptor) const {
    short rc = 0;
    int bit = 0;
    // A null descriptor gets the same code as an unknown type, so the one test below refuses both,
    // and the else branch can use the pointer freely.
    ZYRP_SQL_DATA_TYPE code =
        descriptor != nullptr ? sqlDataTypeFromColDescr(descriptor->getSQLType(), bit) : ZYRP_NONE;
    if (code == ZYRP_NONE) {
        rc = zyrpRefuse(CN, "::asColumnInfo.  The column's data type cannot be determined.");
    } else {
        const char subtype = bit != 0 ? 'B' : '\0';
        const std::string typeText = dataType(code);
        const char* udt = descriptor->getDistinctType();
        // The type text goes in as the base type for a distinct type ('T') and as the type name
        // otherwise; processSQLColumnInfo reads only the one that its metaType selects.
        char kind;
        std::string baseType, typeName, typeSchema;
        if (udt != nullptr && udt[0] != '\0') {
            kind = 'T';
            baseType = typeText;
            typeName = udt;
            const char* s = descriptor->getDistinctTypeSchema();
            // A missing schema becomes an empty string, which leaves the type name unqualified in
            // the definition. Building a std::string from a null pointer would be undefined.
            typeSchema = s != nullptr ? s : "";
        } else {
            kind = 'S';
            typeName = typeText;
        }
        const long length = descriptor->getLength();
        const long scale = descriptor->getScale();
        const char nulls = descriptor->getNullable();
        processSQLColumnInfo(column, descriptor->getName() != nullptr ? descriptor->getName() : "",
                             baseType, length, scale, nulls, subtype, kind, typeSchema, typeName);
    }
    zyrpTrace(CN, "asColumnInfo", returnCode(rc));
    return rc;
}
