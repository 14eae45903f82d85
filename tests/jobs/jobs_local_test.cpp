// Local jobs: the job client with an empty host runs the job table in this
// process. Programs come from a temporary installation directory.
#include "api/core/ZYRRemoteSystemCall.h"
#include "api/rpc/ZYRCodePage.h"
#include "server/job/ZYRProcess.h"
#include "tests/jobs/JobsTestSupport.h"
#include "tests/support/api/ZYRDaemonTestHelpers.h"
#include "tests/support/api/ZYRFilesTestHelpers.h"

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <nl_types.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace jobtest;

namespace {

// The fixture gives each case its own scratch directory, whose bin directory holds copies of one
// test program under five names. Jobs go through the job table in this process, so they are
// children of the test itself. Objects created in a case body are destroyed before the scratch
// directory is removed.
class LocalJobs : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty path means that no scratch directory could be made. Going on would turn the bin
        // directory into /bin and copy the programs there; the fatal assertion leaves SetUp and
        // keeps the case body from running.
        ASSERT_FALSE(scratch_.path().empty());
        bin_ = makeBin(scratch_.path() + "/bin", {"exit", "record", "pause", "hup", "gate"});
        setenv("ZYR_BIN_DIR", bin_.c_str(), 1);
        // Each case starts without the table's handler.
        signal(SIGCHLD, SIG_DFL);
    }

    std::string path(const std::string& name) const { return scratch_.path() + "/" + name; }

    // The FIFO has to exist before the gate job starts and before openGate runs, since opening a
    // missing path for writing would create a plain file there. Mode 0600 is enough because the
    // job runs as a child of the test.
    std::string fifo(const std::string& name) const {
        const std::string at = path(name);
        mkfifo(at.c_str(), 0600);
        return at;
    }

    // A detached job of the local table.
    std::unique_ptr<ZYRRemoteJob> detached(const std::string& program,
                                           const std::string& parameters, long processes = 0) {
        int rc = -1;
        // The 1 before the process count goes with the start that returns at once; waited() passes
        // 0 there and uses the start that also fills in state and exit code. Job number and end
        // are then followed through the returned object, and destroying it can release the table
        // entry.
        auto job =
            std::make_unique<ZYRRemoteJob>(rc, "", program, parameters, "", "", 1, processes);
        EXPECT_EQ(rc, 0);
        char* text = nullptr;
        EXPECT_EQ(job->start(&text), 0) << program;
        return job;
    }

    // A waiting start; its result, final state and exit code.
    struct Outcome {
        int rc;
        ZYR_JobState state;
        int exitCode;
    };
    Outcome waited(const std::string& program, const std::string& parameters, long processes = 0) {
        int rc = -1;
        ZYRRemoteJob job(rc, "", program, parameters, "", "", 0, processes);
        EXPECT_EQ(rc, 0);
        // The state and exit code begin with values that no case expects together, so an outcome
        // the start left unfilled shows up: -99 differs from the -1 expected for programs that did
        // not exit normally.
        Outcome outcome{0, ZYR_JobUndefined, -99};
        char* text = nullptr;
        outcome.rc = job.start(outcome.state, outcome.exitCode, &text);
        return outcome;
    }

    Scratch scratch_;
    std::string bin_;
};

TEST_F(LocalJobs, WaitingStartsReportHowTheProgramEnded) {
    // In all these cases the start itself returns 0, even for a program that does not exist; how
    // it went is told by the state alone. The exit code is meaningful for exited jobs and is -1
    // for the others.
    const struct {
        const char* program;
        const char* parameters;
        ZYR_JobState state;
        int exitCode;
    } cases[] = {
        {"exit", "3", ZYR_JobExited, 3},
        {"exit", "0", ZYR_JobExited, 0},
        {"nosuchprogram", "", ZYR_JobNotStarted, -1},
        {"hup", "", ZYR_JobAborted, -1},
        // A program that exits 127 by itself cannot be told from one that
        // never ran.
        {"exit", "127", ZYR_JobNotStarted, -1},
    };
    for (const auto& c : cases) {
        const Outcome outcome = waited(c.program, c.parameters);
        EXPECT_EQ(outcome.rc, 0) << c.program << " " << c.parameters;
        EXPECT_EQ(outcome.state, c.state) << c.program << " " << c.parameters;
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.program << " " << c.parameters;
    }
}

