// Encode missing values: for each triplet a new column VALUE(field,
// constant). The constant of a numeric column stands bare in the SQL, so it
// must be a number; any other text is refused before anything is created.
#include "prep/ZYRPEncodeMissingValues.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/db/ZYRPSqlConnection.h"

// Adds, for each triplet read from the parameter stream, a column that replaces nulls of a field
// by a constant. The constructor loads the common settings and then the triplets; execute() builds
// the SELECT, creates the target table or view and fills it. The SELECT is built twice: first as a
// check while nothing exists yet, then for the statement that is run. The lists of fields and new
// columns run parallel to ivTriplets, and the code pairs them by index.
const char* ZYRPEncodeMissingValues::ClassName = "ZYRPEncodeMissingValues";
const char* ZYRPEncodeMissingValues::FunctionName = "EncodeMissingValues";

// A constructor cannot return a code, so the result comes back in rc, and the caller must look at
// it before calling execute(). load() continues on the stream where loadCommon() stopped, and is
// skipped when that call failed.
ZYRPEncodeMissingValues::ZYRPEncodeMissingValues(short& rc, std::istream& in) {
    rc = loadCommon(in, FunctionName);
    if (rc >= 0) {
        rc = load(in);
    }
    traceLine(ClassName, "Return code = " + std::to_string(rc));
}

ZYRPEncodeMissingValues::~ZYRPEncodeMissingValues() {
    traceLine((std::string("~") + ClassName).c_str(), "");
}

// Expects a line with the count, then three lines for each triplet: field, encoding value, new
// field. Errors in these lines return -1, whereas the later checks against the database return -2.
short ZYRPEncodeMissingValues::load(std::istream& in) {
    if (short r = checkFunctionName(FunctionName); r != 0) {
        return r;
    }
    std::string line;
    if (!std::getline(in, line) || !zyrpDigitsOnly(line)) {
        std::string t = "Failed to load encoding field triplet count.";
        // The text is quoted only if a line was really read; at the end of the stream there is no
        // value to show.
        if (in) {
            t += "\n  Parameter value, '" + line + "' is given instead of integer value.";
        }
        traceLine("load", t);
        return ZYRMsg::exception(-1, 1, 4753, "encoding field triplets count");
    }
    long count = 0;
    zyrpParseNumber(line, count);
    if (count < 1) {
        return ZYRMsg::exception(-1, 1, 4758, "encoding triplets count", "0");
    }
    for (long i = 0; i < count; ++i) {
        // A new struct in each round means that lines past the end of the stream stay empty, so a
        // short file is reported by the first value it lacks: one ending after a field name gives
        // 4761.
        EncodeStruct t;
        std::getline(in, t.field);
        std::getline(in, t.encodingValue);
        std::getline(in, t.newField);
        long number = 0;
        if (zyrpBlank(t.field)) {
            number = 4581;
        } else if (zyrpBlank(t.encodingValue)) {
            number = 4761;
        } else if (zyrpBlank(t.newField)) {
            number = 4692;
        } else if (in.fail()) {
            number = 2006;
        }
        if (number != 0) {
            short rc = ZYRMsg::exception(-1, 1, number);
            traceLine("load",
                      "Encoding value triplets count and actual no. of pairs do not match.");
            return rc;
        }
        ivTriplets.push_back(t);
    }
    return 0;
}

