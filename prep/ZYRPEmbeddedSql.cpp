// Embedded-SQL services of the executor on the runtime of platform/vantra/embsql.
#include "prep/ZYRPEmbeddedSql.h"

#include "embsql/zyrpssql_package.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/db/ZYRPSqlConnection.h"
#include "kernel/db/ZYRPSqlReturn.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Runs the executor's embedded SQL: it binds packages, turns the SQLCA into messages and return
// codes, manages SQLDA memory, and answers row count and uniqueness queries. Each runtime call is
// followed by report or checkSqlError, since the next call overwrites the SQLCA. The two queries
// prepare, open, fetch and close in their own sections of ZYRPSSQL, and roll back when one of
// these steps fails. For other statements a descriptor goes through allocateSqlda, a DESCRIBE,
// allocateHostVars, and then the two release functions in reverse order.
constexpr ZYR_Component component = 1;
constexpr const char* traceClass = "ZYRPEmbeddedSql";

// Sections of the package ZYRPSSQL.
enum { sectionRowCount = 2, sectionUnique = 3 };

void traceText(const char* method, const std::string& text) {
    ZYRMsg::trace(component, 1, 4891, traceClass, method, text.c_str());
}

// The message rule with a chosen severity for warnings.
short report(const sqlca& area, short warningSeverity) {
    // An error gives -2. A warning gives a message in any case, but the result is -2 just when the
    // chosen severity is negative, otherwise 0. SQLCODE 100 for no row is such a warning.
    if (area.sqlcode == 0) {
        return 0;
    }
    if (area.sqlcode < 0) {
        ZYRMsg::exception(-2, component, 4790, area.sqlerrmc);
        return -2;
    }
    ZYRMsg::exception(warningSeverity, component, 4791, area.sqlerrmc);
    return warningSeverity < 0 ? -2 : 0;
}

bool tooLong(const std::string& statement) {
    if (statement.size() <= zyrpMaxStatementLength) {
        return false;
    }
    ZYRMsg::exception(-2, component, 2302, "SQL Statement",
                      std::to_string(statement.size()).c_str());
    return true;
}

// A descriptor of n BIGINT entries over the given host variables: the counts
// are fetched in 64 bits.
struct CountDescriptor {
    // The entries point straight at the caller's values, which must outlive the descriptor. The
    // type is the one without an indicator, as a COUNT is not null. If memory runs out area stays
    // null, and the caller has to test it.
    explicit CountDescriptor(int n, int64_t* values) {
        area = static_cast<sqlda*>(std::calloc(1, static_cast<size_t>(zyrSqldaSize(n))));
        if (area != nullptr) {
            std::memcpy(area->sqldaid, "SQLDA   ", 8);
            area->sqldabc = zyrSqldaSize(n);
            area->sqln = static_cast<int16_t>(n);
            area->sqld = static_cast<int16_t>(n);
            for (int i = 0; i < n; ++i) {
                area->sqlvar[i].sqltype = ZYREMB_BIGINT;
                area->sqlvar[i].sqllen = 8;
                area->sqlvar[i].sqldata = reinterpret_cast<char*>(&values[i]);
            }
        }
    }
    ~CountDescriptor() { std::free(area); }
    // The destructor frees area, so a copy would free it twice.
    CountDescriptor(const CountDescriptor&) = delete;
    CountDescriptor& operator=(const CountDescriptor&) = delete;
    sqlda* area = nullptr;
};

// The rollback covers all uncommitted work on the connection, not just the failed query. Its own
// failure gives a message and does not reach the caller.
void rollbackThroughPackage() {
    zyrEmbRollback(zyrpssqlPackage());
    report(zyrEmbSqlca(), -2);
}

} // namespace

const ZYREmbPackage& zyrpssqlPackage() {
    static const ZYREmbPackage p{ZYRPSSQL_CREATOR, ZYRPSSQL_PACKAGE, ZYRPSSQL_TOKEN};
    return p;
}

