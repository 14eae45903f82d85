// Jobs on the server host: the daemon's job procedures through the job
// client, as the test users, with the test programs in the installation
// directory of a daemon of the test's own.
#include "tests/jobs/JobsTestSupport.h"
#include "tests/rpc/RpcServerTest.h"

#include <grp.h>
#include <sys/inotify.h>

namespace {

using jobtest::linesOf;
using jobtest::readText;

class RemoteJobs : public RpcServer {
protected:
    void SetUp() override {
        RpcServer::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The MPI launcher's leave to run as root, which no job may get.
        startDaemon(
            "jobs",
            "ZYR_TEST_PASSWORD=x OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1");
    }

    void TearDown() override {
        ZYRBase::setUserId("");
        ZYRBase::setPassword("");
        closeConnection();
        if (!started_.empty())
            stopInstance(started_);
        RpcServer::TearDown();
    }

    void startDaemon(const std::string& name, const std::string& settings) {
        if (!started_.empty())
            stopInstance(started_);
        ASSERT_TRUE(startInstance(name, settings, daemon_));
        started_ = name;
        use(daemon_);
        jobtest::makeBin(daemon_.bin, {"exit", "record", "pause", "gate"});
        const std::string build = buildDir() + "/tests/zyrjobrank";
        fs::copy_file(build, daemon_.bin + "/zyrjobrank", fs::copy_options::overwrite_existing);
        fs::copy_file(environment("ZYR_BIN_DIR") + "/tmrun", daemon_.bin + "/tmrun",
                      fs::copy_options::overwrite_existing);
    }

    std::unique_ptr<ZYRRemoteJob> job(const std::string& program, const std::string& parameters,
                                      long noWait, long processes = 0,
                                      const std::string& user = "zyrt1",
                                      const std::string* password = nullptr) {
        int rc = -1;
        auto made = std::make_unique<ZYRRemoteJob>(rc, "127.0.0.1", program, parameters, user,
                                                   password != nullptr ? *password : pw(user),
                                                   noWait, processes);
        EXPECT_EQ(rc, 0);
        return made;
    }

    // A job read back from a saved form for the session's user.
    std::unique_ptr<ZYRRemoteJob> loaded(const std::string& saved, const std::string& user) {
        ZYRBase::setUserId(user);
        ZYRBase::setPassword(pw(user));
        std::istringstream in(saved);
        return std::make_unique<ZYRRemoteJob>(in, 0);
    }

    std::string fifo(const std::string& name) {
        const std::string at = dir_ + "/" + name;
        mkfifo(at.c_str(), 0666);
        chmod(at.c_str(), 0666);
        return at;
    }

    size_t logSize() { return readFile(daemon_.log).size(); }
    std::string logSince(size_t offset) { return readFile(daemon_.log).substr(offset); }

    Instance daemon_;
    std::string started_;
};

// Waits for a daemon job to leave "running" (the test let it end).
bool waitRemoteJob(ZYRRemoteJob& job, ZYR_JobState& state, int& exitCode) {
    return jobtest::settles([&] {
        char* text = nullptr;
        return job.getState(state, exitCode, &text) == 0 && state != ZYR_JobRunning;
    });
}

std::set<std::string> wordsOf(const std::string& text) {
    std::istringstream in(text);
    std::set<std::string> words;
    for (std::string word; in >> word;)
        words.insert(word);
    return words;
}

TEST_F(RemoteJobs, AJobRunsAsTheUserAndGetsNothingOfTheDaemon) {
    const std::string groupsBefore = readFile(daemon_.dir + "/groups");
    ZYR_JobState state = ZYR_JobUndefined;
    int exitCode = 0;
    char* text = nullptr;
    EXPECT_EQ(job("exit", "3", 0)->start(state, exitCode, &text), 0) << (text ? text : "");
    EXPECT_EQ(state, ZYR_JobExited);
    EXPECT_EQ(exitCode, 3);

    const std::string out = dir_ + "/record.out";
    EXPECT_EQ(job("record", out, 0)->start(state, exitCode, &text), 0);
    EXPECT_EQ(state, ZYR_JobExited);
    EXPECT_EQ(ownerOf(out), "zyrt1");
    std::map<std::string, std::string> values;
    std::set<std::string> descriptors;
    std::vector<std::string> variables;
    for (const std::string& line : linesOf(readText(out))) {
        const size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "fd")
            descriptors.insert(value);
        else if (key == "env")
            variables.push_back(value);
        else
            values[key] = value;
    }
    EXPECT_EQ(values["uid"] + "\n", shell("id -u zyrt1"));
    EXPECT_EQ(wordsOf(values["groups"]), wordsOf(shell("id -G zyrt1")));
    EXPECT_EQ(descriptors, (std::set<std::string>{"0", "1", "2", "out"}));
    const std::string home = shell("getent passwd zyrt1 | cut -d: -f6");
    std::map<std::string, std::string> environment;
    for (const std::string& variable : variables) {
        const size_t equals = variable.find('=');
        environment[variable.substr(0, equals)] = variable.substr(equals + 1);
        std::string upper = variable.substr(0, equals);
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(upper.find("PASSWORD"), std::string::npos) << variable;
        EXPECT_NE(variable.rfind("OMPI_ALLOW_RUN_AS_ROOT", 0), 0u) << variable;
    }
    EXPECT_EQ(environment["HOME"] + "\n", home);
    EXPECT_EQ(environment["ZYR_MNB_DIR"] + "\n", home);
    EXPECT_EQ(environment["USER"], "zyrt1");

