// zyrvantra-sql: runs SQL through the call-level layer, so that the Vantra
// stand-in can be checked without any subsystem that uses it.
//
// It connects to one data source (as a user whose password it reads from a
// file, or without user id and password), switches autocommit off as the
// system does, runs each statement in turn, prints result rows with the
// values separated by tabs (NULL for a null), and commits at the end. A
// failing statement ends the run with its SQLSTATE and message, unless
// keep-going is set. The password never appears in its output.
#pragma once

#include <string>
#include <vector>

struct ZYRVantraSqlOptions {
    std::string dsn;
    std::string user;
    std::string passwordFile;
    bool implicit = false;
    bool info = false;
    bool keepGoing = false;
    bool rollback = false;
    std::vector<std::string> statements;
};

class ZYRVantraSqlTool {
public:
    // Exit status: 0 all went well, 1 a connect or statement failed.
    static int run(const ZYRVantraSqlOptions& options);
};