// The runtime gets the CLI handles of this connection, so embedded statements and CLI calls share
// one connection and its transaction.
void zyrpUseEmbeddedConnection(const ZYRPSqlConnection& connection) {
    zyrEmbSetConnection(static_cast<SQLHENV>(zyrpCliHandle(connection.getHENV())),
                        static_cast<SQLHDBC>(zyrpCliHandle(connection.getHDBC())));
}

short bind_zyrpssql_file() {
    traceText("bind_zyrpssql_file",
              "Testing package ZYRPSSQL (zyrpssql) for SQLCODE -805 and -818");
    // The probe is a real COMMIT: it makes pending work on the connection permanent, so this
    // belongs before any work that may have to be rolled back.
    zyrEmbExecuteImmediate(zyrpssqlPackage(), "COMMIT");
    const sqlca& area = zyrEmbSqlca();
    // These two codes mean that the package is absent or does not match the program, which a new
    // bind can cure. Other errors are reported as they are.
    if (area.sqlcode == ZYREMB_PACKAGE_NOT_FOUND || area.sqlcode == ZYREMB_TOKEN_CONFLICT) {
        return bindPackage("zyrpssql", nullptr);
    }
    return report(area, 1);
}

// Without ZYR_BIN_DIR the bind fails, but an empty value means the current directory: "zyrpssql"
// then gives ./zyrpssql.bnd. A null message directory leaves the message file name empty.
short bindPackage(const char* bindFileName, const char* messageDirectory) {
    const char* dir = std::getenv("ZYR_BIN_DIR");
    if (dir == nullptr) {
        ZYRMsg::exception(-2, component, 4790,
                          "The environment variable ZYR_BIN_DIR is not set; the bind file "
                          "cannot be found.");
        return -2;
    }
    std::string bindFile =
        (*dir == '\0' ? std::string(".") : std::string(dir)) + "/" + bindFileName + ".bnd";
    std::string messageFile;
    if (messageDirectory != nullptr) {
        messageFile = std::string(messageDirectory) + "/" + bindFileName + ".log";
    }
    traceText("bindPackage", "Input parameters:\n  File to be bound  = " + bindFile +
                                 "\n  Bind message file = " + messageFile);
    zyrEmbBind(bindFile.c_str(), messageFile.c_str(), " PUBLIC");
    return report(zyrEmbSqlca(), 1);
}

// With warningIsError 0 a warning is reported and gives 0; with any other value it gives -2, which
// also turns the end of a cursor into an error.
short checkSqlError(const sqlca& area, int warningIsError) {
    return report(area, warningIsError == 0 ? 1 : -2);
}

// A negative count is handled like a failed allocation, and *where is left untouched in both
// cases. sqln holds the capacity, while sqld stays 0 until a DESCRIBE fills it.
short allocateSqlda(sqlda** where, int entries) {
    sqlda* area =
        entries < 0
            ? nullptr
            : static_cast<sqlda*>(std::calloc(1, static_cast<size_t>(zyrSqldaSize(entries))));
    if (area == nullptr) {
        ZYRMsg::exception(-3, component, 1003);
        return -3;
    }
    std::memcpy(area->sqldaid, "SQLDA   ", 8);
    area->sqldabc = zyrSqldaSize(entries);
    area->sqln = static_cast<int16_t>(entries);
    area->sqld = 0;
    *where = area;
    return 0;
}

// This frees the descriptor alone, so its host variables must be released before, while their
// pointers can still be reached.
short deallocateSqlda(sqlda* area) {
    std::free(area);
    return 0;
}