TEST_F(LocalJobs, DetachedJobsAreFollowedAbortedAndReleased) {
    // Running, then exited with its code once the gate opens.
    const std::string gate = fifo("gate");
    auto job = detached("gate", gate + " 3");
    ZYR_JobState state = ZYR_JobUndefined;
    int exitCode = 0;
    char* text = nullptr;
    // This check cannot race with the program's end: the gate program waits on the FIFO until
    // openGate is called below.
    ASSERT_EQ(job->getState(state, exitCode, &text), 0);
    EXPECT_EQ(state, ZYR_JobRunning);
    // Opening a FIFO for writing blocks until a reader has it open, so this also works when the
    // program has not reached its own open yet, and no sleep is needed.
    openGate(gate);
    ASSERT_TRUE(waitLocalJob(*job, state, exitCode));
    EXPECT_EQ(state, ZYR_JobExited);
    EXPECT_EQ(exitCode, 3);
    // An ended job is not signalled again.
    EXPECT_EQ(job->abort(&text), 0);

    // A sleeper aborted through a second object read from the saved form.
    auto sleeper = detached("pause", "-");
    std::istringstream saved(savedForm(*sleeper));
    // Loading with 1 makes this object a second owner that releases the table entry when
    // destroyed. It stays in scope to the end of the case, so the original object can still ask
    // for the state below.
    ZYRRemoteJob loaded(saved, 1);
    EXPECT_EQ(loaded.abort(&text), 0);
    ASSERT_TRUE(waitLocalJob(loaded, state, exitCode));
    EXPECT_EQ(state, ZYR_JobAborted);
    EXPECT_EQ(sleeper->getState(state, exitCode, &text), 0);
    EXPECT_EQ(state, ZYR_JobAborted);
}

TEST_F(LocalJobs, ACleanedUpJobRunsOnAndIsReapedWhenItEnds) {
    const std::string gate = fifo("gate");
    auto job = detached("gate", gate + " 0");
    const std::string saved = savedForm(*job);
    // The pid has to be fetched while the table still knows the handle; after the reset below the
    // process can be reached only through this number.
    long pid = -1;
    ASSERT_EQ(zyr_getjobpid(handleOf(*job), &pid), 0);
    ASSERT_GT(pid, 0);
    job.reset();

    std::istringstream in(saved);
    // Loaded with 0, the object only asks about the old handle and does not try to release it
    // again. State and abort requests for a released handle fail with different numbers, 233 and
    // 232.
    ZYRRemoteJob stale(in, 0);
    ZYR_JobState state = ZYR_JobUndefined;
    int exitCode = 0;
    char* text = nullptr;
    EXPECT_EQ(stale.getState(state, exitCode, &text), 233);
    EXPECT_EQ(stale.abort(&text), 232);
    // Signal 0 delivers nothing and only checks that the process exists. Releasing the job must
    // drop the table entry without ending the program, which still waits at its gate.
    EXPECT_EQ(kill(static_cast<pid_t>(pid), 0), 0) << "the process was ended";

    openGate(gate);
    // A pidfd becomes readable when the process ends, which can be before its parent has collected
    // it. The check that follows therefore repeats until the /proc entry is gone too, which
    // happens only once the zombie is reaped.
    ASSERT_TRUE(waitProcessEnd(static_cast<pid_t>(pid)));
    EXPECT_TRUE(settles([&] { return processGone(static_cast<pid_t>(pid)); }))
        << "pid " << pid << " stays a zombie";
    EXPECT_EQ(zyrtest::shell("ps -o stat= -p " + std::to_string(pid)), "");
}

