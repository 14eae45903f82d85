// Get random sample: the RAND statement where the database has RAND, else
// the row path over the cursor of package ZYRPMRS. The row path commits every
// statement-limit inserted rows (once at the end when it replaces a table); a
// failure after such a commit drops a table
// that this run created, and leaves an appended table with its committed rows.
#include "prep/ZYRPGetRandomSample.h"

#include "embsql/zyrpmrs_package.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/db/ZYRPSqlConnection.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "prep/ZYRPEmbeddedSql.h"
#include "prep/ZYRPRowSupport.h"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

// Draws a random sample of the input by percentage, in one of two ways chosen in execute. With
// RAND in the database, a single INSERT or CREATE VIEW carries the condition from randCondition.
// Without it, and for tables only, execute seeds the C library generator and orvanVantraExecute
// fetches each row, asks includeRow and inserts the chosen ones through the same buffers. Both
// ways take their seed from theClock, which is shared by all objects in the process.
constexpr ZYR_Component component = 1;

// Sections of the package ZYRPMRS.
enum { sectionSelect = 1, sectionInsert = 2 };

// Built at the first call and then shared; the section numbers above are passed along with it in
// each embedded call.
const ZYREmbPackage& package() {
    static const ZYREmbPackage p{ZYRPMRS_CREATOR, ZYRPMRS_PACKAGE, ZYRPMRS_TOKEN};
    return p;
}

long systemClock() {
    return static_cast<long>(std::time(nullptr));
}

// Never null: it starts as systemClock, and setClock puts that back when given null, so execute
// calls it without a test.
ZYRPGetRandomSample::Clock theClock = systemClock;

// Cuts blanks, tabs and carriage returns from both ends, so " 25\r" gives "25". A line of nothing
// else gives an empty string, which load rejects.
std::string stripped(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) {
        return std::string();
    }
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

} // namespace

const char* ZYRPGetRandomSample::ClassName = "ZYRPGetRandomSample";
const char* ZYRPGetRandomSample::FunctionName = "GetRandomSample";

void ZYRPGetRandomSample::setClock(Clock clock) {
    theClock = clock != nullptr ? clock : systemClock;
}

ZYRPGetRandomSample::ZYRPGetRandomSample(short& rc, std::istream& in) {
    rc = loadRowCommon(in, FunctionName, false);
    if (rc >= 0) {
        short r = load(in);
        // A result of 0 from load keeps the code of loadRowCommon, so a positive code from there
        // still reaches the caller.
        rc = r != 0 ? r : rc;
    }
    traceLine(ClassName, "Return code = " + std::to_string(rc));
}

ZYRPGetRandomSample::~ZYRPGetRandomSample() {
    traceLine((std::string("~") + ClassName).c_str(), "");
}

short ZYRPGetRandomSample::load(std::istream& in) {
    if (short r = checkFunctionName(FunctionName); r != 0) {
        return r;
    }
    std::string line;
    bool ok = static_cast<bool>(std::getline(in, line));
    long value = 0;
    if (ok) {
        std::string t = stripped(line);
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
        // The number must fill the whole stripped text: "25" passes, while "25%" stops early at
        // the percent sign and fails. The range 1 to 99 is also what lets randCondition write the
        // size as two decimals.
        ok = !t.empty() && ec == std::errc() && end == t.data() + t.size() && value >= 1 &&
             value <= 99;
    }
    if (!ok) {
        return ZYRMsg::exception(-1, component, 4661, line.c_str());
    }
    ivSamplingSize = value;
    traceLine("load", "Sampling size parameter: '" + line + "'");
    return 0;
}

// Makes one independent draw for each call, so the sample size is close to the percentage but not
// exact. With a size of 5 a row is taken when the draw is at most 0.05. Each call moves on the
// process-wide drand48 state that execute has seeded.
int ZYRPGetRandomSample::includeRow() const {
    // The draw is cut to single precision and compared in double precision.
    double r = static_cast<float>(drand48());
    return r <= static_cast<double>(ivSamplingSize) * 0.01 ? 1 : 0;
}

// Builds the fraction as text, with a zero put in front of a single digit: 5 gives '0.05' and 25
// gives '0.25'. Without that zero, 5 would read as one half. It relies on the range checked in
// load, since 100 would give '0.100'.
std::string ZYRPGetRandomSample::randCondition(long seed, long samplingSize) {
    std::string fraction =
        std::string("0.") + (samplingSize < 10 ? "0" : "") + std::to_string(samplingSize);
    return " WHERE RAND(" + std::to_string(seed) + ") <= DECIMAL('" + fraction + "', 15, 2, '.')";
}

