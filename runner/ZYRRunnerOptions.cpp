// The runner's command line and usage text.
#include "runner/ZYRRunnerOptions.h"

#include "tools/common/ZYRToolPassword.h"

#include <cstdlib>
#include <cstring>
#include <ostream>

namespace {

// Turns the argument vector into a ZYRRunnerOptions in one left-to-right pass, then resolves
// session values on request. zyrRunnerParse compares whole strings through is() and writes
// straight into the caller's object, so after a refusal the fields set so far keep their values.
// The environment is not consulted while parsing: zyrRunnerValue and zyrRunnerPassword look there
// later, when the filled object is passed to them.
bool is(const char* argument, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (std::strcmp(argument, name) == 0)
            return true;
    return false;
}

} // namespace

// The parser does not derive anything from this text, so a new option has to be added in both
// places. Spellings such as -errorlog, -cd, -sync and -trace are accepted without being listed
// here.
void zyrRunnerUsage(std::ostream& err, bool verbose) {
    err << "Usage : zyrrunner [Options] MiningBaseName SettingsName\n"
           "          MiningBaseName and SettingsName are names of your mining base and\n"
           "          settings as shown in the GUI. Note that names containing blanks\n"
           "          must be quoted within \" or '\n"
           "Options:\n"
           "   {-s | -server} Name\n"
           "          set server host name\n"
           "          default is $ZYR_SERVER if set, else local mode is used\n"
           "   {-u | -userid} Id\n"
           "          set user id, default is $ZYR_USERID if set\n"
           "   {-p | -password} PW\n"
           "          set user password, default is $ZYR_PASSWORD if set\n"
           "   -p-      read password from standard input\n"
           "   {-dbu | -dbuserid} DBUserId\n"
           "          set database userid\n"
           "          default is $ZYR_DB_USERID if set\n"
           "   {-dbp | -dbpassword} DBPassword\n"
           "          set database password\n"
           "          default is $ZYR_DB_PASSWORD if set\n"
           "   -result filename\n"
           "          export result (in Varnholt format, ZyrApi) to 'filename'\n"
           "   -savemnb\n"
           "          save changes, for example new results, in the mining base\n";
    if (verbose)
        err << "   -view\n"
               "          view result with default T.B. visualizer.\n";
    err << "Return codes of zyrrunner:\n"
           "   0 : success\n"
           "   1 : settings not found\n"
           "   2 : failed with error\n"
           "\n";
    err.flush();
}

int zyrRunnerParse(int argc, char** argv, ZYRRunnerOptions& o, std::ostream& err) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // With argc 3, "-s" at index 1 has a value, while at index 2 it has none and i is not
        // advanced.
        const bool hasValue = i + 1 < argc;
        // The options that take a value; as the last argument each counts
        // as not given.
        if (is(a, {"-s", "-server"})) {
            if (hasValue)
                o.host = argv[++i];
        } else if (is(a, {"-u", "-uid", "-userid"})) {
            if (hasValue)
                o.user = argv[++i];
        } else if (is(a, {"-p", "-pw", "-password"})) {
            if (hasValue) {
                // Copy first, then hide: zyrHideArgument overwrites the characters that argv[i]
                // points to, so the reverse order would store the mask as the password.
                o.password = argv[++i];
                zyrHideArgument(argv[i]);
            }
        } else if (is(a, {"-dbu", "-dbuid", "-dbuserid"})) {
            if (hasValue)
                o.dbUser = argv[++i];
        } else if (is(a, {"-dbp", "-dbpw", "-dbpassword"})) {
            if (hasValue) {
                o.dbPassword = argv[++i];
                zyrHideArgument(argv[i]);
            }
        } else if (is(a, {"-errorlog"})) {
            if (hasValue) {
                const char* file = argv[++i];
                // Truncation happens as soon as the option is read, so an existing log is emptied
                // even if a later argument is refused.
                o.errorLog = std::make_unique<std::ofstream>(file, std::ios::trunc);
                if (!*o.errorLog) {
                    err << "cannot write to error log file " << file;
                    err.flush();
                    return 2;
                }
            }
        } else if (is(a, {"-result"})) {
            if (hasValue)
                o.resultFile = argv[++i];
        } else if (is(a, {"-cd"})) {
            if (hasValue)
                o.checkDirectory = argv[++i];
        } else if (is(a, {"-p-"})) {
            o.readPassword = true;
        } else if (is(a, {"-savemnb"})) {
            o.saveMnb = true;
        } else if (is(a, {"-view"})) {
            o.view = true;
        } else if (is(a, {"-sync"})) {
            // The four mode options share one field and the last one wins: "-sync -norun" leaves
            // ZYRNoRun.
            o.mode = ZYRTestSync;
        } else if (is(a, {"-async"})) {
            o.mode = ZYRTestAsync;
        } else if (is(a, {"-checkonly"})) {
            o.mode = ZYRCheckOnly;
        } else if (is(a, {"-norun"})) {
            o.mode = ZYRNoRun;
        } else if (is(a, {"-v", "-verbose"})) {
            o.verbose = true;
        } else if (is(a, {"-trace"})) {
            // Names are tried after all option spellings, so an unknown "-bogus" becomes the
            // mining base name. An empty argument leaves the field empty, and the next name fills
            // it instead.
            o.trace = true;
        } else if (o.miningBase.empty()) {
            o.miningBase = a;
        } else if (o.settings.empty()) {
            o.settings = a;
        } else {
            err << "invalid option:" << a << std::endl;
            // Uses verbose as read so far; a "-v" behind the refused argument has no effect on the
            // text.
            zyrRunnerUsage(err, o.verbose);
            return 2;
        }
    }
    if (o.miningBase.empty() || o.settings.empty()) {
        err << "MiningBase or SettingsName missing" << std::endl;
        zyrRunnerUsage(err, o.verbose);
        return 2;
    }
    return 0;
}

std::optional<std::string> zyrRunnerValue(const std::optional<std::string>& option,
                                          const char* variable) {
    // Tests presence, not content: an option given as an empty string still hides the variable.
    // Likewise a variable set to nothing yields an empty string, not nullopt.
    if (option)
        return option;
    if (const char* value = std::getenv(variable))
        return std::string(value);
    return std::nullopt;
}

std::optional<std::string> zyrRunnerPassword(const ZYRRunnerOptions& options,
                                             const std::function<std::string()>& readPassword) {
    // Checked first, so "-p-" wins wherever it stands on the command line. Each call reads again,
    // so a caller should keep the result.
    if (options.readPassword)
        return readPassword();
    return zyrRunnerValue(options.password, "ZYR_PASSWORD");
}
