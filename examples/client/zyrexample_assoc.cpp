// zyrexample-assoc: the smallest client application. Settings objects are
// made by a client of the object model, not by the runner; this one creates
// association settings over a data object of a mining base and saves the
// base, so that zyrrunner can run them.
//
//   zyrexample-assoc [-s host] [-u user] [-p-] MiningBase DataObject Settings
//                    ItemField TransactionField MinSupport MinConfidence
//                    ResultName
//
// Server, user and password default to ZYR_SERVER, ZYR_USERID and
// ZYR_PASSWORD; "-p-" reads the password from standard input. ZYR_MNB_DIR
// and ZYR_RES_DIR default to HOME. The settings have no taxonomy, record
// filter or item constraints and no limit on the rule size; their result
// replaces an earlier one of the same name. An error of the object model is
// reported as "<context> : <number>,<text>" and ends with exit status 2.
#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/data/ZYRData.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rules/ZYRAssocSettings.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

ZYRMiningBase* cvBase = nullptr;

[[noreturn]] void leave(int status) {
    delete cvBase;
    std::exit(status);
}

void check(short rc, const char* context) {
    if (rc == 0)
        return;
    long number = 0;
    std::string text;
    if (ZYRException* exception = ZYRBase::getException()) {
        ZYR_ExceptionType type;
        exception->get(type, number, text);
    }
    std::cerr << context << " : " << number << "," << text << std::endl;
    if (rc < 0)
        leave(2);
}

[[noreturn]] void usage() {
    std::cerr << "Usage: zyrexample-assoc [-s host] [-u user] [-p-] MiningBase DataObject Settings"
                 " ItemField TransactionField MinSupport MinConfidence ResultName"
              << std::endl;
    std::exit(2);
}

// A percentage in the C locale, whole.
double percent(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        usage();
    return value;
}

// The password from standard input: on a terminal a line typed without
// echo after a prompt, otherwise the first word.
std::string readPassword() {
    std::string password;
    termios saved{};
    if (::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        std::cerr << "Password:" << std::flush;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        std::getline(std::cin, password);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::cerr << std::endl;
    } else {
        std::cin >> password;
    }
    return password;
}

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

int main(int argc, char** argv) {
    std::string host = variable("ZYR_SERVER");
    std::string user = variable("ZYR_USERID");
    const char* envPassword = std::getenv("ZYR_PASSWORD");
    bool passwordFromInput = false;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-s") == 0 && i + 1 < argc)
            host = argv[++i];
        else if (std::strcmp(argv[i], "-u") == 0 && i + 1 < argc)
            user = argv[++i];
        else if (std::strcmp(argv[i], "-p-") == 0)
            passwordFromInput = true;
        else
            names.push_back(argv[i]);
    }
    if (names.size() != 8)
        usage();
    const double minSupport = percent(names[5]);
    const double minConfidence = percent(names[6]);

    const char* home = std::getenv("HOME");
    for (const char* directory : {"ZYR_MNB_DIR", "ZYR_RES_DIR"})
        if (std::getenv(directory) == nullptr && home != nullptr)
            ::setenv(directory, home, 1);

    // The login comes before the host: setting a server host asks it for
    // its platform.
    if (!user.empty())
        ZYRBase::setUserId(user);
    if (passwordFromInput)
        ZYRBase::setPassword(readPassword());
    else if (envPassword != nullptr)
        ZYRBase::setPassword(envPassword);
    check(ZYRBase::setHostName(host), "setHostName");

    check(ZYRMiningBase::load(names[0], cvBase), "Load Mining Base");
    ZYRData* data = nullptr;
    check(cvBase->getElement(names[1], data), "get data object");
    if (data == nullptr) {
        std::cerr << "Data object not found" << std::endl;
        leave(2);
    }
    ZYRAssocSettings* settings = nullptr;
    check(ZYRAssocSettings::createObject(names[2], cvBase, data, nullptr, {}, {}, names[3],
                                         names[4], minConfidence, minSupport, 0, settings),
          "create settings");
    check(settings->setResultName(names[7], 1), "setResultName");
    check(cvBase->save(), "save mnb");
    delete cvBase;
    return 0;
}
