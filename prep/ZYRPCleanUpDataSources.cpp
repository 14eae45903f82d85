// Clean up data sources: every listed object that exists is dropped, as a
// table or a view as the catalog says; a failure rolls back every drop.
#include "prep/ZYRPCleanUpDataSources.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/db/ZYRPSqlConnection.h"
#include "kernel/params/ZYRMiningParameters.h"

#include <algorithm>
#include <charconv>

namespace {

// Loads a list of objects at construction and, on execute, looks up each one and drops those it
// finds within a single transaction. A missing object only raises the result to a warning, while a
// failed lookup or drop ends the loop. The commit comes after the whole list, which is what lets
// one ROLLBACK undo the earlier drops.
constexpr ZYR_Component component = 1;

bool allBlanks(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

// Accepts one whole number with blanks around it: " 12 " gives 12, while "12x", "+5", an empty
// line and a value too large for long are refused. "-3" is accepted, so callers check the range
// themselves.
bool parseNumber(const std::string& line, long& value) {
    size_t b = line.find_first_not_of(' ');
    if (b == std::string::npos) {
        return false;
    }
    size_t e = line.find_last_not_of(' ');
    std::string t = line.substr(b, e - b + 1);
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return ec == std::errc() && end == t.data() + t.size();
}

} // namespace

const char* ZYRPCleanUpDataSources::ClassName = "ZYRPCleanUpDataSources";
const char* ZYRPCleanUpDataSources::FunctionName = "CleanUpDataSources";

ZYRPCleanUpDataSources::ZYRPCleanUpDataSources(short& rc, std::istream& in) {
    rc = ZYRPParameterSettings::load(in, FunctionName);
    if (rc >= 0) {
        ZYRMiningParameters::writeStatus(4870, 1, -1.0, 0, -1.0, 4873);
        rc = load(in);
    }
    traceLine(ClassName, "Return code = " + std::to_string(rc));
}

ZYRPCleanUpDataSources::~ZYRPCleanUpDataSources() {
    traceLine((std::string("~") + ClassName).c_str(), "");
}

// Expects the count on one line, then three lines for each object: type, schema and name. The
// first line that doesn't fit ends the load with -1.
short ZYRPCleanUpDataSources::load(std::istream& in) {
    if (short r = checkFunctionName(FunctionName); r != 0) {
        return r;
    }
    std::string line;
    long count = 0;
    if (!std::getline(in, line) || !parseNumber(line, count) || count < 1) {
        return ZYRMsg::exception(-1, component, 4521);
    }
    for (long i = 0; i < count; ++i) {
        TableDef d;
        long type = 0;
        if (!std::getline(in, line) || !parseNumber(line, type) || type < 0) {
            return ZYRMsg::exception(-1, component, 4753, "output type");
        }
        if (type > 1) {
            return ZYRMsg::exception(-1, component, 4708, std::to_string(type).c_str());
        }
        d.type = static_cast<int32_t>(type);
        if (!std::getline(in, line)) {
            return ZYRMsg::exception(-1, component, 4753, "data source schema");
        }
        // A blank schema line is valid and means that no schema was given; a blank name is an
        // error.
        d.schema = allBlanks(line) ? std::string() : line;
        if (!std::getline(in, line) || allBlanks(line)) {
            return ZYRMsg::exception(-1, component, 4522);
        }
        d.name = line;
        ivEntries.push_back(d);
    }
    return 0;
}

short ZYRPCleanUpDataSources::execute() {
    std::string server;
    ivConnection->getServer(server);
    traceLine("execute", "Input parameters:\n  Connection = " + ivConnection->asDebugInfo());
    short r = 0;
    short failure = 0;
    for (const TableDef& d : ivEntries) {
        short rc = 0;
        ZYRPTableInfo table;
        int exists = ivConnection->queryTable(rc, table, d.name, d.schema, 0);
        // r keeps the highest code so far: 0, 1, 0 ends as 1. It starts at 0 and so can't take on
        // a negative code, which is why failure is kept apart.
        r = std::max(r, rc);
        if (rc < 0) {
            failure = rc;
            break;
        }
        if (exists) {
            // This joined name is for the status only; the drop works from the table information
            // just looked up.
            std::string name = (table.schema.empty() ? "" : table.schema + ".") + table.name;
            ZYRMiningParameters::writeStatus(4871, 1, -1.0, 0, -1.0, 4885,
                                             table.type == 'V' ? "V" : "T", name.c_str(),
                                             server.c_str());
            short drc = ivConnection->dropTableView(table, 0);
            r = std::max(r, drc);
            if (drc < 0) {
                failure = drc;
                break;
            }
        } else {
            ZYRMsg::exception(1, component, 4792, d.schema.c_str(), d.name.c_str());
            r = std::max<short>(r, 1);
        }
    }
    if (failure < 0) {
        ZYRMiningParameters::writeStatus(4872, 1, -1.0, 0, -1.0, 4882, server.c_str());
        // This reaches back over the whole list only as long as nothing inside the loop commits.
        ivConnection->executeSql("ROLLBACK", 0);
        traceLine("execute", "Return code = " + std::to_string(failure));
        return failure;
    }
    ivConnection->doCommit();
    traceLine("execute", "Return code = " + std::to_string(r));
    return r;
}
