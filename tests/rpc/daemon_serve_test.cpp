// The daemon keeps serving everyone: connections that never log in or stay
// idle are closed after their times, refused logins take the same time for
// every kind of account, a second daemon of a program number that answers
// refuses to start, mining bases and results are their owner's alone, and
// a job that cannot start names its reason to the client.
#include "tests/jobs/JobsTestSupport.h"
#include "tests/rpc/RpcServerTest.h"

#include "api/core/ZYRRemoteSystemCall.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rpc/ZYRRemoteJob.h"

#include <algorithm>
#include <rpc/pmap_clnt.h>
#include <shadow.h>

namespace {

// True once the daemon has closed the connection at fd.
bool closedByDaemon(int fd) {
    char byte;
    const ssize_t n = recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

int fdOf(CLIENT* client) {
    int fd = -1;
    clnt_control(client, CLGET_FD, reinterpret_cast<char*>(&fd));
    return fd;
}

// The TCP port the port mapper names for the program; 0 for none.
int mappedPort(const std::string& program) {
    sockaddr_in mapper{};
    mapper.sin_family = AF_INET;
    mapper.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return pmap_getport(&mapper, std::strtoul(program.c_str(), nullptr, 10), 6, IPPROTO_TCP);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class DaemonServe : public RpcServer {
protected:
    void TearDown() override {
        for (const std::string& name : started_)
            stopInstance(name);
        RpcServer::TearDown();
    }

    Instance start(const std::string& name, const std::string& settings) {
        Instance instance;
        EXPECT_TRUE(startInstance(name, settings, instance));
        started_.push_back(name);
        return instance;
    }

    // A getenv as the user on a connection of its own; its reply code.
    int servedOnce(const Instance& instance, const std::string& user) {
        CLIENT* client = tcpClient(instance);
        if (client == nullptr)
            return -100;
        ClientCloser closer{client};
        return getenvRaw(client, "ZYR_MNB_DIR", user, pw(user)).first;
    }

    std::vector<std::string> started_;
};

TEST_F(DaemonServe, IdleConnectionsFromOneAddressKeepNoUserOut) {
    const Instance serve = start("serve", "ZYR_SERVER_LOGIN_TIMEOUT=2");
    // A connection that logs in on its first call stays past the login time.
    CLIENT* early = tcpClient(serve);
    ClientCloser closeEarly{early};
    ASSERT_EQ(getenvRaw(early, "ZYR_MNB_DIR", "zyrt1", pw("zyrt1")).first, 0);

    std::vector<int> idle;
    for (int i = 0; i < 16; ++i) {
        const int fd = rawConnection(serve);
        ASSERT_GE(fd, 0);
        idle.push_back(fd);
    }
    // Another user over TCP is served once the silent ones are gone, which
    // the login time brings about; it does not wait for them to close.
    EXPECT_TRUE(eventually([&] { return servedOnce(serve, "zyrt2") == 0; }));
    EXPECT_TRUE(eventually([&] {
        return std::all_of(idle.begin(), idle.end(), [](int fd) { return closedByDaemon(fd); });
    }));
    for (const int fd : idle)
        close(fd);
    EXPECT_FALSE(closedByDaemon(fdOf(early)));
    EXPECT_EQ(getenvRaw(early, "ZYR_MNB_DIR", "zyrt1", pw("zyrt1")).first, 0);
    EXPECT_NE(readFile(serve.log).find("no authenticated call within 2 s"), std::string::npos);
}

TEST_F(DaemonServe, AConnectionWaitingForItsJobIsNotIdle) {
    const Instance serve = start("idle", "ZYR_SERVER_IDLE_TIMEOUT=2");
    jobtest::makeBin(serve.bin, {"pause"});
    use(serve);
    const std::string marker = dir_ + "/pause.pid";
    // The job's connection is the cached client; its last request comes
    // before that of the idle one.
    int rc = -1;
    ZYRRemoteJob job(rc, "127.0.0.1", "pause", marker, "zyrt1", pw("zyrt1"), 1, 1);
    ASSERT_EQ(rc, 0);
    char* text = nullptr;
    ASSERT_EQ(job.start(&text), 0);
    ASSERT_TRUE(eventually([&] { return std::atoi(readFile(marker).c_str()) > 0; }));
    ASSERT_NE(cl, nullptr);
    const int waiting = fdOf(cl);
    CLIENT* other = tcpClient(serve);
    ClientCloser closeOther{other};
    ASSERT_EQ(getenvRaw(other, "ZYR_MNB_DIR", "zyrt2", pw("zyrt2")).first, 0);
    EXPECT_TRUE(eventually([&] { return closedByDaemon(fdOf(other)); }));
    EXPECT_FALSE(closedByDaemon(waiting));

    // Once the job has ended the connection is idle like any other.
    kill(static_cast<pid_t>(std::atoi(readFile(marker).c_str())), SIGHUP);
    EXPECT_TRUE(eventually([&] { return closedByDaemon(waiting); }));
    EXPECT_NE(readFile(serve.log).find("idle for 2 s"), std::string::npos);
}

TEST_F(DaemonServe, RefusedLoginsTakeTheSameTimeForEveryAccount) {
    // Logged in first, so that the refusals are not cut short by the login
    // time of the connection.
    CLIENT* client = tcpClient(main_);
    ClientCloser closer{client};
    ASSERT_EQ(getenvRaw(client, "ZYR_MNB_DIR", "zyrt1", pw("zyrt1")).first, 0);
    const std::vector<std::string> names = {"zyrt2", "zyrt1", "zyrt3", "zyrnobody"};
    std::map<std::string, std::vector<double>> times;
    // Rounds of one try each, so that a change of load falls on all alike.
    for (int round = 0; round < 21; ++round) {
        for (const std::string& name : names) {
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(getenvRaw(client, "ZYR_MNB_DIR", name, "not-the-password").first, 7);
            times[name].push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    double fastest = 1e9, slowest = 0;
    std::string report;
    for (const std::string& name : names) {
        const double m = median(times[name]);
        fastest = std::min(fastest, m);
        slowest = std::max(slowest, m);
        report += name + " " + std::to_string(m * 1000) + " ms; ";
    }
    // Without the stand-in and the held time the SHA-512 account answered
    // nine times as fast as the others.
    EXPECT_LT(slowest, 3 * fastest) << report;

    // The stand-in is of the strongest kind in use: the test users hold a
    // yescrypt hash, which takes far longer to check than SHA-512.
    const std::string log = readFile(main_.log);
    const std::string line = "login checks: a stand-in hash of kind ";
    const size_t at = log.rfind(line);
    ASSERT_NE(at, std::string::npos) << log;
    const std::string kind = log.substr(at + line.size(), log.find(',', at) - at - line.size());
    const spwd* sha = getspnam("zyrt2");
    ASSERT_NE(sha, nullptr);
    ASSERT_EQ(std::string(sha->sp_pwdp).rfind("$6$", 0), 0u);
    EXPECT_FALSE(kind.empty());
    EXPECT_NE(kind, "$6");
    EXPECT_EQ(kind.rfind("$6$", 0), std::string::npos) << kind;
}

TEST_F(DaemonServe, ASecondDaemonOfTheSameProgramNumberRefusesToStart) {
    const Instance first = start("first", "");
    const std::string daemon = buildDir() + "/bin/zyrsrvd";
    const auto second = [&](const std::string& program, const std::string& socket, int& status) {
        return shell("timeout 60 env -i PATH=/usr/bin:/bin ZYR_SERVER_PROGRAM=" + program +
                         " ZYR_SERVER_SOCKET=" + quoted(socket) + " ZYR_BIN_DIR=" + first.bin +
                         " " + daemon + " 2>&1",
                     &status);
    };
    int status = 0;
    std::string out = second(first.program, first.dir + "/other.sock", status);
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find(": 260 The RPC program number " + first.program + " is served"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("ZYR_SERVER_PROGRAM"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(first.dir + "/other.sock"));

    // Its local socket is not taken either.
    const std::string unused = std::to_string(0x5fe00000 + getpid() % 0xffff);
    out = second(unused, first.socket, status);
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find(": 261 The local socket " + first.socket), std::string::npos) << out;
    EXPECT_EQ(shell("rpcinfo -p 127.0.0.1").find(" " + unused + " "), std::string::npos);

    // The first one serves on, over TCP and on its socket.
    EXPECT_EQ(servedOnce(first, "zyrt1"), 0);
    EXPECT_EQ(probe("zyrt1", first, "raw ZYR_MNB_DIR"), "0 " + homeOf("zyrt1") + "\n");

    // A registration whose daemon is gone is taken over.
    ASSERT_EQ(kill(first.pid, SIGKILL), 0);
    ASSERT_TRUE(eventually([&] { return kill(first.pid, 0) != 0; }));
    Instance next = start("next", "ZYR_SERVER_PROGRAM=" + first.program);
    // The stale entry may still have been in place when the script looked.
    EXPECT_TRUE(eventually([&] {
        next.port = mappedPort(first.program);
        return next.port > 0 && next.port != first.port;
    }));
    EXPECT_EQ(servedOnce(next, "zyrt1"), 0);
}

TEST_F(DaemonServe, MiningBasesAreTheirOwnersAlone) {
    // Made here (as root) and through the daemon (as zyrt1).
    for (const std::string host : {"", "127.0.0.1"}) {
        const std::string root = dir_ + "/mnb" + (host.empty() ? "local" : "remote");
        ASSERT_EQ(mkdir(root.c_str(), 0755), 0);
        chmod(root.c_str(), 0755);
        chown(root.c_str(), uidOf("zyrt1"), uidOf("zyrt1"));
        if (host.empty()) {
            setenv("ZYR_MNB_DIR", root.c_str(), 1);
        } else {
            ZYRBase::setUserId("zyrt1");
            ZYRBase::setPassword(pw("zyrt1"));
        }
        ASSERT_EQ(ZYRBase::setHostName(host), 0);
        ZYRBase::cvMnbDir = host.empty() ? "" : root;
        ZYRMiningBase* base = nullptr;
        ASSERT_EQ(ZYRMiningBase::createObject("Private", "", base), 0) << host;
        ASSERT_EQ(base->save(), 0) << host;
        delete base;
        unsetenv("ZYR_MNB_DIR");
        ZYRBase::setHostName("");
        ZYRBase::cvMnbDir.clear();
        ZYRBase::setUserId("");
        ZYRBase::setPassword("");

        const std::string directory = root + "/zyrmnb";
        struct stat status;
        ASSERT_EQ(stat(directory.c_str(), &status), 0) << host;
        EXPECT_EQ(status.st_mode & 07777, 0700u) << host;
        const std::vector<std::string> files = entriesOf(directory);
        ASSERT_FALSE(files.empty());
        for (const std::string& name : files) {
            const std::string path = directory + "/" + name;
            ASSERT_EQ(stat(path.c_str(), &status), 0) << path;
            if (S_ISREG(status.st_mode)) {
                EXPECT_EQ(status.st_mode & 07777, 0600u) << path;
            }
            EXPECT_EQ(ownerOf(path), host.empty() ? "root" : "zyrt1") << path;
            // Another local user reads no file, the list of them neither.
            int rc = 0;
            shell("setpriv --reuid=zyrt2 --regid=zyrt2 --init-groups cat " + quoted(path) +
                      " >/dev/null 2>&1",
                  &rc);
            EXPECT_NE(rc, 0) << path;
        }
        int rc = 0;
        shell("setpriv --reuid=zyrt2 --regid=zyrt2 --init-groups ls " + quoted(directory) +
                  " >/dev/null 2>&1",
              &rc);
        EXPECT_NE(rc, 0) << directory;
    }
}

TEST_F(DaemonServe, AJobThatCannotStartNamesItsReason) {
    const Instance nobin = start("nobin", "ZYR_BIN_DIR=");
    use(nobin);
    int rc = -1;
    ZYRRemoteJob job(rc, "127.0.0.1", "zyrassoc", "", "zyrt1", pw("zyrt1"), 0, 1);
    ASSERT_EQ(rc, 0);
    char* text = nullptr;
    EXPECT_EQ(job.start(&text), 231);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "ZYR_BIN_DIR is not set in the environment of the server.");

    // Through the object model the reason is the message's second insert.
    ZYRBase::setUserId("zyrt1");
    ZYRBase::setPassword(pw("zyrt1"));
    ZYRException* holder = nullptr;
    long exitCode = 0;
    EXPECT_EQ(ZYRRemoteSystemCall("zyrassoc", "", "127.0.0.1", exitCode, holder), -2);
    ASSERT_NE(holder, nullptr);
    ZYR_ExceptionType type;
    long number = 0;
    holder->get(type, number);
    EXPECT_EQ(number, 231);
    std::string inserts[9];
    holder->getInfo(inserts[0], inserts[1], inserts[2], inserts[3], inserts[4], inserts[5],
                    inserts[6], inserts[7], inserts[8]);
    EXPECT_EQ(inserts[0], "zyrassoc");
    EXPECT_EQ(inserts[1], "ZYR_BIN_DIR is not set in the environment of the server.");
    ZYRException::clear(holder);
    ZYRBase::setUserId("");
    ZYRBase::setPassword("");
}

} // namespace
