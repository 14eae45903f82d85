// zyrvantra-sql --dsn NAME [--user NAME --password-file FILE | --implicit]
//               [--info] [--keep-going] [--rollback] [-e SQL]...
#include "platform/vantra/tools/ZYRVantraSqlTool.h"

#include <cstring>
#include <iostream>
#include <string>

namespace {

// Turns the command line into one ZYRVantraSqlOptions and hands it to ZYRVantraSqlTool::run, whose
// result becomes the exit status. Parsing stops at the first unknown option or missing value, so
// no statement runs from a malformed line. Status 2 marks such a line, apart from run's own 0 and
// 1.
int usage() {
    std::cerr << "usage: zyrvantra-sql --dsn NAME [--user NAME --password-file FILE | --implicit]\n"
                 "                     [--info] [--keep-going] [--rollback] [-e SQL]...\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    ZYRVantraSqlOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Advances i past the value it takes, so the loop doesn't read it as an option. The next
        // argument is taken whatever it looks like: "--dsn --info" names the data source "--info".
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string statement;
        if (a == "--dsn") {
            if (!value(options.dsn)) {
                return usage();
            }
        } else if (a == "--user") {
            if (!value(options.user)) {
                return usage();
            }
        } else if (a == "--password-file") {
            if (!value(options.passwordFile)) {
                return usage();
            }
        } else if (a == "--implicit") {
            options.implicit = true;
        } else if (a == "--info") {
            options.info = true;
        } else if (a == "--keep-going") {
            options.keepGoing = true;
        } else if (a == "--rollback") {
            options.rollback = true;
        } else if (a == "-e") {
            if (!value(statement)) {
                return usage();
            }
            options.statements.push_back(statement);
        } else {
            return usage();
        }
    }
    // An empty value counts as not given.
    if (options.dsn.empty() || (!options.user.empty() && options.passwordFile.empty())) {
        return usage();
    }
    return ZYRVantraSqlTool::run(options);
}