// The first marker is written unconditionally and the loop adds the rest, so 3 columns give
// "VALUES ( ?, ?, ?)". The count must equal the number of columns fetched, as the INSERT takes its
// values by position.
std::string ZYRPGetRandomSample::markerList(size_t columns) {
    std::string s = "VALUES ( ?";
    for (size_t i = 1; i < columns; ++i) {
        s += ", ?";
    }
    return s + ")";
}

short ZYRPGetRandomSample::autoBind() {
    return zyrpAutoBind(package(), ClassName, "zyrpmrs");
}

short ZYRPGetRandomSample::execute() {
    std::string server;
    ivConnection->getServer(server);
    short rc = ZYRPParameterSettings::execute();
    if (rc < 0) {
        traceLine("execute", "Return code = " + std::to_string(rc));
        return rc;
    }
    const bool table = targetType() == 0;
    if (ivConnection->supportsRANDFunction()) {
        std::string statement;
        if (table) {
            ZYRMiningParameters::writeStatus(4871, 1, -1.0, 0, -1.0, 4875, "Table",
                                             target().c_str(), server.c_str());
            rc = createTargetTable(ZYR_PARTITIONING_KEY);
            statement = "INSERT INTO " + target();
        } else {
            statement = "CREATE VIEW " + target() + " AS";
        }
        // The seed becomes part of the statement text, so a view keeps the seed of the moment it
        // was defined, while a new run for a table takes a new one.
        statement += " SELECT * FROM " + source() + randCondition(theClock(), ivSamplingSize);
        if (rc >= 0 && table) {
            ZYRMiningParameters::writeStatus(4871, 1, -1.0, 0, -1.0,
                                             ivOutputOption == 2 ? 4878 : 4876, "Table",
                                             target().c_str(), server.c_str());
            rc = ivConnection->executeSql(statement, 1);
            // The rows are already in the table at this point, so a failing alterTable is lowered
            // to the warning 1 instead of failing the run.
            if (rc >= 0 && alterTable() < 0) {
                rc = 1;
            }
        } else if (rc >= 0) {
            ZYRMiningParameters::writeStatus(4871, 1, -1.0, 0, -1.0, 4875, "View", target().c_str(),
                                             server.c_str());
            rc = createView(statement);
        }
    } else if (!table) {
        // A view needs the sample expressed in SQL, which the row path cannot give, so without
        // RAND a view ends in an error.
        rc = ZYRMsg::exception(-1, component, 4708, "1");
    } else {
        long t = theClock();
        unsigned short words[3] = {static_cast<unsigned short>(t & 0xFFFF),
                                   static_cast<unsigned short>((t >> 8) & 0xFFFF),
                                   static_cast<unsigned short>((t >> 16) & 0xFFFF)};
        // Must come before orvanVantraExecute, because includeRow draws from the state set here.
        seed48(words);
        rc = orvanVantraExecute();
    }
    traceLine("execute", "Return code = " + std::to_string(rc));
    return rc;
}

