// Discard records with missing values: one INSERT with a full select (or a
// view) whose WHERE clause asks every listed column to be not null.
#include "prep/ZYRPDiscardRecordsWithMissingValues.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"

// Reads a counted list of column names and turns it into a filter on the input. The constructor
// runs loadCommon before load because both consume the same stream in order; execute then lets
// startLikeInput begin the statement, appends the select and passes the whole to fillLikeInput.
const char* ZYRPDiscardRecordsWithMissingValues::ClassName = "ZYRPDiscardRecordsWithMissingValues";
const char* ZYRPDiscardRecordsWithMissingValues::FunctionName = "DiscardRecordsWithMissingValues";

ZYRPDiscardRecordsWithMissingValues::ZYRPDiscardRecordsWithMissingValues(short& rc,
                                                                         std::istream& in) {
    rc = loadCommon(in, FunctionName);
    if (rc >= 0) {
        rc = load(in);
    }
    traceLine(ClassName, "Return code = " + std::to_string(rc));
}

ZYRPDiscardRecordsWithMissingValues::~ZYRPDiscardRecordsWithMissingValues() {
    traceLine((std::string("~") + ClassName).c_str(), "");
}

short ZYRPDiscardRecordsWithMissingValues::load(std::istream& in) {
    if (short r = checkFunctionName(FunctionName); r != 0) {
        return r;
    }
    traceStream(in);
    std::string line;
    long count = 0;
    // A line that is no number, or a count below 1, is refused here, so a successful load leaves
    // at least one column.
    if (!std::getline(in, line) || !zyrpParseNumber(line, count) || count < 1) {
        return finish("load", ZYRMsg::exception(-1, 1, 4551));
    }
    for (long i = 0; i < count; ++i) {
        if (!std::getline(in, line) || zyrpBlank(line)) {
            return finish("load", ZYRMsg::exception(-1, 1, 4552));
        }
        ivColumns.push_back(line);
    }
    return finish("load", 0);
}

short ZYRPDiscardRecordsWithMissingValues::execute() {
    const char* method = "execute";
    std::string statement;
    if (short rc = startLikeInput(statement); rc < 0) {
        return finish(method, rc);
    }
    // With no columns the statement would end in a bare WHERE, so this stops before the text is
    // built.
    if (ivColumns.empty()) {
        return finish(method, ZYRMsg::exception(-2, 1, 4551));
    }
    statement += " SELECT * FROM " + source() + " WHERE ";
    for (size_t i = 0; i < ivColumns.size(); ++i) {
        // Columns A and B give "A IS NOT NULL AND B IS NOT NULL", so a single null drops the
        // record.
        statement += (i == 0 ? "" : " AND ") + asSQLIdentifier(ivColumns[i]) + " IS NOT NULL";
    }
    return finish(method, fillLikeInput(statement));
}