TEST(JobStates, TableStatesMapToClientStates) {
    // The values 1 to 6 are the table's states; 0, 7 and -1 lie just outside or below that range
    // and must come out as undefined instead of being passed through.
    const std::pair<int, ZYR_JobState> cases[] = {
        {1, ZYR_JobUndefined}, {2, ZYR_JobRunning},   {3, ZYR_JobStopped},
        {4, ZYR_JobExited},    {5, ZYR_JobAborted},   {6, ZYR_JobNotStarted},
        {0, ZYR_JobUndefined}, {7, ZYR_JobUndefined}, {-1, ZYR_JobUndefined},
    };
    for (const auto& [table, client] : cases)
        EXPECT_EQ(zyrClientJobState(table), client) << table;
}

TEST_F(LocalJobs, ArgumentsReachTheProgramAsGiven) {
    // 41 words: the output file and 40 more, all of them in order.
    const std::string out = path("record.out");
    std::string parameters = out;
    // Even numbers are preceded by two blanks and odd ones by one, giving "out  w2 w3  w4" and so
    // on. A run of blanks must count as one separator; otherwise empty arguments would appear and
    // shift the rest.
    for (int i = 2; i <= 41; ++i)
        parameters += (i % 2 == 0 ? "  w" : " w") + std::to_string(i);
    const Outcome outcome = waited("record", parameters);
    ASSERT_EQ(outcome.state, ZYR_JobExited);
    std::vector<std::string> arguments;
    for (const std::string& line : linesOf(readText(out)))
        if (line.rfind("arg=", 0) == 0)
            arguments.push_back(line.substr(4));
    // The count is the program's own path, the output file and the 40 words w2 to w41, so word i
    // is found at index i.
    ASSERT_EQ(arguments.size(), 42u);
    EXPECT_EQ(arguments[0], bin_ + "/record");
    EXPECT_EQ(arguments[1], out);
    for (int i = 2; i <= 41; ++i)
        EXPECT_EQ(arguments[static_cast<size_t>(i)], "w" + std::to_string(i));
}

TEST_F(LocalJobs, SeveralProcessesGoThroughTheLauncherOfTheInstallationDirectory) {
    const std::string bin = makeBin(path("mpibin"), {"tmrun", "x"});
    setenv("ZYR_BIN_DIR", bin.c_str(), 1);
    const std::string record = path("tmrun.args");
    // The variable reaches the launcher through the inherited environment and names the file its
    // arguments are read back from. It is removed after the start so that later jobs do not see
    // it.
    setenv("ZYR_JOB_TEST_RECORD", record.c_str(), 1);
    const Outcome outcome = waited("x", "a b", 4);
    unsetenv("ZYR_JOB_TEST_RECORD");
    EXPECT_EQ(outcome.state, ZYR_JobExited);
    // With four processes the job starts tmrun, which gets the count, then the full path of the
    // program, then its parameters split into words.
    const std::vector<std::string> expected = {bin + "/tmrun", "-np", "4", bin + "/x", "a", "b"};
    EXPECT_EQ(linesOf(readText(record)), expected);
}

TEST_F(LocalJobs, OnlyPlainNamesOfTheInstallationDirectoryStart) {
    // x beside the installation directory and a/b inside it would write
    // their marker if they ran.
    makeBin(scratch_.path(), {"x"});
    makeBin(bin_ + "/a", {"b"});
    const std::string marker = path("ran");
    // Both x and b exist as runnable files at the places these names lead to, so 231 can only come
    // from the check of the name. A plain name without a file is different: its start returns 0
    // and the state says not started.
    for (const char* name : {"../x", "a/b", ".", ".."}) {
        const Outcome outcome = waited(name, "0 " + marker);
        EXPECT_EQ(outcome.rc, 231) << name;
    }
    EXPECT_FALSE(fs::exists(marker));

    // Without an installation directory even a plain, existing name is refused with the same
    // number.
    unsetenv("ZYR_BIN_DIR");
    EXPECT_EQ(waited("exit", "0 " + marker).rc, 231);
    EXPECT_FALSE(fs::exists(marker));

    int rc = -1;
    // An empty program name is refused by the constructor already, through rc, so no start is
    // needed to see the 230.
    ZYRRemoteJob empty(rc, "", "", "a", "", "", 0, 0);
    EXPECT_EQ(rc, 230);
}