    // The daemon itself is still root with its own groups.
    const std::string status = readFile("/proc/" + std::to_string(daemon_.pid) + "/status");
    for (const std::string& line : linesOf(status)) {
        if (line.rfind("Uid:", 0) == 0 || line.rfind("Gid:", 0) == 0) {
            EXPECT_EQ(wordsOf(line.substr(4)), (std::set<std::string>{"0"})) << line;
        }
        if (line.rfind("Groups:", 0) == 0) {
            EXPECT_EQ(line + "\n", groupsBefore);
        }
    }
}

TEST_F(RemoteJobs, ARefusedCallerGetsARecordOfItsConnectionOnly) {
    const size_t before = logSize();
    const std::string marker = dir_ + "/ran";
    const std::string wrong = "not-" + pw("zyrt1");
    auto refused = job("exit", "0 " + marker, 1, 0, "zyrt1", &wrong);
    char* text = nullptr;
    ASSERT_EQ(refused->start(&text), 0);
    ZYR_JobState state = ZYR_JobUndefined;
    int exitCode = 0;
    ASSERT_EQ(refused->getState(state, exitCode, &text), 0);
    EXPECT_EQ(state, ZYR_JobNotStarted);
    EXPECT_EQ(exitCode, -1);
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(logSince(before).find("process pid="), std::string::npos);

    // Another connection cannot reach it, and it went with its own.
    const std::string saved = jobtest::savedForm(*refused);
    refused->setCleanUp(0);
    closeConnection();
    auto other = loaded(saved, "zyrt1");
    EXPECT_EQ(other->getState(state, exitCode, &text), 233);
}

TEST_F(RemoteJobs, OnlyTheOwnerReachesAJob) {
    auto owned = job("pause", "-", 1);
    char* text = nullptr;
    ASSERT_EQ(owned->start(&text), 0);
    const std::string saved = jobtest::savedForm(*owned);
    closeConnection();
    {
        auto stranger = loaded(saved, "zyrt2");
        stranger->setCleanUp(1);
        ZYR_JobState state = ZYR_JobUndefined;
        int exitCode = 0;
        EXPECT_EQ(stranger->getState(state, exitCode, &text), 233);
        EXPECT_EQ(stranger->abort(&text), 232);
    }
    closeConnection();
    ZYR_JobState state = ZYR_JobUndefined;
    int exitCode = 0;
    ASSERT_EQ(owned->getState(state, exitCode, &text), 0);
    EXPECT_EQ(state, ZYR_JobRunning);

    // The right slot under another tag names nothing.
    const int handle = jobtest::handleOf(*owned);
    std::string forged = saved;
    forged.replace(forged.find("\n" + std::to_string(handle) + "\n"),
                   std::to_string(handle).size() + 2, "\n" + std::to_string(handle + 512) + "\n");
    EXPECT_EQ(loaded(forged, "zyrt1")->getState(state, exitCode, &text), 233);

    ASSERT_EQ(owned->abort(&text), 0);
    ASSERT_TRUE(waitRemoteJob(*owned, state, exitCode));
    EXPECT_EQ(state, ZYR_JobAborted);
}

