// ZYRPSetFunction: what the functions that are one statement in the
// database share: the construction steps, the status records around the
// creation and the fill of the target, the fill itself and the creation
// of a table from a column list under the frame's commit rule.
#ifndef ZYR_PREP_ZYRPSETFUNCTION_H
#define ZYR_PREP_ZYRPSETFUNCTION_H

#include "prep/ZYRPParameterSettings.h"

#include <functional>
#include <istream>
#include <string>
#include <vector>

class ZYRPSetFunction : public ZYRPParameterSettings {
protected:
    // The common load and, after it, the status record 4870/4873.
    short loadCommon(std::istream& in, const char* functionName);
    // The database server's name, empty without a connection.
    std::string server() const;
    // 4871/4875 with the kind ("Table" or "View"), the target and the server.
    void statusCreate(const char* kind) const;
    // Runs the INSERT of a table target after the status 4871/4876 (4878
    // when appending); with alter the indexes follow, and their failure
    // only lowers the result to the warning 1.
    short fillTable(const std::string& statement, int commit, bool alter);
    // Creates a view target after the status 4871/4875.
    short fillView(const std::string& statement);
    // 1 unless the connection must avoid commits.
    int commitFlag() const;
    // A table with these columns, based on the named table, under the
    // frame's rule: not logged initially where the database can, otherwise
    // a commit unless ZYR_PROCFUNCS_NO_COMMIT is set.
    short createTableFrom(const std::vector<ZYRPColumnInfo>& columns,
                          const std::string& basedOnSchema, const std::string& basedOnName,
                          ZYR_PARTITION_OPTION partitionOption);
    // Traces "Return code = rc" for method and gives rc back.
    short finish(const char* method, short rc) const;
    // Traces the stream state at the start of a function's own load.
    void traceStream(const std::istream& in) const;
    // Reads a count line of decimal digits into value. Otherwise traces head
    // and, where the stream still holds, lead and the line given instead of
    // expected, and gives 4753 for what.
    short loadCount(std::istream& in, long& value, std::string& line, const std::string& head,
                    const char* lead, const char* expected, const char* what) const;
    // The run of a function that is one SELECT over the input: the frame's
    // checks, the select that build gives, then a view with the target
    // column names over it, or a new table, partitioned as option says, that
    // it fills (with the frame's commit rule or a commit, and the indexes
    // with alter).
    short executeSelect(const std::function<short(std::string&)>& build,
                        const std::function<ZYR_PARTITION_OPTION()>& option, bool frameCommit,
                        bool alter);
    // The frame's checks and, for a table target, the status record and a
    // new table like the input; head is then the start of the statement
    // that fills the target.
    short startLikeInput(std::string& head);
    // Runs the statement into the table (with its indexes) or as the view.
    short fillLikeInput(const std::string& statement);
};

// Empty or white space only.
bool zyrpBlank(const std::string& s);
// At least one character, every one a decimal digit.
bool zyrpDigitsOnly(const std::string& s);
// A decimal line, blanks around the number allowed.
bool zyrpParseNumber(const std::string& line, long& value);
// The text without its trailing blanks.
std::string zyrpStripTrailing(const std::string& s);
// The names as quoted identifiers joined by ", ".
std::string zyrpJoinQuoted(const std::vector<std::string>& names);
// Gives the column the name to, in its definition text as well.
void zyrpRenameColumn(ZYRPColumnInfo& column, const std::string& to);
// The column of that exact name, or null.
const ZYRPColumnInfo* zyrpFindColumn(const std::vector<ZYRPColumnInfo>& columns,
                                     const std::string& name);

#endif