TEST_F(LocalJobs, AFullTableRefusesTheNextStartBeforeItsProgramRuns) {
    std::vector<std::unique_ptr<ZYRRemoteJob>> jobs;
    for (int i = 0; i < 500; ++i) {
        jobs.push_back(detached("pause", "-"));
        ASSERT_FALSE(HasFatalFailure());
    }
    const std::string marker = path("ran");
    int rc = -1;
    ZYRRemoteJob extra(rc, "", "pause", marker, "", "", 1, 0);
    char* text = nullptr;
    EXPECT_EQ(extra.start(&text), 236);
    EXPECT_FALSE(fs::exists(marker));
    // The refused child is gone, not left as a zombie: the 500 sleepers are
    // all the children there are.
    std::istringstream children(
        readText("/proc/self/task/" + std::to_string(getpid()) + "/children"));
    // The children file lists the child pids of one thread, here the main thread, whose thread id
    // equals the process id. Each word is one child, and a refused child left unreaped would make
    // it 501.
    size_t count = 0;
    for (std::string pid; children >> pid;)
        ++count;
    EXPECT_EQ(count, 500u);

    // All jobs are aborted before the first wait, so the 500 processes end side by side instead of
    // one after another.
    for (auto& job : jobs)
        EXPECT_EQ(job->abort(&text), 0);
    for (auto& job : jobs) {
        ZYR_JobState state = ZYR_JobUndefined;
        int exitCode = 0;
        ASSERT_TRUE(waitLocalJob(*job, state, exitCode));
        EXPECT_EQ(state, ZYR_JobAborted);
    }
}

TEST_F(LocalJobs, TheHandlerFollowsTheSideOfTheStarts) {
    setenv("ZYR_SERVER_SOCKET", "", 1);
    // A port where nothing listens.
    const int port = [] {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in in{};
        in.sin_family = AF_INET;
        in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname then reports. The socket
        // never listens and is closed again, so a connection to that port is refused.
        bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof in);
        socklen_t length = sizeof in;
        getsockname(fd, reinterpret_cast<sockaddr*>(&in), &length);
        close(fd);
        return ntohs(in.sin_port);
    }();
    setenv("ZYR_SERVER_PORT", std::to_string(port).c_str(), 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    std::string failed;
    ASSERT_EQ(setConverter(failed), 0) << failed;

    testing::internal::CaptureStdout();
    EXPECT_EQ(waited("exit", "0").state, ZYR_JobExited);
    EXPECT_EQ(waited("exit", "0").state, ZYR_JobExited);
    Outcome remote = [&] {
        int rc = -1;
        ZYRRemoteJob job(rc, "127.0.0.1", "exit", "0", "", "", 0, 0);
        Outcome o{0, ZYR_JobUndefined, 0};
        char* text = nullptr;
        o.rc = job.start(o.state, o.exitCode, &text);
        return o;
    }();
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(remote.rc, 201);
    // The first local start installs the handler, the second finds it in place and prints nothing,
    // and the remote start removes it because no local job is running any more. The remote start
    // itself fails with 201, as nothing listens on the port.
    EXPECT_EQ(output, "start sigchld_handler\nstop sigchld_handler\n");

    // With a local job running the handler stays, and that job still ends
    // as exited.
    const std::string gate = fifo("gate");
    testing::internal::CaptureStdout();
    // The handler was removed above, so this start announces it again. The job then stays at its
    // gate, and the failing remote start must leave the handler alone, or the end of this job
    // would go unnoticed.
    auto local = detached("gate", gate + " 3");
    int rc = -1;
    ZYRRemoteJob job(rc, "127.0.0.1", "exit", "0", "", "", 1, 0);
    char* text = nullptr;
    EXPECT_EQ(job.start(&text), 201);
    output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output, "start sigchld_handler\n");
    openGate(gate);
    ZYR_JobState state = ZYR_JobUndefined;
    int exitCode = 0;
    ASSERT_TRUE(waitLocalJob(*local, state, exitCode));
    EXPECT_EQ(state, ZYR_JobExited);
    EXPECT_EQ(exitCode, 3);
    unsetenv("ZYR_SERVER_PORT");
}