short allocateHostVars(sqlda* area) {
    short result = 0;
    for (int i = 0; i < area->sqld; ++i) {
        sqlvar& v = area->sqlvar[i];
        // The lowest bit of sqltype says whether the column can be null; the rest is the type.
        int16_t base = static_cast<int16_t>(v.sqltype & ~1);
        bool nullable = (v.sqltype & 1) != 0;
        size_t size = 0;
        switch (base) {
        case ZYREMB_BLOB:
        case ZYREMB_CLOB:
        case ZYREMB_DBCLOB:
            // The length of a large object is in the secondary entry, sqld places further on: with
            // three columns, column 2 finds it in entry 5. The test keeps the read within the
            // capacity sqln.
            size = area->sqld + i < area->sqln
                       ? static_cast<size_t>(area->sqlvar[area->sqld + i].sqllen)
                       : 0;
            break;
        case ZYREMB_DATE:
        case ZYREMB_TIME:
        case ZYREMB_TIMESTAMP:
        case ZYREMB_VARCHAR:
        case ZYREMB_LONGVARCHAR:
            // Dates, times and variable strings are fetched as null-terminated text: a VARCHAR of
            // 20 gets 21 bytes. The new type has the null bit set, so an indicator is made even
            // for a column that cannot be null.
            v.sqllen += 1;
            v.sqltype = ZYREMB_NTS + 1;
            nullable = true;
            size = static_cast<size_t>(v.sqllen);
            break;
        case ZYREMB_DECIMAL:
            // The high byte of sqllen is the precision, and packed digits take half a byte each
            // plus half a byte for the sign: 15 digits need (15 + 2) / 2 = 8 bytes.
            size = static_cast<size_t>((((v.sqllen >> 8) & 0xFF) + 2) / 2);
            break;
        default:
            size = static_cast<size_t>(v.sqllen);
            break;
        }
        v.sqldata = static_cast<char*>(std::calloc(1, size == 0 ? 1 : size));
        // The loop goes on after a failure, so every entry ends up with its own or a null pointer
        // and deallocateHostVars can be run on the result.
        if (v.sqldata == nullptr) {
            ZYRMsg::exception(-3, component, 1003);
            result = -3;
        }
        v.sqlind = nullptr;
        if (nullable) {
            v.sqlind = static_cast<int16_t*>(std::calloc(1, sizeof(int16_t)));
            if (v.sqlind == nullptr) {
                ZYRMsg::exception(-3, component, 1003);
                result = -3;
            }
        }
    }
    return result;
}

// The null bit decides whether an indicator is freed, so sqltype and sqld must not change after
// allocateHostVars. Entries copied to another descriptor share these pointers and must be released
// through one of the two alone.
short deallocateHostVars(sqlda* area) {
    for (int i = 0; i < area->sqld; ++i) {
        sqlvar& v = area->sqlvar[i];
        std::free(v.sqldata);
        v.sqldata = nullptr;
        if (v.sqltype & 1) {
            std::free(v.sqlind);
        }
        v.sqlind = nullptr;
    }
    return 0;
}

// The first row counts the values and the distinct values, the second counts the nulls beside a 0.
// With three nulls and no values the rows are (0, 0) and (3, 0), in that order. UNION drops
// duplicates, so an empty table yields the single row (0, 0).
std::string isColumnUniqueStatement(const std::string& column, const std::string& table,
                                    const std::string& schema) {
    std::string qualified =
        (schema.empty() ? std::string() : asSQLIdentifier(schema) + ".") + asSQLIdentifier(table);
    std::string c = asSQLIdentifier(column);
    // The second key orders the two rows when both count no value.
    return "SELECT COUNT(*), COUNT(DISTINCT " + c + ") FROM " + qualified + " WHERE " + c +
           " IS NOT NULL UNION SELECT COUNT(*), 0 FROM " + qualified + " WHERE " + c +
           " IS NULL ORDER BY 2 DESC, 1 ASC FOR FETCH ONLY";
}

// Table and column names go in as given, so the caller must have quoted them. A null or empty
// column list counts all rows; two columns give WHERE and one AND.
std::string countRowsStatement(const std::string& table, const std::vector<std::string>* columns) {
    std::string s = "SELECT COUNT(*) FROM " + table;
    if (columns != nullptr) {
        for (size_t i = 0; i < columns->size(); ++i) {
            s += (i == 0 ? " WHERE " : " AND ") + (*columns)[i] + " IS NOT NULL";
        }
    }
    return s + " FOR FETCH ONLY";
}