// Produces the whole query, FROM included: the input columns first, then one VALUE expression for
// each triplet. The order must match the target's columns, because the INSERT names none.
// newColumns is only tested for being empty; the names themselves belong to the table or view
// definition.
short ZYRPEncodeMissingValues::buildSELECTclause(const std::vector<std::string>& quotedInputColumns,
                                                 const std::vector<std::string>& newColumns,
                                                 const std::vector<std::string>& fields,
                                                 std::string& select) {
    const char* method = "buildSELECTclause";
    std::string list;
    for (const std::string& q : quotedInputColumns) {
        list += (list.empty() ? "" : ", ") + q;
    }
    if (list.empty()) {
        traceLine(method, "Source table contains no field.");
        return finish(method, ZYRMsg::exception(-2, 1, 4776, source().c_str()));
    }
    if (newColumns.empty()) {
        traceLine(method, "New field name list is null.");
        return finish(method, ZYRMsg::exception(-2, 1, 4692));
    }
    std::vector<ZYRPColumnInfo> columns;
    // The column definitions tell whether a field exists and whether its constant is written bare
    // or converted for its type.
    short rc = ivConnection->getColumnDefs(columns, ivInputName, ivInputSchema, 0);
    if (rc < 0) {
        return finish(method, rc);
    }
    select = "SELECT " + list;
    for (size_t i = 0; i < fields.size() && i < ivTriplets.size(); ++i) {
        const ZYRPColumnInfo* c = zyrpFindColumn(columns, fields[i]);
        if (c == nullptr) {
            return finish(method, ZYRMsg::exception(-2, 1, 4773, fields[i].c_str(),
                                                    ivInputSchema.c_str(), ivInputName.c_str()));
        }
        // For a numeric field "N", the value "0 " loses its trailing blank and gives VALUE("N",
        // 0), which is 0 where N is null and N elsewhere. A value such as "12abc" stops here with
        // 4761, and the message shows the text as it was given.
        const std::string& value = ivTriplets[i].encodingValue;
        std::string constant;
        if (c->isNumeric) {
            constant = zyrpStripTrailing(value);
            if (!zyrIsSQLNumber(constant)) {
                return finish(method, ZYRMsg::exception(-2, 1, 4761, value.c_str()));
            }
        } else {
            constant = ivConnection->asCompatibleValue(value, c->dataType);
        }
        select += ", VALUE(" + asSQLIdentifier(fields[i]) + ", " + constant + ") ";
    }
    select += " FROM " + source();
    return finish(method, rc);
}

short ZYRPEncodeMissingValues::execute() {
    const char* method = "execute";
    short rc = ZYRPParameterSettings::execute();
    if (rc < 0) {
        return finish(method, rc);
    }
    std::vector<std::string> newColumns;
    std::vector<std::string> fields;
    // Both lists are filled in triplet order, which buildSELECTclause() relies on when it pairs
    // fields[i] with ivTriplets[i].
    for (const EncodeStruct& t : ivTriplets) {
        newColumns.push_back(t.newField);
        fields.push_back(t.field);
    }
    // Built once before the target exists, so that a missing field or a
    // refused value creates nothing.
    std::vector<std::string> quoted;
    {
        std::vector<std::string> names;
        rc = ivConnection->getColumnNames(names, ivInputName, ivInputSchema, 0);
        if (rc < 0) {
            return finish(method, rc);
        }
        for (const std::string& n : names) {
            quoted.push_back(asSQLIdentifier(n));
        }
    }
    std::string select;
    rc = buildSELECTclause(quoted, newColumns, fields, select);
    if (rc < 0) {
        return finish(method, rc);
    }
    std::string statement;
    if (targetType() == 0) {
        statusCreate("Table");
        // quoted passes through this call, so the SELECT is built again afterwards from the
        // columns it then holds; the text of the first build is overwritten.
        rc = ZYRPParameterSettings::createTargetTable(quoted, newColumns, fields, "", "", 0, 0);
        if (rc >= 0) {
            rc = buildSELECTclause(quoted, newColumns, fields, select);
        }
        statement = "INSERT INTO " + target() + " " + select;
    } else {
        // The view text begins in statement and the SELECT is appended to it, unlike the table
        // branch, where creation and INSERT are separate steps.
        rc = ZYRPParameterSettings::buildCREATEVIEW(newColumns, statement, quoted, 0);
        if (rc >= 0) {
            rc = buildSELECTclause(quoted, newColumns, fields, select);
        }
        statement += select;
    }
    // Both branches assemble their text even after a failed step, so this test must stay ahead of
    // the fill.
    if (rc < 0) {
        return finish(method, rc);
    }
    rc = targetType() == 0 ? fillTable(statement, 1, true) : fillView(statement);
    return finish(method, rc);
}
