// The shared steps of the set-oriented functions: construction, status
// records, the fill of a table or view and the table creation.
#include "prep/ZYRPSetFunction.h"

#include "prep/ZYRPRowSupport.h"
#include "prep/ZYRPSetStructs.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/db/ZYRPSqlConnection.h"
#include "kernel/params/ZYRMiningParameters.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

// Runs a data-preparation function as SQL in the database, with a table or a view as target, and
// holds the text helpers for its parameter lines. executeSelect handles a select that a callback
// builds; startLikeInput and fillLikeInput split the same work, so that the caller can complete
// the statement in between. Both ways choose by targetType: nonzero creates a view, zero creates
// the table first and then inserts into it. Negative results stop a run, while zero and warnings
// let it go on.
bool zyrpBlank(const std::string& s) {
    return s.find_first_not_of(" \t\r") == std::string::npos;
}

bool zyrpDigitsOnly(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A minus sign is accepted, a plus sign is not, and a number too large for long fails. Tabs and
// carriage returns are not blanks here: " 12 " gives 12, but "12" followed by a carriage return
// gives false.
bool zyrpParseNumber(const std::string& line, long& value) {
    size_t b = line.find_first_not_of(' ');
    if (b == std::string::npos) {
        return false;
    }
    size_t e = line.find_last_not_of(' ');
    const char* first = line.data() + b;
    const char* last = line.data() + e + 1;
    auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last;
}

std::string zyrpStripTrailing(const std::string& s) {
    size_t e = s.find_last_not_of(' ');
    return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

std::string zyrpJoinQuoted(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        out += (out.empty() ? "" : ", ") + asSQLIdentifier(n);
    }
    return out;
}

void zyrpRenameColumn(ZYRPColumnInfo& column, const std::string& to) {
    const std::string from = asSQLIdentifier(column.name);
    // Only the first occurrence is replaced, and from has to be taken before column.name is
    // overwritten. A definition without the quoted name stays as it is, while the name still
    // changes.
    size_t at = column.definition.find(from);
    if (at != std::string::npos) {
        column.definition.replace(at, from.size(), asSQLIdentifier(to));
    }
    column.name = to;
}

// The comparison is exact, case included. The pointer leads into columns and may dangle once that
// vector is changed.
const ZYRPColumnInfo* zyrpFindColumn(const std::vector<ZYRPColumnInfo>& columns,
                                     const std::string& name) {
    auto found = std::find_if(columns.begin(), columns.end(),
                              [&](const ZYRPColumnInfo& c) { return c.name == name; });
    return found == columns.end() ? nullptr : &*found;
}

short ZYRPSetFunction::loadCommon(std::istream& in, const char* functionName) {
    short rc = ZYRPParameterSettings::load(in, functionName);
    if (rc >= 0) {
        ZYRMiningParameters::writeStatus(4870, 1, -1.0, 0, -1.0, 4873);
    }
    return rc;
}

std::string ZYRPSetFunction::server() const {
    std::string s;
    if (ivConnection && ivConnection->getManager() != nullptr) {
        ivConnection->getServer(s);
    }
    return s;
}

void ZYRPSetFunction::statusCreate(const char* kind) const {
    ZYRMiningParameters::writeStatus(4871, 1, -1.0, 0, -1.0, 4875, kind, target().c_str(),
                                     server().c_str());
}

short ZYRPSetFunction::fillTable(const std::string& statement, int commit, bool alter) {
    ZYRMiningParameters::writeStatus(4871, 1, -1.0, 0, -1.0, ivOutputOption == 2 ? 4878 : 4876,
                                     "Table", target().c_str(), server().c_str());
    short rc = ivConnection->executeSql(statement, commit);
    // The indexes follow only a successful INSERT. The rows are in the table by then, so a failed
    // alterTable becomes the warning 1 and does not undo the fill.
    if (rc >= 0 && alter && alterTable() < 0) {
        rc = 1;
    }
    return rc;
}

short ZYRPSetFunction::fillView(const std::string& statement) {
    statusCreate("View");
    return createView(statement);
}

int ZYRPSetFunction::commitFlag() const {
    return ivConnection->avoidCommits() ? 0 : 1;
}

short ZYRPSetFunction::createTableFrom(const std::vector<ZYRPColumnInfo>& columns,
                                       const std::string& basedOnSchema,
                                       const std::string& basedOnName,
                                       ZYR_PARTITION_OPTION partitionOption) {
    return zyrpCreateRowTarget(*ivConnection, ivTarget, columns, basedOnSchema, basedOnName,
                               ivOutputOption, ivRemark, ivReplacesTable, partitionOption);
}

short ZYRPSetFunction::finish(const char* method, short rc) const {
    traceLine(method, "Return code = " + std::to_string(rc));
    return rc;
}

void ZYRPSetFunction::traceStream(const std::istream& in) const {
    traceLine("load", std::string("Input parameters:\n  Input stream is ") +
                          (in.good() ? "valid." : "NOT valid."));
}

short ZYRPSetFunction::loadCount(std::istream& in, long& value, std::string& line,
                                 const std::string& head, const char* lead, const char* expected,
                                 const char* what) const {
    if (!std::getline(in, line) || !zyrpDigitsOnly(line)) {
        std::string t = head;
        if (in) {
            t += std::string(lead) + "Parameter value, '" + line + "' is given instead of " +
                 expected + ".";
        }
        traceLine("load", t);
        return ZYRMsg::exception(-1, 1, 4753, what);
    }
    // An overflow leaves value unwritten, so the zero set here is what a digit string too long for
    // a long yields.
    value = 0;
    zyrpParseNumber(line, value);
    return 0;
}

short ZYRPSetFunction::executeSelect(const std::function<short(std::string&)>& build,
                                     const std::function<ZYR_PARTITION_OPTION()>& option,
                                     bool frameCommit, bool alter) {
    const char* method = "execute";
    short rc = ZYRPParameterSettings::execute();
    std::string select;
    if (rc >= 0) {
        // The select is built ahead of both branches, so column names that build sets are in place
        // for the view's list and for createTargetTable.
        rc = build(select);
    }
    if (rc < 0) {
        return finish(method, rc);
    }
    if (targetType() != 0) {
        // The names pair with the select's columns by position, and the list needs at least one
        // name.
        std::string statement = "CREATE VIEW " + target() + " (" +
                                zyrpJoinQuoted(ivTargetColumnNames) + ") AS " + select;
        return finish(method, fillView(statement));
    }
    const ZYR_PARTITION_OPTION partitionOption = option();
    statusCreate("Table");
    rc = ZYRPParameterSettings::createTargetTable(select, partitionOption);
    if (rc < 0) {
        return finish(method, rc);
    }
    // Without frameCommit the INSERT asks for a commit in any case; with it, a connection that
    // avoids commits leaves the unit of work open.
    rc = fillTable("INSERT INTO " + target() + " " + select, frameCommit ? commitFlag() : 1, alter);
    return finish(method, rc);
}

// Call this before fillLikeInput, which chooses by the same targetType. head ends without a blank,
// so the text the caller appends must begin with one; on a negative result head is left untouched.
short ZYRPSetFunction::startLikeInput(std::string& head) {
    short rc = ZYRPParameterSettings::execute();
    if (rc < 0) {
        return rc;
    }
    if (targetType() != 0) {
        head = "CREATE VIEW " + target() + " AS";
        return rc;
    }
    statusCreate("Table");
    rc = ZYRPParameterSettings::createTargetTable(ZYR_PARTITIONING_KEY);
    if (rc < 0) {
        return rc;
    }
    head = "INSERT INTO " + target();
    return rc;
}

short ZYRPSetFunction::fillLikeInput(const std::string& statement) {
    return targetType() == 0 ? fillTable(statement, 1, true) : fillView(statement);
}

short zyrpReadPairLines(std::istream& in, long blankExpression, std::string& expression,
                        std::string& name) {
    // A getline on an ended stream leaves its string alone, so old text has to go first. A missing
    // line then counts as blank and gives that line's message before the stream itself is tested.
    expression.clear();
    name.clear();
    std::getline(in, expression);
    std::getline(in, name);
    if (zyrpBlank(expression)) {
        return ZYRMsg::exception(-1, 1, blankExpression);
    }
    if (zyrpBlank(name)) {
        return ZYRMsg::exception(-1, 1, 4692);
    }
    if (in.fail()) {
        return ZYRMsg::exception(-1, 1, 2006);
    }
    return 0;
}
