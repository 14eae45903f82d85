// The row path of the case conversion, for databases without UCASE and
// LCASE: a cursor over the input fetches each row straight into the INSERT's
// buffers, the program converts the source columns into the new ones, and
// the INSERT runs; a commit every statement-limit rows (only at the end when
// it replaces a table). A failure after such a commit drops a table that this
// run created; an appended table keeps the rows committed before it.
#include "embsql/zyrpmluc_package.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/db/ZYRPSqlConnection.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "prep/ZYRPConvertToLowercaseOrUppercase.h"
#include "prep/ZYRPEmbeddedSql.h"
#include "prep/ZYRPRowSupport.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Creates the target, then moves rows through three descriptors that share one set of buffers.
// targetDa supplies the column types, insertDa holds the buffers of a whole target row, and
// sourceDa points at the first of them, so a fetch fills the INSERT's parameters without a copy.
// changeCase then derives the new columns inside that same row. The descriptors must be set up in
// this order before the cursor opens. Every failure after the bind leaves through one clean-up at
// the end of orvanVantraExecute, which relies on the flags and counts kept along the way.
constexpr ZYR_Component component = 1;

// Sections of the package ZYRPMLUC.
enum { sectionTarget = 1, sectionSelect = 2, sectionInsert = 3 };

const ZYREmbPackage& package() {
    static const ZYREmbPackage p{ZYRPMLUC_CREATOR, ZYRPMLUC_PACKAGE, ZYRPMLUC_TOKEN};
    return p;
}

// Text of white space only gives an empty string. For " AB " b is 1 and the last position is 2, so
// 2 - 1 + 1 = 2 characters are kept.
std::string stripped(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n\f\v");
    if (b == std::string::npos) {
        return std::string();
    }
    return s.substr(b, s.find_last_not_of(" \t\r\n\f\v") - b + 1);
}

char converted(char c, int upper) {
    // toupper and tolower are undefined for negative values other than EOF, which a plain char
    // above 127 can be; hence the unsigned step. Conversion goes byte by byte in the current C
    // locale.
    unsigned char u = static_cast<unsigned char>(c);
    return static_cast<char>(upper != 0 ? std::toupper(u) : std::tolower(u));
}

} // namespace

// Gives the zero-based position of the column, or -1 if there is none. Outer white space is
// ignored on both sides, but upper and lower case differ.
long colNbr(const sqlda* area, const std::string& name) {
    const std::string wanted = stripped(name);
    for (int i = 0; i < area->sqld; ++i) {
        const sqlname& n = area->sqlvar[i].sqlname;
        // The name is taken by its length and not up to a terminator; the clamp keeps a length
        // outside the array from reading past it.
        size_t len = static_cast<size_t>(std::clamp<int>(n.length, 0, sizeof n.data));
        if (stripped(std::string(n.data, len)) == wanted) {
            return i;
        }
    }
    return -1;
}

// Converts one value from a source column's buffer into a new column's buffer, never writing more
// characters than the new column's sqllen.
void changeCase(const sqlvar* from, sqlvar* to, int upper) {
    // An odd sqltype marks a nullable column. If both sides are nullable, the indicator is copied,
    // and for a null the data is left untouched, as it has no meaning.
    if ((from->sqltype & 1) && (to->sqltype & 1) && from->sqlind != nullptr &&
        to->sqlind != nullptr) {
        *to->sqlind = *from->sqlind;
        if (*from->sqlind < 0) {
            return;
        }
    }
    // Dropping the lowest bit lets a nullable column and its not-null form meet in the same case.
    switch (from->sqltype & ~1) {
    case ZYREMB_CHAR:
    case ZYREMB_DATE:
    case ZYREMB_TIME:
    case ZYREMB_TIMESTAMP: {
        size_t n = static_cast<size_t>(std::max(0, std::min(from->sqllen, to->sqllen)));
        for (size_t i = 0; i < n; ++i) {
            to->sqldata[i] = converted(from->sqldata[i], upper);
        }
        break;
    }
    case ZYREMB_VARCHAR:
    case ZYREMB_LONGVARCHAR: {
        // The first two bytes hold the length and the text starts at byte 2. memcpy is used
        // because the buffer need not be aligned for an int16_t.
        int16_t length = 0;
        std::memcpy(&length, from->sqldata, sizeof length);
        // A length of 12 for a column of 10 gives n = 10: bytes 2 to 11 are converted, and 10 is
        // stored as the new length.
        int16_t n =
            static_cast<int16_t>(std::max<int32_t>(0, std::min<int32_t>(length, to->sqllen)));
        for (int16_t i = 0; i < n; ++i) {
            to->sqldata[2 + i] = converted(from->sqldata[2 + i], upper);
        }
        std::memcpy(to->sqldata, &n, sizeof n);
        break;
    }
    default:
        // Not a character value: the new column, typed like its source,
        // takes the value as it is.
        std::memcpy(to->sqldata, from->sqldata,
                    static_cast<size_t>(std::max(0, std::min(from->sqllen, to->sqllen))) + 2);
        break;
    }
}

