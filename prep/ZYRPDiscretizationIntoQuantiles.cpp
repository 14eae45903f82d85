// Discretization into quantiles: counts the rows, reads them through a
// cursor ordered by the input column and inserts each with its group number.
// A group ends after its share of rows unless the next row holds the same
// value; the rows that remain are then shared out again among the groups
// that remain. Counts are 64-bit.
#include "prep/ZYRPDiscretizationIntoQuantiles.h"

#include "embsql/zyrpsdiq_package.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/db/ZYRPSqlConnection.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "prep/ZYRPEmbeddedSql.h"
#include "prep/ZYRPRowSupport.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Splits the ordered rows into numbered groups by reading one row ahead and deciding at each
// planned group end whether the next row still belongs. The constructor loads the parameters;
// execute counts the rows, picks the identifying columns, creates the target and then runs a fetch
// and insert loop. One descriptor serves both statements: the SELECT delivers the key columns, a
// placeholder for the group number and the input column, and the INSERT sends the first two parts
// back. The SQL status area is shared by all embedded calls, so each result has to be examined
// before the next call.
constexpr ZYR_Component component = 1;

// Sections of the package ZYRPSDIQ.
enum { sectionSelect = 1, sectionInsert = 2 };

const ZYREmbPackage& package() {
    static const ZYREmbPackage p{ZYRPSDIQ_CREATOR, ZYRPSDIQ_PACKAGE, ZYRPSDIQ_TOKEN};
    return p;
}

bool missing(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) {
        return true;
    }
    return line.find_first_not_of(' ') == std::string::npos;
}

// The lowest bit of an SQL type tells whether the column can be null. Clearing it lets one
// comparison match both variants.
bool isLob(int16_t type) {
    int16_t t = static_cast<int16_t>(type & ~1);
    return t == ZYREMB_BLOB || t == ZYREMB_CLOB || t == ZYREMB_DBCLOB;
}

// Floating-point values compare as the database compares them: 0 and -0
// differ in their bytes but are one value, and NaN equals NaN.
template <class T> bool sameFloat(const char* value, const char* saved) {
    T a, b;
    // The values lie in plain character buffers, so they are copied out rather than read through a
    // cast pointer, which could break alignment and aliasing rules.
    std::memcpy(&a, value, sizeof a);
    std::memcpy(&b, saved, sizeof b);
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Equal values: the runtime writes canonical forms and zeroes a NULL, so
// equal values of other types and two NULLs have equal bytes.
bool sameValue(const sqlvar& v, const std::vector<char>& saved) {
    int16_t t = static_cast<int16_t>(v.sqltype & ~1);
    // A null-terminated string is compared only up to its terminator, since the bytes behind it
    // are not part of the value.
    if (t == ZYREMB_NTS) {
        return std::strncmp(v.sqldata, saved.data(), saved.size()) == 0;
    }
    // The length tells float from double, and the size test keeps the copy from reading past the
    // end of saved.
    if (t == ZYREMB_FLOAT && v.sqllen == 4 && saved.size() >= sizeof(float)) {
        return sameFloat<float>(v.sqldata, saved.data());
    }
    if (t == ZYREMB_FLOAT && v.sqllen == 8 && saved.size() >= sizeof(double)) {
        return sameFloat<double>(v.sqldata, saved.data());
    }
    return std::memcmp(v.sqldata, saved.data(), saved.size()) == 0;
}

} // namespace

const char* ZYRPDiscretizationIntoQuantiles::ClassName = "ZYRPDiscretizationIntoQuantiles";
const char* ZYRPDiscretizationIntoQuantiles::FunctionName = "DiscretizationIntoQuantiles";

ZYRPDiscretizationIntoQuantiles::ZYRPDiscretizationIntoQuantiles(short& rc, std::istream& in) {
    rc = loadRowCommon(in, FunctionName, true);
    if (rc >= 0) {
        short r = load(in);
        // A non-zero code from load replaces the earlier one; a 0 keeps a positive code from
        // loadRowCommon.
        rc = r != 0 ? r : rc;
    }
    traceLine(ClassName, "Return code = " + std::to_string(rc));
}

ZYRPDiscretizationIntoQuantiles::~ZYRPDiscretizationIntoQuantiles() {
    traceLine((std::string("~") + ClassName).c_str(), "");
}