TEST_F(RemoteJobs, ASecondProcessFollowsAndReleasesADetachedJob) {
    const std::string gate = fifo("gate");
    auto started = job("gate", gate + " 4", 1);
    char* text = nullptr;
    ASSERT_EQ(started->start(&text), 0);
    started->setCleanUp(0);
    const std::string savedFile = dir_ + "/job.saved";
    writeFile(savedFile, jobtest::savedForm(*started));
    { std::ofstream open(gate); }
    const std::string client = (quoted)(buildDir() + "/tests/zyrjobclient");
    const std::string output =
        shell("env ZYR_TEST_USER=zyrt1 ZYR_TEST_USER_PASSWORD=" + (quoted)(pw("zyrt1")) + " " +
              client + " follow " + savedFile + " 2>&1");
    EXPECT_EQ(output, "0 3 4\n");
    ZYR_JobState state = ZYR_JobUndefined;
    int exitCode = 0;
    EXPECT_EQ(started->getState(state, exitCode, &text), 233) << "the job was not released";
}

TEST_F(RemoteJobs, TheLocalSocketStartsJobsAsItsCaller) {
    const std::string out = dir_ + "/socket.out";
    // The copy that the test user can reach, wherever the build tree lies.
    const std::string client = (quoted)(daemon_.exec + "/zyrjobclient");
    const std::string run = "env LD_LIBRARY_PATH=" + (quoted)(daemon_.exec + "/lib") +
                            " ZYR_SERVER_PROGRAM=" + daemon_.program +
                            " ZYR_SERVER_SOCKET=" + (quoted)(daemon_.socket) + " " + client +
                            " start 127.0.0.1 record " + out;
    EXPECT_EQ(shell("setpriv --reuid=zyrt1 --regid=zyrt1 --init-groups " + run + " 2>&1"),
              "0 3 0\n");
    EXPECT_EQ(ownerOf(out), "zyrt1");
    // Root is refused there unless the daemon allows it.
    EXPECT_EQ(shell(run + " 2>&1"), "0 1 -1\n");
    startDaemon("jobsroot", "ZYR_SERVER_ALLOW_ROOT=1");
    const std::string rooted = "env ZYR_SERVER_PROGRAM=" + daemon_.program +
                               " ZYR_SERVER_SOCKET=" + (quoted)(daemon_.socket) + " " + client +
                               " start 127.0.0.1 exit 5";
    EXPECT_EQ(shell(rooted + " 2>&1"), "0 3 5\n");
}

TEST_F(RemoteJobs, ParallelJobsRunTheirTasksAsTheUser) {
    const std::string out = dir_ + "/ranks";
    fs::create_directories(out);
    chown(out.c_str(), uidOf("zyrt1"), uidOf("zyrt1"));
    ZYR_JobState state = ZYR_JobUndefined;
    int exitCode = 0;
    char* text = nullptr;
    EXPECT_EQ(job("zyrjobrank", out + " 0", 0, 3)->start(state, exitCode, &text), 0);
    EXPECT_EQ(state, ZYR_JobExited);
    EXPECT_EQ(exitCode, 0);
    for (const char* rank : {"0", "1", "2"})
        EXPECT_EQ(ownerOf(out + "/rank." + rank), "zyrt1") << rank;

    auto sleeper = job("pause", "-", 1, 3);
    ASSERT_EQ(sleeper->start(&text), 0);
    ASSERT_EQ(sleeper->abort(&text), 0);
    ASSERT_TRUE(waitRemoteJob(*sleeper, state, exitCode));
    EXPECT_EQ(state, ZYR_JobAborted);
    // Other tests may run programs as zyrt1 meanwhile: look for this job's
    // own tasks (the bracket keeps the pattern from matching pgrep's shell).
    EXPECT_EQ(shell("pgrep -u zyrt1 -f '" + daemon_.bin + "/[p]ause'"), "")
        << "a task of the aborted job runs on";
}

