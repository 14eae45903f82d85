// Map values: the input joined with a mapping table on its lookup column,
// whose value column becomes a new column. Where the database takes a full
// select in CREATE VIEW the join is a UNION ALL of the matching and the
// unmatched rows, otherwise a LEFT OUTER JOIN.
#include "prep/ZYRPMapValues.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/db/ZYRPSqlConnection.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "prep/ZYRPEmbeddedSql.h"

// Adds one column to a table or view made from the input, by looking up each row's value in a
// mapping table. The constructor reads the common lines, then its own, then checks that the
// mapping table exists; the outcome comes back only through rc. execute() runs the base checks,
// requires the lookup column to be unique and puts the SELECT of buildSELECTclause() behind either
// an INSERT or a CREATE VIEW head. The SELECT lists the input columns first and the new value
// last, and the target's columns must keep that order.
const char* ZYRPMapValues::ClassName = "ZYRPMapValues";
const char* ZYRPMapValues::FunctionName = "MapValues";

// load() continues on the stream where loadCommon() stopped, so the two cannot change places. The
// table query needs ivConnection and the names read by load(), hence it runs last and only when rc
// is not negative.
ZYRPMapValues::ZYRPMapValues(short& rc, std::istream& in) {
    rc = loadCommon(in, FunctionName);
    if (rc >= 0) {
        rc = load(in);
    }
    if (rc >= 0) {
        short q = 0;
        int exists = ivConnection->queryTable(q, ivMapTable, ivMapSchema, 0);
        if (q < 0) {
            rc = q;
        } else if (!exists) {
            rc = ZYRMsg::exception(-2, 1, 4792, ivMapSchema.c_str(), ivMapTable.c_str());
        }
    }
    traceLine(ClassName, "Return code = " + std::to_string(rc));
}

ZYRPMapValues::~ZYRPMapValues() {
    traceLine((std::string("~") + ClassName).c_str(), "");
}

short ZYRPMapValues::load(std::istream& in) {
    if (ivFunctionName != FunctionName) {
        return ZYRMsg::exception(-1, 1, 4752, ivFunctionName.c_str(), "value-mapping");
    }
    std::string line;
    // Each call consumes one line and leaves it in line, so the order of the calls below is the
    // file format: type, input field, mapping schema, mapping table, lookup field, value field,
    // new field.
    auto missing = [&] { return !std::getline(in, line) || zyrpBlank(line); };
    if (missing()) {
        return ZYRMsg::exception(-1, 1, 4681);
    }
    long type = 0;
    if (!zyrpParseNumber(line, type) || (type != 0 && type != 1)) {
        return ZYRMsg::exception(-1, 1, 4765, line.c_str());
    }
    ivType = static_cast<int>(type);
    if (missing()) {
        return ZYRMsg::exception(-1, 1, 4682);
    }
    ivInputField = line;
    // The schema line may be blank but must be there. A blank one is stored as empty, and
    // zyrpQualifiedName() then leaves the schema out.
    if (!std::getline(in, line)) {
        return ZYRMsg::exception(-1, 1, 2006);
    }
    ivMapSchema = zyrpBlank(line) ? std::string() : line;
    if (missing()) {
        return ZYRMsg::exception(-1, 1, 4683);
    }
    ivMapTable = line;
    if (missing()) {
        return ZYRMsg::exception(-1, 1, 4684);
    }
    ivLookupField = line;
    if (missing()) {
        return ZYRMsg::exception(-1, 1, 4685);
    }
    ivValueField = line;
    if (!std::getline(in, line)) {
        return ZYRMsg::exception(-1, 1, 4692);
    }
    // Only a defaulted name sets ivNameDefaulted. execute() passes it on as uniqueNames, so a
    // default that clashes with an input column may be replaced, while a name given in the file is
    // not up for replacement.
    if (zyrpBlank(line)) {
        ivNewField = ivValueField;
        ivNameDefaulted = 1;
        traceLine("load", "New field name is null. \n              Default name '" + ivValueField +
                              "' will be given to the new field.");
    } else {
        ivNewField = line;
    }
    return 0;
}

