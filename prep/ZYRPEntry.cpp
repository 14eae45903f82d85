// The run of zyrprepfn.
#include "prep/ZYRPEntry.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "prep/ZYRPDispatch.h"

#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {
// Runs one processing function from the command line: it reads the options, opens the parameter
// file, looks up the function by its code, constructs it from the stream and executes it. Each
// failure on the way ends the run with -1 for a bad command line or -2 for what follows.
constexpr ZYR_Component component = 1;
}

ZYRPExit zyrprepRun(int argc, char** argv, std::ostream& err) {
    std::string code, file;
    bool unrecognized = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-f" || a == "-p") {
            if (i + 1 >= argc) {
                // A final option without its value leaves that value missing.
                (a == "-f" ? code : file).clear();
                break;
            }
            (a == "-f" ? code : file) = argv[++i];
        } else {
            err << "Error: Unrecognized command line option '" << a << "'\n";
            unrecognized = true;
        }
    }
    // Tested after the loop, so that every unknown option is reported and not just the first.
    if (unrecognized) {
        return {-1, false};
    }
    if (file.empty()) {
        err << "Error: Parameter file name not supplied on command line.\n";
        return {-1, true};
    }
    if (code.empty()) {
        err << "Error: Processing function not supplied on command line.\n";
        return {-1, true};
    }
    // The argument array needs writable, null-terminated strings, so the file name is copied into
    // a buffer.
    std::vector<char> name(file.begin(), file.end());
    name.push_back('\0');
    char program[] = "zyrprepfn";
    char* args[] = {program, name.data(), nullptr};
    std::ifstream in;
    if (ZYRMiningParameters::commandLineParams(2, args, in) != 0) {
        return {-2, true};
    }
    // The code is looked up in upper case, so "emv" finds "EMV".
    for (char& c : code) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    const ZYRPDispatchEntry* entry = zyrpFindFunction(code);
    if (entry == nullptr) {
        return {ZYRMsg::exception(-2, component, 4854, code.c_str()), true};
    }
    short rc = 0;
    std::unique_ptr<ZYRPParameterSettings> function(entry->factory(rc, in));
    if (!function) {
        return {ZYRMsg::exception(-2, component, 4857), true};
    }
    // An object can exist although its load failed; any nonzero code, even a positive one,
    // prevents execution.
    if (rc != 0) {
        return {-2, true};
    }
    ZYRMsg::trace(component, 4890, "Executing processing function");
    short result = function->execute();
    // The function is destroyed first, so the final status comes after its destructor's trace.
    function.reset();
    ZYRMiningParameters::writeStatus(4872, 1, -1.0, 0, -1.0, 4883);
    return {result, true};
}
