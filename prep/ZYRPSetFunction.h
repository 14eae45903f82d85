// ZYRPSetFunction: what the functions that are one statement in the
// database share: the construction steps, the status records around the
// creation and the fill of the target, the fill itself and the creation
// of a table from a column list under the frame's commit rule.
#ifndef ZYR_PREP_ZYRPSETFUNCTION_H
#define ZYR_PREP_ZYRPSETFUNCTION_H

#include "prep/ZYRPParameterSettings.h"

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
