// The runner's main flow.
//
// The user id and the password are set before the server host: setting the
// host asks the server for its platform, and the daemon refuses a caller
// that has not logged in yet.
#include "runner/ZYRRunnerMain.h"

#include "api/core/ZYRBase.h"
#include "api/core/ZYRSettings.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/results/ZYRResult.h"
#include "runner/ZYRRunnerLookup.h"
#include "runner/ZYRRunnerRun.h"
#include "runner/ZYRRunnerState.h"
#include "tools/common/ZYRToolPassword.h"

#include <cstdlib>
#include <iostream>
#include <set>

namespace {

const char* const cvPasswordPrompt = "Password:";

// An unset directory variable takes the value of HOME.
void envvarDefaultHome(const char* variable) {
    // A variable that is set but empty counts as set and is kept. Without HOME there is nothing to
    // copy, so the variable stays unset.
    const char* home = std::getenv("HOME");
    if (std::getenv(variable) != nullptr || home == nullptr)
        return;
    if (zyrRunner().verbose)
        std::cout << "putenv(" << variable << "=" << home << ")" << std::endl;
    ::setenv(variable, home, 1);
}

void setSession(const ZYRRunnerOptions& o) {
    if (const auto user = zyrRunnerValue(o.user, "ZYR_USERID"))
        ZYRBase::setUserId(*user);
    // The prompt is handed over as a callback, so the terminal is only asked if zyrRunnerPassword
    // calls it.
    if (const auto password = zyrRunnerPassword(o, [] { return zyrGetPassword(cvPasswordPrompt); }))
        ZYRBase::setPassword(*password);
    // Unlike the user ids and passwords, which are skipped when no value is found, the host is set
    // in every case, with an empty name as the fallback.
    const std::string host = zyrRunnerValue(o.host, "ZYR_SERVER").value_or("");
    zyrHandleException(ZYRBase::setHostName(host), "setHostName");
    if (const auto dbUser = zyrRunnerValue(o.dbUser, "ZYR_DB_USERID"))
        ZYRBase::setVantraUserId(*dbUser);
    if (const auto dbPassword = zyrRunnerValue(o.dbPassword, "ZYR_DB_PASSWORD"))
        ZYRBase::setVantraPassword(*dbPassword);
}

} // namespace

int zyrRunnerMain(ZYRRunnerOptions& o) {
    // The shared state is filled before anything else because the helpers below, such as
    // envvarDefaultHome and zyrGetAnySettings, read their flags from it and not from the options.
    ZYRRunnerState& state = zyrRunner();
    state.verbose = o.verbose;
    state.trace = o.trace;
    state.checkDirectory = o.checkDirectory;
    // The state keeps a plain pointer to the log stream, so the options must outlive the last
    // error line. The cast gives both branches of the conditional one type.
    state.errorOut = o.errorLog ? static_cast<std::ostream*>(o.errorLog.get()) : &std::cerr;

    envvarDefaultHome("ZYR_MNB_DIR");
    envvarDefaultHome("ZYR_RES_DIR");
    if (state.verbose || state.trace) {
        const char* bin = std::getenv("ZYR_BIN_DIR");
        if (bin == nullptr && state.verbose)
            std::cout << "Warning: variable ZYR_BIN_DIR not set" << std::endl;
        else if (bin != nullptr && state.trace)
            std::cout << "ZYR_BIN_DIR='" << bin << "'" << std::endl;
    }
    setSession(o);

    if (state.verbose) {
        // Purely informative: the names are printed in sorted order and do not affect which base
        // is loaded.
        std::set<std::string> names;
        zyrHandleException(ZYRMiningBase::getMiningBaseNames(names), "get Mining Base Names");
        for (const std::string& name : names)
            std::cout << "mnb: \"" << name << "\"" << std::endl;
    }

    ZYRMiningBase* base = nullptr;
    const short loaded = ZYRMiningBase::load(o.miningBase, base);
    // Recorded before the return code is handled, so the shared state already knows the base if
    // that handling ends the run. zyrReleaseMiningBase takes no argument and depends on this
    // record.
    state.miningBase = base;
    zyrHandleException(loaded, "Load Mining Base");
    if (base == nullptr)
        zyrCleanExit("Load Mining Base : no mining base", 2);
    // Holds the code that decides on export and exit status. It starts as the code of the load,
    // and only ZYRRunOnly replaces it; the other modes go on with the load's code.
    short kept = loaded;

    if (state.verbose)
        zyrListAllSettings(*base);
    ZYRSettings* settings = zyrGetAnySettings(*base, o.settings);
    // The code below dereferences settings unconditionally and so relies on zyrCleanExit not
    // returning, as it does for a null base above.
    if (settings == nullptr)
        zyrCleanExit("Settings not found", 1);

    switch (o.mode) {
    case ZYRRunOnly:
        kept = zyrRunSettings(*settings);
        break;
    case ZYRTestSync:
        zyrTestSettings(*settings, ZYRTestSync);
        break;
    case ZYRTestAsync:
        zyrRunSettings(*settings);
        zyrTestSettings(*settings, ZYRCheckOnly);
        break;
    case ZYRCheckOnly:
        zyrTestSettings(*settings, ZYRCheckOnly);
        break;
    case ZYRNoRun:
        break;
    }

    // A result that cannot be exported stays in the mining base all the same.
    bool exportFailed = false;
    // A negative code skips viewing and export, but the changes to the base are still considered
    // for saving below.
    if (kept >= 0) {
        ZYRResult* result = zyrGetFinalResult(*settings);
        if (result == nullptr) {
            if (state.verbose)
                std::cout << "no result" << std::endl;
        } else {
            if (o.view)
                zyrLaunchDefaultBrowser(*result);
            if (o.resultFile) {
                if (state.verbose)
                    std::cout << "export to " << *o.resultFile << std::endl;
                const short exported = result->exportResult(*o.resultFile);
                // The failure is remembered here and only reported, so the flow still reaches the
                // saving step; it turns into the exit status at the end.
                exportFailed = exported < 0;
                zyrReportException(exported, " Export result ");
            }
        }
    }

    // An unchanged base is not written, even when saving was requested. A read-only base gives an
    // error line but leaves the exit status as it is.
    if (base->queryChange()) {
        if (o.saveMnb) {
            if (base->queryPermission() == 1) {
                if (state.verbose)
                    std::cout << "saving changes in mining base" << std::endl;
                zyrHandleException(base->save(), " save mnb ");
            } else {
                *state.errorOut << "cannot save changes, mining base is read-only" << std::endl;
            }
        } else if (state.verbose) {
            std::cout << "changes in mining base not saved" << std::endl;
        }
    }

    // From here on base, settings and result must not be used; the status needs only the two local
    // values.
    zyrReleaseMiningBase();
    // A run code of -1 gives 2, a run code of 0 with an export code of -5 also gives 2, and a
    // positive run code with a good export gives 0.
    const int status = kept < 0 || exportFailed ? 2 : 0;
    if (state.verbose)
        std::cout << "exit " << status << std::endl;
    return status;
}