TEST_F(RemoteJobs, AStartWithoutAnswerIsNotSentAgain) {
    const std::string marker = dir_ + "/once";
    const size_t before = logSize();
    setenv("ZYR_CS_TIMEOUT", "1", 1);
    ASSERT_EQ(kill(daemon_.pid, SIGSTOP), 0);
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dir_.c_str(), IN_CLOSE_WRITE), 0);
    char* text = nullptr;
    const int rc = job("exit", "0 " + marker, 1)->start(&text);
    kill(daemon_.pid, SIGCONT);
    EXPECT_EQ(rc, 204);
    EXPECT_NE(text, nullptr);
    unsetenv("ZYR_CS_TIMEOUT");
    // The one start runs once the daemon goes on.
    pollfd descriptor{watch, POLLIN, 0};
    EXPECT_EQ(poll(&descriptor, 1, 60000), 1);
    close(watch);
    // A round trip: the daemon has served what came before.
    auto probe = loaded("127.0.0.1\nexit\n\n0\n0\n", "zyrt1");
    ZYR_JobState state = ZYR_JobUndefined;
    int exitCode = 0;
    EXPECT_EQ(probe->getState(state, exitCode, &text), 233);
    EXPECT_EQ(linesOf(readFile(marker)).size(), 1u);
    EXPECT_EQ(countOf(logSince(before), "rpc_startjob() called..."), 1);
}

TEST_F(RemoteJobs, RestartsLongPasswordsAndAMissingInstallationDirectory) {
    const std::string pidFile = dir_ + "/pause.pid";
    auto running = job("pause", pidFile, 1);
    char* text = nullptr;
    ASSERT_EQ(running->start(&text), 0);
    running->setCleanUp(0);
    const std::string program = daemon_.program;
    startDaemon("jobs", "ZYR_SERVER_PROGRAM=" + program);
    ZYR_JobState state = ZYR_JobUndefined;
    int exitCode = 0;
    EXPECT_EQ(running->getState(state, exitCode, &text), 233);
    EXPECT_EQ(job("exit", "2", 0)->start(state, exitCode, &text), 0);
    EXPECT_EQ(state, ZYR_JobExited);
    EXPECT_EQ(exitCode, 2);

    const std::string tooLong(17, 'p');
    EXPECT_EQ(job("exit", "0", 0, 0, "zyrt1", &tooLong)->start(state, exitCode, &text), 204);
    EXPECT_NE(text, nullptr);

    startDaemon("jobsnobin", "ZYR_BIN_DIR=");
    EXPECT_EQ(job("exit", "0", 0)->start(state, exitCode, &text), 231);
    // The job of the first daemon was left running when it ended.
    const pid_t pause = static_cast<pid_t>(std::atoi(readFile(pidFile).c_str()));
    if (pause > 0)
        kill(pause, SIGHUP);
}

TEST_F(RemoteJobs, TextsThatCannotBeConvertedStartNothing) {
    // Here: a character beyond the network code page; nothing is sent.
    const size_t before = logSize();
    char* text = nullptr;
    EXPECT_EQ(job("exit", "0 \xF0\x9F\x98\x80", 1)->start(&text), 254);
    auto probe = loaded("127.0.0.1\nexit\n\n0\n0\n", "zyrt1");
    ZYR_JobState state = ZYR_JobUndefined;
    int exitCode = 0;
    EXPECT_EQ(probe->getState(state, exitCode, &text), 233);
    EXPECT_EQ(countOf(logSince(before), "rpc_startjob() called..."), 0);

    // There: a program name the daemon cannot convert (a lone surrogate).
    CLIENT* client = tcpClient(daemon_);
    ClientCloser closer{client};
    Wire wire;
    zyr_jb_job argument{};
    char bad[] = {'\xd8', '\x00', '\x00', '\x00'};
    argument.program_name.program_name_val = bad;
    argument.program_name.program_name_len = sizeof bad;
    argument.parameters.parameters_val = wire.text("0", argument.parameters.parameters_len);
    wire.user(argument.user, "zyrt1", pw("zyrt1"));
    const zyr_jb_context* reply = zyr_rpc_startjob_6(&argument, client);
    ASSERT_NE(reply, nullptr) << clnt_sperror(client, "startjob");
    EXPECT_EQ(reply->rc, 12);
}

} // namespace