short ZYRPMapValues::buildSELECTclause(const std::vector<std::string>& quotedInputColumns,
                                       const std::vector<std::string>&,
                                       const ZYRPColumnInfo& inputColumn, std::string& select) {
    const char* method = "buildSELECTclause";
    if (quotedInputColumns.empty()) {
        traceLine(method, "Source table has no field.");
        return finish(method, ZYRMsg::exception(-2, 1, 4776, source().c_str()));
    }
    std::string list;
    // Every column gets the T1 prefix, since the mapping table may have columns of the same names
    // and an unqualified one would then be ambiguous.
    for (const std::string& q : quotedInputColumns) {
        list += (list.empty() ? "T1." : ", T1.") + q;
    }
    const std::string value = "T2." + asSQLIdentifier(ivValueField);
    const std::string input = "T1." + asSQLIdentifier(ivInputField);
    const std::string lookup = "T2." + asSQLIdentifier(ivLookupField);
    ZYRPColumnInfo valueColumn;
    short rc = ivConnection->getColumnDef(valueColumn, ivValueField, ivMapTable, ivMapSchema, 0);
    if (rc < 0) {
        return finish(method, rc);
    }
    std::string fallback;
    // With type 0 an unmatched row puts its own input value into a column typed like the value
    // column, so the input must not be longer or have more decimals. An input of length 20 against
    // a value column of length 10 ends with 4783; 8 against 10 passes this test.
    if (ivType == 0) {
        if (inputColumn.length > valueColumn.length || inputColumn.scale > valueColumn.scale) {
            auto triple = [](const ZYRPColumnInfo& c) {
                return std::to_string(static_cast<int>(c.dataType)) + ", " +
                       std::to_string(c.length) + ", " + std::to_string(c.scale);
            };
            traceLine(method, "Mapping input field type is not compatible to the mapping result "
                              "field.\ninput field vs. result field (type, precision, scale) = (" +
                                  triple(inputColumn) + ") vs. (" + triple(valueColumn) + ")");
            return finish(method, ZYRMsg::exception(-2, 1, 4783));
        }
        fallback = input;
    } else if (ivType == 1) {
        // NULLIF of two equal arguments is null but still has their type, so this branch of the
        // union gives a numeric or a character null to match the value column.
        fallback = valueColumn.isNumeric ? "NULLIF(0,0)" : "NULLIF('0','0')";
    } else {
        return finish(method, ZYRMsg::exception(-2, 1, 4765, std::to_string(ivType).c_str()));
    }
    const std::string map = zyrpQualifiedName(ivMapSchema, ivMapTable);
    // The outer join yields null for the value of an unmatched row by itself, so type 1 selects
    // the value alone and only type 0 needs COALESCE to bring in the input value.
    if (!ivConnection->supportsFullselectOnCreateView()) {
        select = "SELECT " + list + ", " +
                 (ivType == 0 ? "COALESCE( " + value + ", " + fallback + " )" : value) + " FROM " +
                 source() + " T1 LEFT OUTER JOIN " + map + " T2 ON " + input + " = " + lookup;
    } else {
        // The branches exclude each other: a row either has a match or falls under NOT EXISTS.
        // UNION ALL is therefore enough, and it keeps input rows that are equal to one another,
        // which UNION would merge. An input value of null equals nothing and so goes to the second
        // branch.
        select = "SELECT " + list + ", " + value + " FROM " + source() + " T1, " + map +
                 " T2 WHERE " + input + " = " + lookup + " UNION ALL SELECT " + list + ", " +
                 fallback + " FROM " + source() + " T1 WHERE NOT EXISTS ( SELECT * FROM " + map +
                 " T2 WHERE " + input + " = " + lookup + " )";
    }
    return finish(method, rc);
}

short ZYRPMapValues::execute() {
    const char* method = "execute";
    short rc = ZYRPParameterSettings::execute();
    if (rc < 0) {
        return finish(method, rc);
    }
    // A lookup value found twice would double every input row that has it: with 5 listed two
    // times, one input row holding 5 would come out as two. The test stands before any table or
    // view is created, so a refusal leaves nothing to undo.
    int unique = isColumnUnique(rc, ivLookupField, ivMapTable, ivMapSchema, 0);
    if (rc < 0) {
        return finish(method, rc);
    }
    if (!unique) {
        traceLine(method, "Lookup field in mapping data source table is not unique. Stop "
                          "processing !!");
        return finish(method, ZYRMsg::exception(-2, 1, 4778, ivLookupField.c_str(),
                                                ivMapSchema.c_str(), ivMapTable.c_str()));
    }
    std::vector<std::string> newColumns = {ivNewField};
    ZYRPColumnInfo inputColumn;
    rc = ivConnection->getColumnDef(inputColumn, ivInputField, ivInputName, ivInputSchema, 0);
    if (rc < 0) {
        return finish(method, rc);
    }
    std::vector<std::string> quoted;
    std::string statement;
    std::string select;
    if (targetType() == 0) {
        // The new column is described by the value column of the mapping table, which is why the
        // mapping table and its schema are passed as the template.
        std::vector<std::string> templates = {ivValueField};
        // Type 1 writes null into unmatched rows, so its column must allow null whatever the input
        // does; type 0 takes over the setting of the input column.
        int nullable = ivType == 0 ? inputColumn.nullable : 1;
        statusCreate("Table");
        rc = ZYRPParameterSettings::createTargetTable(quoted, newColumns, templates, ivMapTable,
                                                      ivMapSchema, ivNameDefaulted, nullable);
        if (rc < 0) {
            return finish(method, rc);
        }
        rc = buildSELECTclause(quoted, newColumns, inputColumn, select);
        // The table has been created by now, as the SELECT needs the quoted names that
        // createTargetTable() fills in. A failure here therefore rolls the CREATE TABLE back,
        // unless the connection is set to avoid rollbacks.
        if (rc < 0) {
            traceLine(method, "Data can not be inserted into a table, \"" + target() +
                                  "\" due to field type conflict. \nThe previous CREATE TABLE "
                                  "SQL will be rolled back.");
            const std::string srv = server();
            ZYRMiningParameters::writeStatus(4872, 1, -1.0, 0, -1.0, 4882, srv.c_str());
            if (!ivConnection->avoidRollbacks()) {
                ivConnection->executeSql("ROLLBACK", 1);
            }
            return finish(method, rc);
        }
        statement = "INSERT INTO " + target() + " " + select;
    } else {
        // This call fills quoted, which buildSELECTclause() refuses when empty, so it has to come
        // first. Its statement ends in " AS ", ready for the SELECT to be appended.
        rc = ZYRPParameterSettings::buildCREATEVIEW(newColumns, statement, quoted, ivNameDefaulted);
        if (rc >= 0) {
            rc = buildSELECTclause(quoted, newColumns, inputColumn, select);
        }
        if (rc < 0) {
            return finish(method, rc);
        }
        statement += select;
    }
    rc = targetType() == 0 ? fillTable(statement, 1, true) : fillView(statement);
    return finish(method, rc);
}