// Expects three lines in this order: input column, number of groups, new column. The names are
// kept as read, without trimming.
short ZYRPDiscretizationIntoQuantiles::load(std::istream& in) {
    if (short r = checkFunctionName(FunctionName); r != 0) {
        return r;
    }
    std::string line;
    if (missing(in, line)) {
        return ZYRMsg::exception(-1, component, 4693);
    }
    ivInputColumn = line;
    traceLine("load", "Input column parameter       : '" + line + "'");
    bool failed = !std::getline(in, line);
    long n = failed ? 0 : std::strtol(line.c_str(), nullptr, 10);
    // Text without a leading number becomes 0 and is refused here. The upper limit keeps the cast
    // to int32_t below from changing the value.
    if (failed || n < 1 || n > INT32_MAX) {
        return ZYRMsg::exception(-1, component, 4541, std::to_string(n).c_str());
    }
    ivQuantiles = static_cast<int32_t>(n);
    traceLine("load", "Number of quantiles parameter: '" + line + "'");
    if (missing(in, line)) {
        return ZYRMsg::exception(-1, component, 4692);
    }
    ivNewColumn = line;
    traceLine("load", "New column parameter         : '" + line + "'");
    return 0;
}

short ZYRPDiscretizationIntoQuantiles::autoBind() {
    return zyrpAutoBind(package(), ClassName, "zyrpsdiq");
}

// The column order is a contract with execute, which finds the group number right after the keys
// and the input column last. INTEGER(0) only reserves a descriptor entry that execute overwrites
// for each row. The ORDER BY puts equal values next to each other, which the tie check depends on.
std::string ZYRPDiscretizationIntoQuantiles::selectText(const std::string& keyList,
                                                        const std::string& inputColumn,
                                                        const std::string& source) {
    const std::string c = asSQLIdentifier(inputColumn);
    return "SELECT " + keyList + ", INTEGER(0), " + c + " FROM " + source + " ORDER BY " + c +
           " ASC FOR FETCH ONLY";
}

// Two keys give "VALUES (?, ?, ?)", the last marker being the group number. The markers follow the
// same order as the leading columns of selectText, so the fetched entries can be passed on as they
// are.
std::string ZYRPDiscretizationIntoQuantiles::insertText(const std::string& target,
                                                        const std::string& keyList, size_t keys,
                                                        const std::string& newColumn) {
    std::string values;
    for (size_t i = 0; i < keys; ++i) {
        values += i == 0 ? "?" : ", ?";
    }
    return "INSERT INTO " + target + " (" + keyList + ", " + asSQLIdentifier(newColumn) + ")" +
           " VALUES (" + values + ", ?)";
}

