// Encode nonvalid values: a new column holding the input value where it is
// one of the expected values, else the encoding value. The union form's
// second branch also takes the rows whose input value is null, which
// NOT IN alone would lose; a numeric encoding value must be a number.
#include "prep/ZYRPEncodeNonvalidValues.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/db/ZYRPSqlConnection.h"
#include "prep/ZYRPEmbeddedSql.h"

// Compares an input field with a column of expected values and adds a column that holds the value
// where it matches and the encoding value elsewhere. The constructor reads the settings and makes
// sure the expected-values table exists. execute() then requires the expected values to be unique,
// checks the constant, creates the target and fills it from one SELECT. That SELECT comes in two
// forms, chosen by what the connection supports in a view, and both give the same rows.
const char* ZYRPEncodeNonvalidValues::ClassName = "ZYRPEncodeNonvalidValues";
const char* ZYRPEncodeNonvalidValues::FunctionName = "EncodeNonvalidValues";

ZYRPEncodeNonvalidValues::ZYRPEncodeNonvalidValues(short& rc, std::istream& in) {
    rc = loadCommon(in, FunctionName);
    if (rc >= 0) {
        rc = load(in);
    }
    if (rc >= 0) {
        // The query's code is kept apart from rc: a failure replaces rc, while a positive code
        // does not reach the caller.
        short q = 0;
        int exists = ivConnection->queryTable(q, ivExpectedTable, ivExpectedSchema, 0);
        if (q < 0) {
            rc = q;
        } else if (!exists) {
            rc = ZYRMsg::exception(-2, 1, 4792, ivExpectedSchema.c_str(), ivExpectedTable.c_str());
        }
    }
    traceLine(ClassName, "Return code = " + std::to_string(rc));
}

ZYRPEncodeNonvalidValues::~ZYRPEncodeNonvalidValues() {
    traceLine((std::string("~") + ClassName).c_str(), "");
}

// The lines are read in a fixed order: input field, expected schema, table and field, encoding
// value, new field. The schema and the new field may be blank, but their lines must be present.
short ZYRPEncodeNonvalidValues::load(std::istream& in) {
    if (short r = checkFunctionName(FunctionName); r != 0) {
        return r;
    }
    std::string line;
    // Each call consumes one line, so the order of the checks below is also the order of the lines
    // in the stream.
    auto missing = [&] { return !std::getline(in, line) || zyrpBlank(line); };
    if (missing()) {
        return ZYRMsg::exception(-1, 1, 4581);
    }
    ivInputField = line;
    if (!std::getline(in, line)) {
        return ZYRMsg::exception(-1, 1, 2006);
    }
    ivExpectedSchema = zyrpBlank(line) ? std::string() : line;
    if (missing()) {
        return ZYRMsg::exception(-1, 1, 4582);
    }
    ivExpectedTable = line;
    if (missing()) {
        return ZYRMsg::exception(-1, 1, 4583);
    }
    ivExpectedField = line;
    if (missing()) {
        return ZYRMsg::exception(-1, 1, 4761);
    }
    ivEncodingValue = line;
    if (!std::getline(in, line)) {
        return ZYRMsg::exception(-1, 1, 4692);
    }
    if (zyrpBlank(line)) {
        // A blank name takes over that of the expected field, and ivNameDefaulted tells the create
        // steps that the user did not choose it.
        ivNewField = ivExpectedField;
        ivNameDefaulted = 1;
    } else {
        ivNewField = line;
    }
    return 0;
}

short ZYRPEncodeNonvalidValues::encodingConstant(std::string& constant) {
    ZYRPColumnInfo field;
    // The type comes from the expected-values column and not from the input field, since both end
    // up in the same new column.
    short rc =
        ivConnection->getColumnDef(field, ivExpectedField, ivExpectedTable, ivExpectedSchema, 0);
    if (rc < 0) {
        return rc;
    }
    if (field.isNumeric) {
        constant = zyrpStripTrailing(ivEncodingValue);
        if (!zyrIsSQLNumber(constant)) {
            return ZYRMsg::exception(-2, 1, 4761, ivEncodingValue.c_str());
        }
    } else {
        constant = ivConnection->asSQLConstant(ivEncodingValue, field.dataType);
    }
    return rc;
}

