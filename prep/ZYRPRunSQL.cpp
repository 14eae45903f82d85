// Run SQL: the statement is the user's, run under the user's own database
// identity; the layer refuses a second statement after ";".
#include "prep/ZYRPRunSQL.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/db/ZYRPSqlConnection.h"
#include "kernel/params/ZYRMiningParameters.h"

#include <charconv>

namespace {
constexpr ZYR_Component component = 1;
}

const char* ZYRPRunSQL::ClassName = "ZYRPRunSQL";
const char* ZYRPRunSQL::FunctionName = "RunSQL";

// Both loads read the same stream in turn, the common settings first and the statement after them.
// A negative rc from the first skips the second, so execute makes sense only when rc is not
// negative.
ZYRPRunSQL::ZYRPRunSQL(short& rc, std::istream& in) {
    rc = ZYRPParameterSettings::load(in, FunctionName);
    if (rc >= 0) {
        ZYRMiningParameters::writeStatus(4870, 1, -1.0, 0, -1.0, 4873);
        rc = load(in);
    }
    traceLine(ClassName, "Return code = " + std::to_string(rc));
}

ZYRPRunSQL::~ZYRPRunSQL() {
    traceLine((std::string("~") + ClassName).c_str(), "");
}

short ZYRPRunSQL::load(std::istream& in) {
    if (short r = checkFunctionName(FunctionName); r != 0) {
        return r;
    }
    std::string line;
    long m = 0;
    bool ok = static_cast<bool>(std::getline(in, line));
    if (ok) {
        // Blanks around the count are dropped, but a tab or a carriage return stays and makes the
        // number invalid, as does a zero: " 7 " is read as 7, "7x" gives 4611.
        size_t b = line.find_first_not_of(' ');
        size_t e = line.find_last_not_of(' ');
        std::string t = b == std::string::npos ? "" : line.substr(b, e - b + 1);
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), m);
        ok = ec == std::errc() && end == t.data() + t.size() && !t.empty() && m >= 1;
    }
    if (!ok) {
        return ZYRMsg::exception(-1, component, 4611);
    }
    // Grown as the bytes arrive: a count larger than the file allocates nothing.
    zyrpReadBytes(in, m, ivStatement);
    // One more character must follow the statement: a count of 8 needs at least 9 bytes, and the
    // ninth is consumed here. A stream that ends right after the statement gives 4766, like one
    // that is too short.
    if (static_cast<long>(ivStatement.size()) < m || in.get() == std::char_traits<char>::eof()) {
        return ZYRMsg::exception(-1, component, 4766, std::to_string(ivStatement.size()).c_str(),
                                 std::to_string(m).c_str());
    }
    return 0;
}

// Uses ivConnection at once, so a connection must be set before the call.
short ZYRPRunSQL::execute() {
    std::string server;
    ivConnection->getServer(server);
    traceLine("execute", "Input parameters:\n  Connection = " + ivConnection->asDebugInfo());
    ZYRMiningParameters::writeStatus(4871, 1, -1.0, 0, -1.0, 4884, server.c_str());
    short rc = ivConnection->executeSql(ivStatement, 1);
    traceLine("execute", "Return code = " + std::to_string(rc));
    return rc;
}