short ZYRPDiscretizationIntoQuantiles::execute() {
    const char* method = "execute";
    const ZYREmbPackage& pkg = package();
    const sqlca& area = zyrEmbSqlca();
    auto done = [&](short rc) {
        traceLine(method, "Return code = " + std::to_string(rc));
        return rc;
    };
    traceLine(method, "Input parameters:\n  Connection = " + ivConnection->asDebugInfo());
    std::string server;
    ivConnection->getServer(server);
    short rc = ZYRPParameterSettings::execute();
    // The package is bound before any of its sections is prepared, and only if the common part
    // succeeded.
    if (rc < 0 || (rc = autoBind()) < 0) {
        return done(rc);
    }
    // ivQuantiles starts as 0 and is a divisor further down, so an object without a loaded value
    // must stop here.
    if (ivQuantiles < 1) {
        return done(ZYRMsg::exception(-2, component, 4541, std::to_string(ivQuantiles).c_str()));
    }
    int64_t count = 0;
    if ((rc = countRowsSql(count, source())) < 0) {
        return done(rc);
    }
    if (count <= 0) {
        return done(
            ZYRMsg::exception(-2, component, 4785, ivInputSchema.c_str(), ivInputName.c_str()));
    }
    // There are never more groups than rows, so each planned group has at least one. 10 rows in 4
    // groups give base 2 and remainder 2, and the last two groups take the extra rows: 2, 2, 3, 3.
    int64_t q = ivQuantiles <= count ? ivQuantiles : count;
    int64_t base = count / q;
    int64_t remainder = count - q * base;

    // The key columns: a candidate key when the catalog reports one, else
    // every input column.
    ivTargetColumnNames.clear();
    std::vector<ZYRPColumnInfo> keys;
    ZYRPIndexInfo key;
    short krc = 0;
    int found = ivConnection->queryCandidateKey(krc, key, ivInputName, ivInputSchema, 0);
    if (krc < 0) {
        return done(krc);
    }
    if (found && key.columns.size() == 1) {
        ZYRPColumnInfo c;
        if ((rc = ivConnection->getColumnDef(c, key.columns[0].name, ivInputName, ivInputSchema,
                                             0)) < 0) {
            return done(rc);
        }
        keys.push_back(c);
    } else {
        std::vector<ZYRPColumnInfo> all;
        if ((rc = ivConnection->getColumnDefs(all, ivInputName, ivInputSchema, 0)) < 0) {
            return done(rc);
        }
        if (found) {
            // The outer loop runs over the key, so the columns keep the key's order and not that
            // of the table.
            for (const ZYRPIndexColumnInfo& k : key.columns) {
                for (const ZYRPColumnInfo& c : all) {
                    if (c.name == k.name) {
                        keys.push_back(c);
                        break;
                    }
                }
            }
        } else {
            keys = all;
        }
    }
    std::string keyList;
    std::vector<ZYRPColumnInfo> columns;
    for (const ZYRPColumnInfo& c : keys) {
        keyList += (keyList.empty() ? "" : ", ") + asSQLIdentifier(c.name);
        columns.push_back(c);
        ivTargetColumnNames.push_back(c.name);
    }
    // The group column goes last, matching the last marker of the INSERT. It is added to columns
    // but not to keys, so keys.size() remains the number of key markers.
    ZYRPColumnInfo group;
    group.name = ivNewColumn;
    group.dataType = ZYRP_INTEGER;
    group.length = 10;
    group.scale = 0;
    group.nullable = 1;
    group.isNumeric = 1;
    group.definition = asSQLIdentifier(ivNewColumn) + " INTEGER";
    columns.push_back(group);
    ivTargetColumnNames.push_back(ivNewColumn);

    ZYRMiningParameters::writeStatus(4871, 1, -1.0, 0, -1.0, 4875, "Table", target().c_str(),
                                     server.c_str());
    // The table has to exist before the INSERT that names it is prepared.
    if ((rc = zyrpCreateRowTarget(*ivConnection, ivTarget, columns, ivInputSchema, ivInputName,
                                  ivOutputOption, ivRemark, ivReplacesTable)) < 0) {
        return done(rc);
    }
    const std::string select = selectText(keyList, ivInputColumn, source());
    const std::string insert = insertText(target(), keyList, keys.size(), ivNewColumn);
    if (zyrpCheckStatementLength(select, "SQL statement") < 0 ||
        zyrpCheckStatementLength(insert, "SQL statement") < 0) {
        return done(-2);
    }

    const int nKey = static_cast<int>(keys.size());
    ZYRPDescriptor da;
    traceLine(method, "EXEC SQL PREPARE call for the SELECT statement.");
    zyrEmbPrepare(pkg, sectionSelect, select.c_str());
    // The two extra entries are for the group number and the input column.
    if ((rc = checkSqlError(area, 0)) < 0 || (rc = da.allocate(nKey + 2)) < 0) {
        return done(rc);
    }
    traceLine(method, "EXEC SQL DESCRIBE call for the SELECT statement.");
    zyrEmbDescribe(pkg, sectionSelect, da.get());
    // SQLSTATE 01005 reports too few descriptor entries, as happens when large objects need a
    // second set for their long lengths. With 5 columns described, 10 entries are allocated, the
    // '2' marks the area as doubled, and the DESCRIBE is repeated.
    if ((rc = checkSqlError(area, 1)) < 0 && std::strcmp(area.sqlstate, "01005") == 0) {
        int described = da->sqld;
        if ((rc = da.allocate(2 * described)) < 0) {
            return done(rc);
        }
        da->sqldaid[6] = '2';
        traceLine(method, "EXEC SQL DESCRIBE call for SELECT statement containing LOB(s).");
        zyrEmbDescribe(pkg, sectionSelect, da.get());
        rc = checkSqlError(area, 1);
    }
    if (rc < 0) {
        return done(rc);
    }
    da.owns(ZYRPDescriptor::Buffers::Allocated);
    if ((rc = allocateHostVars(da.get())) < 0) {
        return done(rc);
    }
    traceLine(method, "EXEC SQL PREPARE call for INSERT statement.");
    zyrEmbPrepare(pkg, sectionInsert, insert.c_str());
    if ((rc = checkSqlError(area, 0)) < 0) {
        return done(rc);
    }
    const int col = nKey + 1; // the input column's entry
    // This reference, like slot below, points into the descriptor's entries, so the descriptor
    // must not be allocated again while they are in use.
    const sqlvar& input = da->sqlvar[col];
    // For a large object the length is taken from the second half of a doubled descriptor. With 2
    // keys sqld is 4 and col is 3, so it is entry 7 of 8; the comparison with sqln prevents a read
    // past the end when the area is not doubled.
    int64_t length = isLob(input.sqltype) && da->sqld + col < da->sqln
                         ? da->sqlvar[da->sqld + col].sqllen
                         : zyrEmbHostLength(*da.get(), col);
    std::vector<char> saved;
    try {
        // The buffer gets at least one byte, and a failed allocation becomes return code -3
        // instead of an exception leaving the method.
        saved.assign(static_cast<size_t>(length > 0 ? length : 1), 0);
    } catch (const std::bad_alloc&) {
        return done(ZYRMsg::exception(-3, component, 1003));
    }
    int16_t savedIndicator = 0;
    const bool nullable = (input.sqltype & 1) != 0 && input.sqlind != nullptr;

    traceLine(method, "EXEC SQL DECLARE call being made.");
    traceLine(method, "EXEC SQL OPEN call being made.");
    zyrEmbOpen(pkg, sectionSelect);
    if ((rc = checkSqlError(area, 0)) < 0) {
        return done(rc);
    }
    traceLine(method, "EXEC SQL FETCH and EXECUTE calls being made.");
    // Fetches the first row ahead of the loop. Each pass begins by checking the status of the
    // latest fetch, so no other embedded call may come between a fetch and that check.
    zyrEmbFetch(pkg, sectionSelect, da.get());

    sqlvar& slot = da->sqlvar[nKey];
    int64_t inserted = 0;
    bool stop = false;
    for (int64_t k = 1; k <= q && !stop; ++k) {
        // The extra rows go to the last groups. The formula stays valid after a new sharing out,
        // because q remains the number of the last group.
        int64_t size = base + (k > q - remainder ? 1 : 0);
        int64_t ties = 0;
        for (int64_t j = 1; j <= size; ++j) {
            if ((rc = checkSqlError(area, 1)) < 0) {
                stop = true;
                break;
            }
            int32_t value = static_cast<int32_t>(k);
            // The group number replaces the fetched 0 in the row itself, and the cleared indicator
            // keeps it from being sent as NULL.
            std::memcpy(slot.sqldata, &value, sizeof value);
            if (slot.sqlind != nullptr) {
                *slot.sqlind = 0;
            }
            // Hides the input column from the INSERT, which has markers only for the keys and the
            // group number. The full count is restored at once because the next FETCH delivers
            // that column again.
            da->sqld = static_cast<int16_t>(nKey + 1);
            zyrEmbExecute(pkg, sectionInsert, da.get());
            da->sqld = static_cast<int16_t>(nKey + 2);
            if ((rc = checkSqlError(area, 0)) < 0) {
                stop = true;
                break;
            }
            ++inserted;
            // Reports progress at rows 1, 101, 201 and so on.
            if ((inserted - 1) % 100 == 0) {
                ZYRMiningParameters::writeStatus(
                    4871, 1, static_cast<double>(inserted) / static_cast<double>(count), 0, -1.0,
                    ivOutputOption == 2 ? 4879 : 4877, std::to_string(inserted).c_str(), "Table",
                    target().c_str(), server.c_str());
            }
            // Only the last planned row of a group needs a comparison. Its value is saved first,
            // because the fetch writes into the same buffers.
            if (j == size && inserted < count) {
                std::memcpy(saved.data(), input.sqldata, saved.size());
                savedIndicator = nullable ? *input.sqlind : 0;
                zyrEmbFetch(pkg, sectionSelect, da.get());
                // The status is tested first, since after an unsuccessful fetch the buffers may
                // still hold the saved row and would look like a tie. The indicators are compared
                // as well, because a NULL is zeroed and has the bytes of a real 0. A tie extends
                // size by one, so the loop runs again and tests the following row.
                if (area.sqlcode == 0 && sameValue(input, saved) &&
                    (!nullable || *input.sqlind == savedIndicator)) {
                    ++ties;
                    ++size;
                }
            } else {
                zyrEmbFetch(pkg, sectionSelect, da.get());
            }
        }
        // Ties took rows planned for later groups, so the rest is divided again. With 10 rows, 4
        // groups and four equal lowest values, group 1 grows from 2 to 4 rows; the 6 left over 3
        // groups give base 2 and remainder 0.
        if (!stop && ties > 0) {
            int64_t r = count - inserted;
            int64_t m = q - k;
            // With fewer rows than groups left, the number of groups shrinks. For the values 5, 5,
            // 5, 9 in 4 groups, group 1 takes three rows, one row remains for three groups, and q
            // becomes 2. If no row remains, q becomes k and the loop ends.
            if (r < m) {
                m = r;
                q = k + r;
            }
            // m is 0 when nothing is left to share out, and dividing by it must be avoided.
            if (m > 0) {
                base = r / m;
                remainder = r - m * base;
            }
        }
    }
    traceLine(method, "EXEC SQL CLOSE call being made.");
    // The cursor is closed after a failure too. The result of the check is not stored, so rc still
    // carries the outcome of the loop.
    zyrEmbClose(pkg, sectionSelect);
    checkSqlError(area, 0);
    da.reset();
    if (rc >= 0) {
        // The rows are committed before alterTable runs, so a failure there leaves them in place
        // and is reported as 1.
        ivConnection->doCommit();
        if (alterTable() < 0) {
            rc = 1;
        }
    }
    return done(rc);
}
