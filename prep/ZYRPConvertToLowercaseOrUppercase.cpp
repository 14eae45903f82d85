// Convert to lowercase or uppercase: the parameter lines and the SQL paths
// (INSERT ... SELECT for a table, CREATE VIEW for a view, with UCASE/LCASE).
#include "prep/ZYRPConvertToLowercaseOrUppercase.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/db/ZYRPSqlConnection.h"
#include "kernel/params/ZYRMiningParameters.h"

#include <cstdlib>

namespace {

// Loads a list of case conversions and builds the single statement that applies them, or hands
// over to orvanVantraExecute when the database lacks the case functions. The constructor runs
// loadRowCommon and then load, which fills three parallel vectors that execute reads through one
// shared index. Both the table and the view statement select the input's own columns first and the
// converted ones after them in entry order, so values meet their target columns by position. In
// execute a negative return code ends the work, while a positive one lets it go on.
constexpr ZYR_Component component = 1;

// True at the end of the stream and for a line of nothing but blanks, tabs and carriage returns.
// getline removes only the \n, so without \r in the set an empty line with a CRLF ending would
// pass as a value.
bool missing(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) {
        return true;
    }
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

// Strips white space at both ends: "  AGE \r" gives "AGE". The early return covers text that is
// all white space, because substr throws when its start is npos.
std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n\f\v");
    if (b == std::string::npos) {
        return std::string();
    }
    return s.substr(b, s.find_last_not_of(" \t\r\n\f\v") - b + 1);
}

} // namespace

const char* ZYRPConvertToLowercaseOrUppercase::ClassName = "ZYRPConvertToLowercaseOrUppercase";
const char* ZYRPConvertToLowercaseOrUppercase::FunctionName = "ConvertToLowercaseOrUppercase";

ZYRPConvertToLowercaseOrUppercase::ZYRPConvertToLowercaseOrUppercase(short& rc, std::istream& in) {
    rc = loadRowCommon(in, FunctionName, false);
    if (rc >= 0) {
        short r = load(in);
        // A non-zero code from load wins; otherwise the code of loadRowCommon stays, so a positive
        // code from there is not lost behind load's 0.
        rc = r != 0 ? r : rc;
    }
    traceLine(ClassName, "Return code = " + std::to_string(rc));
}

ZYRPConvertToLowercaseOrUppercase::~ZYRPConvertToLowercaseOrUppercase() {
    traceLine((std::string("~") + ClassName).c_str(), "");
}

short ZYRPConvertToLowercaseOrUppercase::load(std::istream& in) {
    traceLine("load", std::string("Input parameters: Input stream is ") +
                          (in.good() ? "valid." : "NOT valid."));
    short rc = checkFunctionName(FunctionName);
    std::string line;
    // The block runs once. Its breaks all lead to the shared trace and return at the end; a break
    // inside the for loop ends that loop first and then arrives at the same place.
    do {
        if (rc != 0) {
            break;
        }
        bool failed = !std::getline(in, line);
        // strtol gives 0 for text that does not start with a number, so such a line is refused
        // together with zero and negative counts.
        long count = failed ? 0 : std::strtol(line.c_str(), nullptr, 10);
        if (failed || count <= 0) {
            rc = ZYRMsg::exception(-1, component, 4631);
            traceLine("load", "Input stream failed to load the column count parameter.");
            break;
        }
        traceLine("load", "Casting count parameter: '" + line + "'");
        for (long i = 1; i <= count; ++i) {
            std::string sourceColumn, flag, newColumn;
            if (missing(in, line)) {
                rc = ZYRMsg::exception(-1, component, 4693);
                traceLine("load", "Input stream failed to load the source column parameter.");
                break;
            }
            sourceColumn = trimmed(line);
            if (missing(in, flag)) {
                rc = ZYRMsg::exception(-1, component, 4760);
                traceLine("load", "Input stream failed to load the casting flag parameter.");
                break;
            }
            if (missing(in, line)) {
                rc = ZYRMsg::exception(-1, component, 4692);
                traceLine("load", "Input stream failed to load the new column parameter.");
                break;
            }
            newColumn = trimmed(line);
            // The three vectors grow only after all lines of an entry were read, so they keep
            // equal lengths even when a later entry fails.
            ivSourceColumns.push_back(sourceColumn);
            // Any non-zero number means upper case; 0 or text without a leading number means lower
            // case.
            ivUpperCase.push_back(std::strtol(flag.c_str(), nullptr, 10));
            ivNewColumns.push_back(newColumn);
            traceLine("load", "Casting entry #" + std::to_string(i) + ": <'" + sourceColumn +
                                  "', '" + flag + "', '" + newColumn + "'>");
        }
    } while (false);
    traceLine("load", "Return code = " + std::to_string(rc));
    return rc;
}