short ZYRPConvertToLowercaseOrUppercase::autoBind() {
    return zyrpAutoBind(package(), ClassName, "zyrpmluc");
}

// Lets the database describe the new table's columns; the SELECT is only prepared and described,
// never opened, so no row is read. The area must have been allocated for the expected columns,
// since a count of 0 or one above sqln gives -2.
short ZYRPConvertToLowercaseOrUppercase::fillTargetSqlda(sqlda* area) {
    const std::string text = "SELECT * FROM " + target();
    zyrEmbPrepare(package(), sectionTarget, text.c_str());
    short rc = checkSqlError(zyrEmbSqlca(), 0);
    if (rc >= 0) {
        zyrEmbDescribe(package(), sectionTarget, area);
        rc = checkSqlError(zyrEmbSqlca(), 0);
    }
    if (area->sqld >= 1 && area->sqld <= area->sqln) {
        return rc;
    }
    traceLine("fillTargetSqlda", "Could not get target table column defs.");
    return -2;
}

// Runs the whole conversion and returns a negative code on failure. Success returns from inside
// the block below; a break from it leads to the clean-up after it.
short ZYRPConvertToLowercaseOrUppercase::orvanVantraExecute() {
    const char* method = "orvanVantraExecute";
    const ZYREmbPackage& pkg = package();
    const sqlca& area = zyrEmbSqlca();
    std::string server;
    ivConnection->getServer(server);
    short rc = autoBind();
    if (rc < 0) {
        return rc;
    }
    rc = 0;
    bool committed = false;
    bool createdByRun = true;
    bool cursorOpen = false;
    int64_t rows = 0;
    int64_t committedRows = 0;
    ZYRPDescriptor targetDa;
    ZYRPDescriptor sourceDa;
    ZYRPDescriptor insertDa;
    std::string drop;
    auto strict = [&]() { return checkSqlError(area, 1); };
    auto lenient = [&]() { return checkSqlError(area, 0); };

    do {
        // Asked before createTargetTable makes the table, because the answer decides later whether
        // a failed run may drop it.
        createdByRun = zyrpRunCreatesTarget(rc, *ivConnection, ivTarget, ivOutputOption);
        if (rc < 0) {
            break;
        }
        ZYRMiningParameters::writeStatus(4871, 1, -1.0, 0, 0.0, 4875, "Table", target().c_str(),
                                         server.c_str());
        std::vector<std::string> quoted;
        std::vector<std::string> newColumns = ivNewColumns;
        if ((rc = createTargetTable(quoted, newColumns, ivSourceColumns, "", "", 0, 0)) != 0) {
            break;
        }
        // k counts the input's columns and m all columns of the target. With input A, B, C and a
        // conversion of B, k is 3, m is 4, and the new column has index 3.
        const int k = static_cast<int>(quoted.size());
        const int m = static_cast<int>(ivTargetColumnNames.size());
        if ((rc = targetDa.allocate(m)) != 0 || (rc = fillTargetSqlda(targetDa.get())) != 0) {
            break;
        }
        drop = "DROP TABLE " + target();
        const std::string select = "SELECT * FROM " + source() + " FOR FETCH ONLY";
        const std::string insert = rowInsertText(target(), static_cast<size_t>(m));
        if ((rc = zyrpCheckStatementLength(drop, "SQL DROP statement")) != 0 ||
            (rc = zyrpCheckStatementLength(select, "SQL SELECT statement")) != 0 ||
            (rc = zyrpCheckStatementLength(insert, "SQL INSERT statement")) != 0) {
            break;
        }

        traceLine(method, "EXEC SQL PREPARE call for the SELECT statement.");
        if ((rc = sourceDa.allocate(k)) != 0) {
            break;
        }
        zyrEmbPrepare(pkg, sectionSelect, select.c_str());
        if ((rc = lenient()) < 0) {
            break;
        }
        zyrEmbDescribe(pkg, sectionSelect, sourceDa.get());
        if ((rc = lenient()) < 0) {
            break;
        }
        // Entry j is the position, within a fetched row, of the column that the j-th new column is
        // made from.
        std::vector<long> sourcePositions;
        for (const std::string& c : ivSourceColumns) {
            long at = colNbr(sourceDa.get(), c);
            if (at < 0) {
                // The frame refuses such a name first; this guards a
                // describe that spells the column otherwise.
                rc = ZYRMsg::exception(-3, component, 4773, c.c_str(), ivInputSchema.c_str(),
                                       ivInputName.c_str());
                break;
            }
            sourcePositions.push_back(at);
        }
        // The break above leaves only the search loop, so the error has to be tested again here.
        if (rc < 0) {
            break;
        }

        traceLine(method, "EXEC SQL PREPARE call for the Insert sql statement.");
        if ((rc = insertDa.allocate(m)) != 0) {
            break;
        }
        zyrEmbPrepare(pkg, sectionInsert, insert.c_str());
        if ((rc = strict()) < 0) {
            break;
        }
        // The parameters take the types and lengths of the target's columns, so each value is
        // already in the form the table expects.
        for (int i = 0; i < m; ++i) {
            insertDa->sqlvar[i] = targetDa->sqlvar[i];
        }
        insertDa->sqld = static_cast<int16_t>(m);
        insertDa.owns(ZYRPDescriptor::Buffers::HostVars);
        if ((rc = getHostVars(insertDa.get())) != 0) {
            break;
        }
        // A fetched row is the INSERT's first k parameters.
        for (int i = 0; i < k && i < sourceDa->sqld; ++i) {
            // sourceDa only borrows these pointers; the buffers remain insertDa's, which must live
            // as long as rows are fetched.
            sqlvar& s = sourceDa->sqlvar[i];
            const sqlvar& t = insertDa->sqlvar[i];
            s.sqltype = t.sqltype;
            s.sqllen = t.sqllen;
            s.sqldata = t.sqldata;
            s.sqlind = t.sqlind;
            // This overwrites the described names, so colNbr has to have searched sourceDa before.
            s.sqlname = t.sqlname;
        }

        zyrEmbOpen(pkg, sectionSelect);
        if ((rc = lenient()) < 0) {
            break;
        }
        cursorOpen = true;
        traceLine(method, "EXEC SQL FETCH and EXECUTE calls being made.");
        // The loop fetches at its end, so the first row has to be fetched ahead of it.
        zyrEmbFetch(pkg, sectionSelect, sourceDa.get());
        if ((rc = strict()) < 0) {
            break;
        }
        bool failed = false;
        for (;;) {
            for (size_t j = 0; j < ivSourceColumns.size(); ++j) {
                // In the example with k = 3, B is at position 1, so parameter 1 is converted into
                // parameter 3.
                changeCase(&insertDa->sqlvar[sourcePositions[j]],
                           &insertDa->sqlvar[k + static_cast<int>(j)], ivUpperCase[j] != 0 ? 1 : 0);
            }
            zyrEmbExecute(pkg, sectionInsert, insertDa.get());
            if ((rc = lenient()) < 0) {
                failed = true;
                break;
            }
            ++rows;
            // A replaced table stays until all its successor's rows are in.
            if (ivStatementLimit > 0 && !ivReplacesTable && rows % ivStatementLimit == 0) {
                // With a limit of 100 this happens after rows 100, 200 and so on; with a limit of
                // 0 it never does.
                ZYRMiningParameters::writeStatus(
                    4871, 1, -1.0, 0, 0.0, ivOutputOption == 2 ? 4879 : 4877,
                    std::to_string(rows).c_str(), "Table", target().c_str(), server.c_str());
                zyrEmbCommit(pkg);
                // Set before the result is checked, so a failing commit is cleaned up as if rows
                // might already be in.
                committed = true;
                if ((rc = lenient()) < 0) {
                    failed = true;
                    break;
                }
                // Counts only rows whose commit succeeded: with a limit of 100, a failure on row
                // 250 leaves 200 here for the clean-up.
                committedRows = rows;
                // A prepared statement need not outlive a commit, so the INSERT is prepared again
                // before its next execution. The cursor isn't reopened; fetching goes on from
                // where it stood.
                zyrEmbPrepare(pkg, sectionInsert, insert.c_str());
                if ((rc = strict()) < 0) {
                    failed = true;
                    break;
                }
            }
            if (zyrEmbFetch(pkg, sectionSelect, sourceDa.get()) == ZYREMB_NOT_FOUND) {
                break;
            }
            if ((rc = strict()) < 0) {
                failed = true;
                break;
            }
        }
        if (failed) {
            break;
        }
        zyrEmbCommit(pkg);
        committedRows = rows;
        // The rows are committed before the table is altered, so if this step fails, the clean-up
        // must treat the table as committed.
        short arc = alterTable();
        committed = true;
        if (arc < 0) {
            rc = arc;
            break;
        }
        zyrEmbCommit(pkg);
        rc = lenient();
        zyrEmbClose(pkg, sectionSelect);
        return rc;
    } while (false);

    traceLine(method, "Return code = " + std::to_string(rc));
    if (cursorOpen) {
        zyrEmbClose(pkg, sectionSelect);
    }
    // drop is still empty if the failure came before its text was built, which is ahead of this
    // method's first commit.
    zyrpEndFailedRowPath(pkg, committed, createdByRun, drop, committedRows,
                         [&](const std::string& text) { traceLine(method, text); });
    return rc;
}