// The result 0 means either not unique or failed, so the caller has to look at rc to tell them
// apart.
int isColumnUnique(short& rc, const std::string& column, const std::string& table,
                   const std::string& schema, int nullsAllowed) {
    const ZYREmbPackage& pkg = zyrpssqlPackage();
    std::string statement = isColumnUniqueStatement(column, table, schema);
    rc = 0;
    if (tooLong(statement)) {
        rc = -2;
        return 0;
    }
    int unique = 0;
    bool failed = false;
    int64_t values[2] = {0, 0};
    CountDescriptor row(2, values);
    if (row.area == nullptr) {
        ZYRMsg::exception(-3, component, 1003);
        rc = -3;
        return 0;
    }
    zyrEmbPrepare(pkg, sectionUnique, statement.c_str());
    if (report(zyrEmbSqlca(), -2) < 0) {
        failed = true;
    } else {
        zyrEmbOpen(pkg, sectionUnique);
        if (report(zyrEmbSqlca(), 1) < 0) {
            failed = true;
        } else {
            zyrEmbFetch(pkg, sectionUnique, row.area);
            if (report(zyrEmbSqlca(), -2) < 0) {
                // Equal counts mean that no value occurs twice. With unequal counts the answer is
                // already 0 and the second row is not needed.
                failed = true;
            } else if (values[0] == values[1]) {
                int32_t code = zyrEmbFetch(pkg, sectionUnique, row.area);
                if (code == ZYREMB_NOT_FOUND) {
                    // Only an empty table gives one row: unique, with the warning.
                    unique = 1;
                    report(zyrEmbSqlca(), 1);
                } else if (report(zyrEmbSqlca(), -2) < 0) {
                    failed = true;
                } else {
                    // The second fetch has overwritten values, so values[0] is now the number of
                    // nulls: one is accepted if nulls are allowed, none otherwise.
                    unique = nullsAllowed ? (values[0] <= 1) : (values[0] == 0);
                }
            }
            // The cursor is closed after a failed fetch too, and before the rollback.
            zyrEmbClose(pkg, sectionUnique);
            if (report(zyrEmbSqlca(), 1) < 0) {
                failed = true;
            }
        }
    }
    if (failed) {
        rc = -2;
        unique = 0;
        rollbackThroughPackage();
    }
    traceText("isColumnUnique", "Return value = " + std::to_string(unique));
    return unique;
}

short countRowsSql(int64_t& count, const std::string& table,
                   const std::vector<std::string>* columns) {
    const ZYREmbPackage& pkg = zyrpssqlPackage();
    std::string statement = countRowsStatement(table, columns);
    if (tooLong(statement)) {
        return -2;
    }
    int64_t value = 0;
    CountDescriptor row(1, &value);
    if (row.area == nullptr) {
        ZYRMsg::exception(-3, component, 1003);
        return -3;
    }
    short result = 0;
    zyrEmbPrepare(pkg, sectionRowCount, statement.c_str());
    if (report(zyrEmbSqlca(), -2) < 0) {
        result = -2;
    } else {
        zyrEmbOpen(pkg, sectionRowCount);
        if (report(zyrEmbSqlca(), 1) < 0) {
            result = -2;
        } else {
            zyrEmbFetch(pkg, sectionRowCount, row.area);
            // A fetch without a row is an error here, as a COUNT must yield one.
            if (report(zyrEmbSqlca(), -2) < 0) {
                result = -2;
            } else {
                // The caller's count is set on success alone and keeps its former value after a
                // failure.
                count = value;
            }
            zyrEmbClose(pkg, sectionRowCount);
            report(zyrEmbSqlca(), 1);
        }
    }
    if (result < 0) {
        rollbackThroughPackage();
    }
    traceText("countRowsSql", "Output parameters:\n  Row count : " + std::to_string(count));
    return result;
}