// Builds one marker per column: 3 columns give " VALUES(?, ?, ?)". The first marker is written
// unconditionally, so columns has to be at least 1.
std::string ZYRPConvertToLowercaseOrUppercase::rowInsertText(const std::string& target,
                                                             size_t columns) {
    std::string markers = " VALUES(?";
    for (size_t i = 1; i < columns; ++i) {
        markers += ", ?";
    }
    return "INSERT INTO " + target + markers + ")";
}

short ZYRPConvertToLowercaseOrUppercase::execute() {
    const char* method = "execute";
    traceLine(method, "");
    std::string server;
    ivConnection->getServer(server);
    short rc = ZYRPParameterSettings::execute();
    auto done = [&](short r) {
        traceLine(method, "Return code = " + std::to_string(r));
        return r;
    };
    if (rc < 0) {
        return done(rc);
    }
    const bool table = targetType() == 0;
    // Without the case functions no single statement can convert, and a view has no rows to fill
    // one by one, so only a table can continue.
    if (!ivConnection->supportsLUCASEFunction()) {
        if (!table) {
            return done(ZYRMsg::exception(-1, component, 4708, "1"));
        }
        return done(orvanVantraExecute());
    }
    auto converted = [&](size_t i) {
        return std::string(ivUpperCase[i] != 0 ? "UCASE(" : "LCASE(") +
               asSQLIdentifier(ivSourceColumns[i]) + ")";
    };
    std::vector<std::string> quoted;
    if (table) {
        ZYRMiningParameters::writeStatus(4871, 1, -1.0, 0, -1.0, 4875, "Table", target().c_str(),
                                         server.c_str());
        // The call gets a copy, so ivNewColumns keeps the names as loaded whatever happens to the
        // argument.
        std::vector<std::string> newColumns = ivNewColumns;
        if ((rc = createTargetTable(quoted, newColumns, ivSourceColumns, "", "", 0, 0)) < 0) {
            return done(rc);
        }
        // The INSERT names no columns, so the order of the select list must be that of the new
        // table: first the columns in quoted, then one converted value per entry. The comma before
        // each converted value relies on quoted not being empty.
        std::string statement = "INSERT INTO " + target() + " SELECT ";
        for (size_t i = 0; i < quoted.size(); ++i) {
            statement += (i == 0 ? "" : ", ") + quoted[i];
        }
        for (size_t i = 0; i < ivSourceColumns.size(); ++i) {
            statement += ", " + converted(i);
        }
        statement += " FROM " + source();
        ZYRMiningParameters::writeStatus(4871, 1, -1.0, 0, -1.0, ivOutputOption == 2 ? 4878 : 4876,
                                         "Table", target().c_str(), server.c_str());
        rc = ivConnection->executeSql(statement, 1);
        // The rows are already inserted at this point, so a failure of alterTable is reported as 1
        // and not as an error.
        if (rc >= 0 && alterTable() < 0) {
            rc = 1;
        }
        return done(rc);
    }
    std::string statement;
    std::vector<ZYRPColumnInfo> inputColumns;
    if ((rc = buildCREATEVIEW(ivNewColumns, statement, quoted, inputColumns)) < 0) {
        return done(rc);
    }
    statement += " SELECT ";
    for (size_t i = 0; i < quoted.size(); ++i) {
        statement += (i == 0 ? "" : ", ") + quoted[i];
    }
    for (size_t i = 0; i < ivSourceColumns.size(); ++i) {
        // 4001 stands for "no wrap" and also remains when no input column has exactly the source
        // column's name.
        long length = 4001;
        for (const ZYRPColumnInfo& c : inputColumns) {
            if (c.name == ivSourceColumns[i]) {
                // A length that does not apply (a large text) gets no wrap.
                length = c.length < 0 ? 4001 : c.length;
                break;
            }
        }
        statement += ", ";
        // The wrap gives the view column the source column's length: 20 yields CHAR(UCASE(c), 20),
        // 255 yields VARCHAR(UCASE(c), 255), and 4001 leaves UCASE(c) bare.
        if (length < 255) {
            statement += "CHAR(";
        } else if (length <= 4000) {
            statement += "VARCHAR(";
        }
        statement += converted(i);
        // This limit must match the one above, because it closes the parenthesis opened there for
        // both CHAR and VARCHAR.
        if (length <= 4000) {
            statement += ", " + std::to_string(length) + ")";
        }
    }
    statement += " FROM " + source();
    ZYRMiningParameters::writeStatus(4871, 1, -1.0, 0, -1.0, 4875, "View", target().c_str(),
                                     server.c_str());
    return done(createView(statement));
}
