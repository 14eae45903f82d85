// Environment report, trace helpers and the assertion catcher.
#include "kernel/base/ZYREnvChecks.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The variables cover the different rules: PASSWORD within a name, TOKEN in mixed case, a name
// ending in PWD, and PWD= within a value.
TEST(EnvChecks, ReportMasksSecretsAndShowsUnsetVariables) {
    setenv("ZYR_DB_PASSWORD", "s3cr3t", 1);
    setenv("PGPASSWORD", "pg1", 1);
    setenv("DSN_X", "DSN=d;PWD=zz", 1);
    setenv("API_Token", "tk9", 1);
    setenv("DBPWD", "pw7", 1);
    setenv("ZYR_PLAIN", "visible", 1);
    unsetenv("LIBPATH");
    // Set by hand so that the first step of the report has an error to show; ENOENT is the 2
    // expected below.
    errno = ENOENT;
    std::ostringstream os;
    zyrEnvChecks(os);
    std::string r = os.str();
    // Searches the whole report, so a secret shown in any section fails the test.
    for (const char* secret : {"s3cr3t", "pg1", "PWD=zz", "tk9", "pw7"}) {
        EXPECT_FALSE(has(r, secret)) << secret;
    }
    EXPECT_TRUE(has(r, "Before EnvCheck errno=2 "));
    EXPECT_TRUE(has(r, "ZYR_DB_PASSWORD='********'\n"));
    EXPECT_TRUE(has(r, "DSN_X='********'\n"));
    EXPECT_TRUE(has(r, "ZYR_PLAIN='visible'\n"));
    EXPECT_TRUE(has(r, "LIBPATH = NULL\n"));
    EXPECT_TRUE(has(r, "gethostname() = '"));
    EXPECT_TRUE(has(r, "  pw_name  = "));
    EXPECT_TRUE(has(r, "getgroups() = [ "));
    EXPECT_TRUE(has(r, "successfully wrote 10000 bytes to temporary file '"));
    EXPECT_TRUE(has(r, "\nEOF\n"));
    // The working directory is shown, with the permissions along its path.
    if (const char* pwd = std::getenv("PWD")) {
        // PWD ends in PWD like a password variable but must stay readable.
        EXPECT_TRUE(has(r, std::string("PWD='") + pwd + "'"));
    }
    EXPECT_TRUE(has(r, "'/': st_mode="));
    EXPECT_EQ(errno, 0);
    // The environment belongs to the whole test process, so later tests would see these values.
    for (const char* n :
         {"ZYR_DB_PASSWORD", "PGPASSWORD", "DSN_X", "API_Token", "DBPWD", "ZYR_PLAIN"}) {
        unsetenv(n);
    }
}

TEST(EnvChecks, ShowEnvVar) {
    setenv("ZYR_T_VAR", "a b", 1);
    unsetenv("ZYR_T_NONE");
    std::ostringstream os;
    zyrTraceShowEnvVar("ZYR_T_VAR", os);
    zyrTraceShowEnvVar("ZYR_T_NONE", os);
    EXPECT_EQ(os.str(), "ZYR_T_VAR = 'a b'\nZYR_T_NONE = NULL\n");
    unsetenv("ZYR_T_VAR");
}

TEST(EnvChecks, TryWrite) {
    std::ostringstream ok;
    EXPECT_EQ(zyrTraceTryWrite("zyrenv_trywrite", 5, ok), 0);
    EXPECT_EQ(ok.str(), "successfully wrote 5 bytes to temporary file 'zyrenv_trywrite'\n");
    // The file must be gone after a successful write.
    EXPECT_NE(access("zyrenv_trywrite", F_OK), 0);

    std::ostringstream bad;
    // A leftover error would add a line at the front and break the exact comparison.
    errno = 0;
    EXPECT_EQ(zyrTraceTryWrite("no/such/dir/f", 5, bad), -1);
    EXPECT_EQ(bad.str(), std::string("tryWrite:open errno=2 ") + std::strerror(ENOENT) +
                             "\ncould not open temporary file 'no/such/dir/f'\n");
    EXPECT_EQ(errno, 0);
}

TEST(EnvChecks, SystemCallReadsTheOutputThroughAPipe) {
    std::ostringstream os;
    // The heading keeps the blanks as given, while echo gets two separate arguments and joins them
    // with one blank.
    zyrTraceSystemCall("echo  hello   world", os);
    EXPECT_EQ(os.str(), "shellCmd: 'echo  hello   world' rc=0\nhello world\nEOF\n");

    std::ostringstream shell;
    // Without a shell, $HOME is not replaced and ;date is not run, so echo prints both as they
    // stand.
    zyrTraceSystemCall("echo $HOME;date", shell);
    EXPECT_EQ(shell.str(), "shellCmd: 'echo $HOME;date' rc=0\n$HOME;date\nEOF\n");

    std::ostringstream missing;
    zyrTraceSystemCall("zyr-no-such-command x", missing);
    // The command never starts, so rc keeps -1 and the error number comes from posix_spawnp.
    EXPECT_TRUE(has(missing.str(), "shellCmd: 'zyr-no-such-command x' rc=-1\nsystem(.) errno=2 "));
    EXPECT_TRUE(has(missing.str(), "no output read\n"));
}

// Writes to std::cerr because death tests match their pattern against the error output.
void recordingHandler(const char* e, const char* f, int l) {
    std::cerr << "handler:" << e << ":" << f << ":" << l;
}

TEST(AssertCatcher, ReportsAndAborts) {
    // This style runs the test program anew for each death test instead of only forking it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(zyrCatchAssertException("x > 0", "f.cpp", 12),
                 "^ZYR Assertion failed: x > 0, file f.cpp, line 12\n$");
    EXPECT_EXIT(
        {
            if (zyrSetAssertHandler(recordingHandler) != nullptr) {
                // A handler installed earlier would end the child normally with 1, which fails the
                // expected SIGABRT.
                std::_Exit(1);
            }
            zyrCatchAssertException("a", "b.cpp", 3);
        },
        ::testing::KilledBySignal(SIGABRT), "^handler:a:b.cpp:3$");
    // The recording handler was installed only in the child process, so this process still has
    // none.
    EXPECT_EQ(zyrSetAssertHandler(nullptr), nullptr);
}

} // namespace