// Runs the row path inside a do block that executes once, so that every failing step can break to
// the common clean-up at the end. Success returns from inside the block and does not pass through
// that clean-up. The flags committed, createdByRun and cursorOpen record how far the run came and
// steer what is undone.
short ZYRPGetRandomSample::orvanVantraExecute() {
    const char* method = "orvanVantraExecute";
    const ZYREmbPackage& pkg = package();
    // A reference and not a copy, so strict and lenient look at the current state of the area each
    // time they are called.
    const sqlca& area = zyrEmbSqlca();
    std::string server;
    ivConnection->getServer(server);
    traceLine(method, "Input parameters:\n  Connection = " + ivConnection->asDebugInfo());
    autoBind();

    short rc = 0;
    bool committed = false;
    bool createdByRun = true;
    bool cursorOpen = false;
    int64_t rows = 0;
    int64_t committedRows = 0;
    ZYRPDescriptor out;
    ZYRPDescriptor in;
    std::string drop;
    auto strict = [&]() { return checkSqlError(area, 1); };
    auto lenient = [&]() { return checkSqlError(area, 0); };

    do {
        std::vector<ZYRPColumnInfo> columns;
        if ((rc = ivConnection->getColumnDefs(columns, ivInputName, ivInputSchema, 0)) != 0) {
            break;
        }
        drop = "DROP TABLE " + target();
        const std::string select = "SELECT * FROM " + source() + " FOR FETCH ONLY";
        const std::string insert = "INSERT INTO " + target() + " " + markerList(columns.size());
        if ((rc = zyrpCheckStatementLength(drop, "SQL DROP statement")) != 0 ||
            (rc = zyrpCheckStatementLength(select, "SQL SELECT statement")) != 0 ||
            (rc = zyrpCheckStatementLength(insert, "SQL INSERT statement")) != 0) {
            break;
        }
        // Has to be asked before createTargetTable, since afterwards the target exists in either
        // case. The answer decides whether a failed run may drop the table.
        createdByRun = zyrpRunCreatesTarget(rc, *ivConnection, ivTarget, ivOutputOption);
        if (rc < 0) {
            break;
        }
        ZYRMiningParameters::writeStatus(4871, 1, -1.0, 0, -1.0, 4875, "Table", target().c_str(),
                                         server.c_str());
        if ((rc = createTargetTable(ZYR_PARTITIONING_KEY)) != 0) {
            break;
        }
        const int n = static_cast<int>(columns.size());

        traceLine(method, "EXEC SQL PREPARE call for the SELECT statement.");
        if ((rc = out.allocate(n)) != 0) {
            break;
        }
        zyrEmbPrepare(pkg, sectionSelect, select.c_str());
        if ((rc = lenient()) < 0) {
            break;
        }
        zyrEmbDescribe(pkg, sectionSelect, out.get());
        if ((rc = lenient()) < 0) {
            break;
        }
        // Ownership is declared before getHostVars fills the descriptor, so buffers obtained by a
        // call that then fails are covered as well.
        out.owns(ZYRPDescriptor::Buffers::HostVars);
        if ((rc = getHostVars(out.get())) != 0) {
            break;
        }

        traceLine(method, "EXEC SQL PREPARE call for the Insert sql statement.");
        if ((rc = in.allocate(n)) != 0) {
            break;
        }
        zyrEmbPrepare(pkg, sectionInsert, insert.c_str());
        if ((rc = strict()) < 0) {
            break;
        }
        // The INSERT reads the fetched row from the SELECT's own buffers.
        in->sqld = out->sqld;
        // Copies the entries with their pointers, so each fetch into out changes what the INSERT
        // sends without moving any data. Only out is told that it owns the buffers; marking in as
        // owner too would have them released twice.
        for (int i = 0; i < out->sqld; ++i) {
            in->sqlvar[i] = out->sqlvar[i];
        }

        zyrEmbOpen(pkg, sectionSelect);
        if ((rc = lenient()) < 0) {
            traceLine(method, "Cannot declare/open the input cursor.");
            break;
        }
        cursorOpen = true;
        traceLine(method, "EXEC SQL FETCH and EXECUTE calls being made.");
        zyrEmbFetch(pkg, sectionSelect, out.get());
        if ((rc = strict()) < 0) {
            traceLine(method, "Cannot fetch data.");
            break;
        }
        bool failed = false;
        for (;;) {
            if (includeRow()) {
                zyrEmbExecute(pkg, sectionInsert, in.get());
                if ((rc = lenient()) < 0) {
                    traceLine(method, "Cannot insert data.");
                    // The break leaves only the inner loop, so failed carries the outcome to the
                    // test that leaves the outer block.
                    failed = true;
                    break;
                }
                // Counts inserted rows, not fetched ones. With a statement limit of 1000 the
                // commits below come after inserted rows 1000, 2000 and so on; a limit of 0 turns
                // them off, and the test for it also keeps the remainder from dividing by zero.
                ++rows;
                // A replaced table stays until all its successor's rows are in.
                if (ivStatementLimit > 0 && !ivReplacesTable && rows % ivStatementLimit == 0) {
                    ZYRMiningParameters::writeStatus(
                        4871, 1, -1.0, 0, -1.0, ivOutputOption == 2 ? 4879 : 4877,
                        std::to_string(rows).c_str(), "Table", target().c_str(), server.c_str());
                    zyrEmbCommit(pkg);
                    // Set before the commit is checked, so a commit with an unclear outcome is
                    // treated as done. committedRows moves on only after the check succeeds.
                    committed = true;
                    if ((rc = lenient()) < 0) {
                        failed = true;
                        break;
                    }
                    committedRows = rows;
                    // The INSERT is prepared again after each intermediate commit, before the next
                    // chosen row executes it.
                    zyrEmbPrepare(pkg, sectionInsert, insert.c_str());
                    if ((rc = strict()) < 0) {
                        failed = true;
                        break;
                    }
                }
            }
            // The end of the rows is tested before strict, so it leaves the loop as the normal
            // finish with failed still false.
            if (zyrEmbFetch(pkg, sectionSelect, out.get()) == ZYREMB_NOT_FOUND) {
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
        // Runs once all rows are in and committed; what it changes is covered by the second commit
        // below.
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
    // Gets the DROP text prepared at the start along with the flags, since the right ending
    // depends on whether rows were already committed and whether this run created the table.
    zyrpEndFailedRowPath(pkg, committed, createdByRun, drop, committedRows,
                         [&](const std::string& text) { traceLine(method, text); });
    return rc;
}