TEST_F(LocalJobs, WartKeepsItsChildBesideTheTable) {
    const std::string gate = fifo("gate");
    // The waiting gate job keeps the table's SIGCHLD handler active during the cases below. The
    // handler must leave children it does not know alone, because collecting them would take the
    // exit status away from wart.
    auto local = detached("gate", gate + " 0");
    const struct {
        const char* program;
        const char* parameters;
        bool kill;
        int result;
        int status;
    } cases[] = {
        {"exit", "3", false, 0, 3},
        {"pause", "-", true, 2, SIGKILL},
        {"exit", "127", false, 127, -5},
    };
    for (const auto& c : cases) {
        short rc = -1;
        ZYRProcess process(rc, bin_ + "/" + c.program, c.parameters, nullptr, 0, 0);
        ASSERT_EQ(rc, 0);
        if (c.kill)
            process.kill();
        // The -5 shows whether wart wrote a status. An exit with 3 gives result 0 and status 3, a
        // kill gives 2 and the signal number, and an exit with 127 gives 127 and leaves the -5 in
        // place.
        int status = -5;
        EXPECT_EQ(process.wart(&status), c.result) << c.program << " " << c.parameters;
        EXPECT_EQ(status, c.status) << c.program << " " << c.parameters;
    }
    // A child that someone else reaped: the outcome is unknown.
    short rc = -1;
    ZYRProcess process(rc, bin_ + "/exit", "3", nullptr, 0, 0);
    ASSERT_EQ(rc, 0);
    int reaped = 0;
    // Collecting the child here makes the later waitpid inside wart fail. It then returns -1, sets
    // the status to 0 and writes a warning to the error stream.
    ASSERT_EQ(waitpid(process.getPid(), &reaped, 0), process.getPid());
    testing::internal::CaptureStderr();
    int status = -5;
    EXPECT_EQ(process.wart(&status), -1);
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    const std::string pid = std::to_string(process.getPid());
    EXPECT_NE(warning.find("Warning: process " + pid + " terminated, result unknown.\n"),
              std::string::npos)
        << warning;
    EXPECT_NE(warning.find("waitpid for " + pid + " failed, errno="), std::string::npos) << warning;
    EXPECT_NE(warning.find(", unknown reason.\n"), std::string::npos) << warning;

    openGate(gate);
    ZYR_JobState state = ZYR_JobUndefined;
    int exitCode = 0;
    ASSERT_TRUE(waitLocalJob(*local, state, exitCode));
    EXPECT_EQ(state, ZYR_JobExited);
}