short ZYRPEncodeNonvalidValues::buildSELECTclause(
    const std::vector<std::string>& quotedInputColumns, std::string& select) {
    const char* method = "buildSELECTclause";
    if (quotedInputColumns.empty()) {
        return finish(method, ZYRMsg::exception(-2, 1, 4776, source().c_str()));
    }
    std::string list;
    for (const std::string& q : quotedInputColumns) {
        // Every column gets the T1 prefix, because the expected-values table stands in the same
        // FROM and may have columns of the same name.
        list += (list.empty() ? "T1." : ", T1.") + q;
    }
    std::string constant;
    short rc = encodingConstant(constant);
    if (rc < 0) {
        return finish(method, rc);
    }
    const std::string input = "T1." + asSQLIdentifier(ivInputField);
    const std::string expected = "T2." + asSQLIdentifier(ivExpectedField);
    const std::string table = zyrpQualifiedName(ivExpectedSchema, ivExpectedTable);
    if (!ivConnection->supportsFullselectOnCreateView()) {
        // The outer join keeps each input row, and where nothing matches the T2 column is null, so
        // COALESCE supplies the constant. With expected values 1 and 2 and the constant 9, the
        // inputs 1, 3 and null give 1, 9 and 9.
        select = "SELECT " + list + ", COALESCE( " + expected + ", " + constant + " ) FROM " +
                 source() + " T1 LEFT OUTER JOIN " + table + " T2 ON " + input + " = " + expected;
    } else {
        // The first branch takes the matching rows and the second all others, so no row appears in
        // both. UNION ALL is needed because a plain UNION would merge equal input rows. A null
        // among the expected values would keep NOT IN from ever being true.
        select = "SELECT " + list + ", " + expected + " FROM " + source() + " T1, " + table +
                 " T2 WHERE " + input + " = " + expected + " UNION ALL SELECT " + list + ", " +
                 constant + " FROM " + source() + " T1 WHERE " + input + " IS NULL OR " + input +
                 " NOT IN ( SELECT " + expected + " FROM " + table + " T2 )";
    }
    return finish(method, rc);
}

short ZYRPEncodeNonvalidValues::execute() {
    const char* method = "execute";
    short rc = ZYRPParameterSettings::execute();
    if (rc < 0) {
        return finish(method, rc);
    }
    // A duplicate among the expected values would match an input row twice and so double it in the
    // target; hence the run stops with 4787.
    int unique = isColumnUnique(rc, ivExpectedField, ivExpectedTable, ivExpectedSchema, 0);
    if (rc < 0) {
        return finish(method, rc);
    }
    if (!unique) {
        return finish(method, ZYRMsg::exception(-2, 1, 4787, ivExpectedField.c_str(),
                                                ivExpectedSchema.c_str(), ivExpectedTable.c_str()));
    }
    // The encoding value is checked before the target exists.
    std::string select;
    // select only serves as a place for the constant here; buildSELECTclause() works it out again
    // and overwrites the text.
    rc = encodingConstant(select);
    if (rc < 0) {
        return finish(method, rc);
    }
    std::vector<std::string> newColumns = {ivNewField};
    // The list starts empty and is filled by the create step below. buildSELECTclause() refuses an
    // empty list with 4776, so it can only run after that step.
    std::vector<std::string> quoted;
    std::string statement;
    if (targetType() == 0) {
        // The new column is modelled on the expected field, found in the expected-values table
        // passed along with it.
        std::vector<std::string> templates = {ivExpectedField};
        statusCreate("Table");
        rc = ZYRPParameterSettings::createTargetTable(
            quoted, newColumns, templates, ivExpectedTable, ivExpectedSchema, ivNameDefaulted, 0);
        if (rc >= 0) {
            rc = buildSELECTclause(quoted, select);
        }
        statement = "INSERT INTO " + target() + " " + select;
    } else {
        rc = ZYRPParameterSettings::buildCREATEVIEW(newColumns, statement, quoted, ivNameDefaulted);
        if (rc >= 0) {
            rc = buildSELECTclause(quoted, select);
        }
        statement += select;
    }
    if (rc < 0) {
        return finish(method, rc);
    }
    rc = targetType() == 0 ? fillTable(statement, 1, true) : fillView(statement);
    return finish(method, rc);
}