TEST_F(LocalJobs, TheProgramGetsNoDescriptorOfTheStarter) {
    // The file is opened without close-on-exec, so a plain fork and exec would hand it to the
    // program. A number of at least 3 makes sure that it is not taken for a standard stream.
    const int held = open(path("held").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(held, 3);
    const std::string out = path("record.out");
    ASSERT_EQ(waited("record", out).state, ZYR_JobExited);
    close(held);
    std::vector<std::string> descriptors;
    for (const std::string& line : linesOf(readText(out)))
        if (line.rfind("fd=", 0) == 0)
            descriptors.push_back(line.substr(3));
    // The order in which the program lists its descriptors does not matter after sorting; digits
    // come before letters, so "out" is last.
    std::sort(descriptors.begin(), descriptors.end());
    EXPECT_EQ(descriptors, (std::vector<std::string>{"0", "1", "2", "out"}));
}

TEST_F(LocalJobs, SavedFormAndTheCleanUpOfLoadedJobs) {
    // The saved form has one line each for host, program and parameters, with the handle in the
    // fourth line. Reading and saving again must give the same text, and a job with a host name
    // can be read without contacting that host.
    std::istringstream remote("server\nzyrassoc\n-a b\n17\n0\n");
    ZYRRemoteJob read(remote, 0);
    EXPECT_EQ(savedForm(read), "server\nzyrassoc\n-a b\n17\n0\n");

    const std::string gate = fifo("gate");
    auto job = detached("gate", gate + " 0");
    job->setCleanUp(0);
    const std::string saved = savedForm(*job);
    EXPECT_EQ(saved, "\ngate\n" + gate + " 0\n" + std::to_string(handleOf(*job)) + "\n0\n");

    // Each probe is a fresh object loaded with 0, so asking does not release the entry. A probe
    // that released it would make the next check fail for the wrong reason.
    auto answers = [&] {
        std::istringstream in(saved);
        ZYRRemoteJob probe(in, 0);
        ZYR_JobState state = ZYR_JobUndefined;
        int exitCode = 0;
        char* text = nullptr;
        return probe.getState(state, exitCode, &text) == 0;
    };
    {
        // The inner blocks matter: the release happens in the destructor, so each loaded object
        // has to be gone before the table is asked again.
        std::istringstream in(saved);
        ZYRRemoteJob readOnly(in, 0);
        EXPECT_EQ(readOnly.getCleanUp(), 0);
        EXPECT_EQ(readOnly.getReleaseAtReset(), 0);
    }
    EXPECT_TRUE(answers()) << "a job of a read-only mining base was released";
    {
        std::istringstream in(saved);
        ZYRRemoteJob kept(in, 1);
        kept.setCleanUp(0);
    }
    EXPECT_TRUE(answers()) << "a job whose clean-up flag was cleared was released";
    {
        std::istringstream in(saved);
        // The saved text is the same as before, so the 1 given at loading turns the clean-up flag
        // on. This block comes last because it removes the entry the other checks rely on.
        ZYRRemoteJob writable(in, 1);
        EXPECT_EQ(writable.getCleanUp(), 1);
    }
    EXPECT_FALSE(answers()) << "a job of a writable mining base was kept";
    openGate(gate);
}

TEST_F(LocalJobs, RemoteSystemCallsRunLocalJobs) {
    makeBin(scratch_.path(), {"x"});
    const struct {
        const char* program;
        const char* parameters;
        short result;
        long exitCode;
        long number;
        const char* insert;
    } cases[] = {
        {"exit", "3", 0, 3, 0, ""},
        {"nosuchprogram", "", -2, -1, 1567, "nosuchprogram"},
        {"hup", "", -2, -1, 1576, "hup"},
        {"../x", "0", -2, 0, 231, "../x"},
    };
    for (const auto& c : cases) {
        ZYRException* holder = nullptr;
        // The 99 shows that the call sets the exit code in every case: a refused name gives 0,
        // while a program that was not started or was aborted gives -1. The exception number for
        // the refused name is the job start's own 231.
        long exitCode = 99;
        EXPECT_EQ(ZYRRemoteSystemCall(c.program, c.parameters, "", exitCode, holder), c.result)
            << c.program;
        EXPECT_EQ(exitCode, c.exitCode) << c.program;
        EXPECT_EQ(zyrtest::numberOf(holder), c.number) << c.program;
        EXPECT_EQ(zyrtest::insertOf(holder), c.insert) << c.program;
        ZYRException::clear(holder);
    }
}

TEST(JobTexts, TheCatalogueHoldsTheJobMessages) {
    const std::string catalogue = env("ZYR_BIN_DIR") + "/zyr.cat";
    nl_catd texts = catopen(catalogue.c_str(), 0);
    ASSERT_NE(texts, reinterpret_cast<nl_catd>(-1)) << catalogue;
    for (int number : {230, 231, 232, 233, 236}) {
        // catgets returns its last argument when a message is missing, so passing null tells a
        // missing text from a present one. The numbers are those that failing job calls return in
        // the cases above.
        const char* text = catgets(texts, 2, number, nullptr);
        EXPECT_NE(text, nullptr) << number;
    }
    catclose(texts);
}

} // namespace
