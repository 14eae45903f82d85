// The file layer against the real daemon under the faults a careful user
// meets: NUL bytes in text transfers, read-only targets, a daemon ended in
// the middle of a put, a close whose reply is slow or never comes, the
// order of syncs and renames of a fetch, prefix removal beside directories
// and remote names longer than a request carries. They need root and a
// port mapper and skip with the reason otherwise.
#include "api/core/ZYRBase.h"
#include "api/core/ZYRFileOperations.h"
#include "api/core/ZYRLockFile.h"
#include "api/core/ZYROFStream.h"
#include "api/rpc/ZYRCodePage.h"
#include "api/rpc/ZYRRemoteFile.h"
#include "api/rpc/ZYRRpcClient.h"
#include "tests/support/api/ZYRDaemonTestHelpers.h"
#include "tests/support/api/ZYRFilesTestHelpers.h"
#include "tests/support/api/ZYRRemoteUserTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <map>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace zyrtest;

namespace {

const std::string cvHost = "127.0.0.1";

// Run as a child under strace: ZYR_HOLD_FETCH="local remote [mode]"
// fetches as zyrt1 (binary unless mode is 1) and ends the process before
// any test runs.
const int cvFetchChild = [] {
    const char* spec = std::getenv("ZYR_HOLD_FETCH");
    if (spec == nullptr)
        return 0;
    std::istringstream in(spec);
    std::string local, remote;
    int mode = ZYR_RF_BINARY;
    in >> local >> remote >> mode;
    setenv("LC_ALL", "C.UTF-8", 1);
    std::string failed;
    if (setConverter(failed) != 0)
        std::_Exit(2);
    int rc = 0;
    ZYRRemoteFile file(rc, ZYR_RF_BINARY, local, remote, cvHost, "zyrt1", testPasswords()["zyrt1"]);
    char* errorText = nullptr;
    std::_Exit(rc == 0 && file.fetch(&errorText) == 0 ? 0 : 3);
}();

// Run as another process: ZYR_HOLD_LOCK="file" must neither take nor
// release the lock of file on the server (exit 0), as zyrt1.
const int cvLockChild = [] {
    const char* file = std::getenv("ZYR_HOLD_LOCK");
    if (file == nullptr)
        return 0;
    setenv("LC_ALL", "C.UTF-8", 1);
    std::string failed;
    if (setConverter(failed) != 0)
        std::_Exit(2);
    ZYRBase::setUserId("zyrt1");
    ZYRBase::setPassword(testPasswords()["zyrt1"]);
    ZYRException* holder = nullptr;
    std::string name;
    const short taken = ZYRLockFile(file, cvHost, name, holder);
    const long takenNumber = numberOf(holder);
    const short released = ZYRUnlockFile(file, cvHost, holder);
    std::_Exit(
        taken == -2 && takenNumber == 1009 && released == -2 && numberOf(holder) == 1012 ? 0 : 1);
}();

bool hasTemporary(const fs::path& directory) {
    for (const std::string& name : entries(directory))
        if (name.rfind(".zyr_", 0) == 0)
            return true;
    return false;
}

std::string lines(size_t n) {
    std::string text;
    for (size_t i = 0; i < n; ++i)
        text += (i % 61 == 60) ? '\n' : static_cast<char>('a' + i % 26);
    return text;
}

// A strace attached to a daemon, with a fault injected into its first
// fsync; ended (by its pid) with the object.
class Injection {
public:
    Injection(pid_t daemon, const std::string& inject, const fs::path& dir) : err_(dir / "strace") {
        const std::string command = "strace -p " + std::to_string(daemon) +
                                    " -e trace=fsync -e inject=fsync:" + inject +
                                    ":when=1 -o /dev/null >/dev/null 2>" + err_.string() +
                                    " & echo $! >" + (dir / "strace.pid").string();
        shell(command);
        pid_ = std::atoi(readFile(dir / "strace.pid").c_str());
        attached_ =
            eventually([&] { return readFile(err_).find("attached") != std::string::npos; });
    }
    ~Injection() {
        if (pid_ > 0 && kill(pid_, 0) == 0) {
            kill(pid_, SIGINT);
            eventually([&] { return kill(pid_, 0) != 0; });
        }
    }
    bool attached() const { return attached_; }

private:
    fs::path err_;
    pid_t pid_ = 0;
    bool attached_ = false;
};

class FilesHold : public RemoteUserTest {
protected:
    void SetUp() override {
        RemoteUserTest::SetUp();
        if (!ready())
            return;
        makeRemote("zyrhold");
        makeLocal("zyrhold");
    }

    void TearDown() override {
        ZYRException::clear(holder_);
        unsetenv("ZYR_CS_TIMEOUT");
        if (ownStarted_)
            stopInstance("hold");
        RemoteUserTest::TearDown();
    }

    bool startOwn(Instance& own) {
        ownStarted_ = true;
        if (!startInstance("hold", "", own))
            return false;
        use(own);
        return true;
    }

    int put(ZYRRFMode mode, const fs::path& local, const fs::path& remote) {
        int rc = -1;
        ZYRRemoteFile file(rc, mode, local.string(), remote.string(), cvHost, user_, password_);
        EXPECT_EQ(rc, 0);
        char* errorText = nullptr;
        return file.put(&errorText);
    }

    int fetch(ZYRRFMode mode, const fs::path& local, const fs::path& remote) {
        int rc = -1;
        ZYRRemoteFile file(rc, mode, local.string(), remote.string(), cvHost, user_, password_);
        EXPECT_EQ(rc, 0);
        char* errorText = nullptr;
        return file.fetch(&errorText);
    }

    // Writes content to a server-mode stream on target and closes it.
    void streamTo(const fs::path& target, long mode, const std::string& content) {
        ZYROFStream out(target.string(), cvHost, mode, holder_);
        ASSERT_EQ(holder_, nullptr);
        out << content;
        out.close(holder_);
    }

    ZYRException* holder_ = nullptr;
    bool ownStarted_ = false;
};

TEST_F(FilesHold, NulBytesTravelWholeInBothModes) {
    std::string nulAt101 = lines(10000);
    nulAt101[101] = '\0';
    // The first text block holds 4095 characters: a NUL as its last one.
    std::string nulEndsABlock = lines(9000);
    nulEndsABlock[4094] = '\0';
    const struct {
        const char* what;
        std::string content;
    } cases[] = {{"NUL at byte 101", nulAt101},
                 {"NUL as the last character of a block", nulEndsABlock},
                 {"only NULs", std::string(8192, '\0')},
                 {"NUL at the end", "end\n" + std::string(1, '\0')}};
    for (const auto& c : cases) {
        for (const ZYRRFMode mode : {ZYR_RF_TEXT, ZYR_RF_BINARY}) {
            const std::string what = std::string(c.what) + " mode " + std::to_string(mode);
            writeFile(local_ / "source", c.content);
            ASSERT_EQ(put(mode, local_ / "source", remote_ / "copy"), 0) << what;
            EXPECT_EQ(readFile(remote_ / "copy"), c.content) << what;
            ASSERT_EQ(fetch(mode, local_ / "back", remote_ / "copy"), 0) << what;
            EXPECT_EQ(readFile(local_ / "back"), c.content) << what;
        }
        // Appending in server mode fetches and puts the whole file (text).
        ASSERT_NO_FATAL_FAILURE(streamTo(remote_ / "copy", ZYR_OPEN_APPEND, "tail\n"));
        EXPECT_EQ(holder_, nullptr) << c.what;
        EXPECT_EQ(readFile(remote_ / "copy"), c.content + "tail\n") << c.what;
    }
}

TEST_F(FilesHold, ServerModeRefusesAReadOnlyTarget) {
    const fs::path target = remote_ / "ro.dat";
    writeFile(target, "kept\n");
    ASSERT_EQ(chown(target.c_str(), testUser()->pw_uid, testUser()->pw_gid), 0);
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    ASSERT_NO_FATAL_FAILURE(streamTo(target, ZYR_OPEN_OUTPUT, "replaced\n"));
    EXPECT_EQ(numberOf(holder_), 224);
    EXPECT_EQ(readFile(target), "kept\n");
    EXPECT_FALSE(hasTemporary(remote_));
    EXPECT_TRUE(entries(local_ / "tmp").empty());
}

TEST_F(FilesHold, OwnerGroupAndLinkSurviveAPut) {
    // A file of zyrt1's in a further group of his, behind a link: the put
    // replaces the file the link names and keeps its group.
    ASSERT_EQ(shell("groupadd -f zyrhold && gpasswd -a zyrt1 zyrhold >/dev/null && echo ok"),
              "ok\n");
    struct group* group = getgrnam("zyrhold");
    ASSERT_NE(group, nullptr);
    const gid_t gid = group->gr_gid;
    fs::create_directory(remote_ / "real");
    ASSERT_EQ(chown((remote_ / "real").c_str(), testUser()->pw_uid, testUser()->pw_gid), 0);
    const fs::path real = remote_ / "real" / "x.dat";
    writeFile(real, "old\n");
    ASSERT_EQ(chown(real.c_str(), testUser()->pw_uid, gid), 0);
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    fs::create_symlink("real/x.dat", remote_ / "x.dat");
    writeFile(local_ / "source", "new\n");
    const int rc = put(ZYR_RF_BINARY, local_ / "source", remote_ / "x.dat");
    shell("groupdel zyrhold");
    ASSERT_EQ(rc, 0);
    struct stat status;
    ASSERT_EQ(lstat((remote_ / "x.dat").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(readFile(real), "new\n");
    ASSERT_EQ(stat(real.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, testUser()->pw_uid);
    EXPECT_EQ(status.st_gid, gid);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(remote_ / "real"), (std::set<std::string>{"x.dat"}));
}

TEST_F(FilesHold, PrefixRemovalKeepsDirectories) {
    ASSERT_EQ(ZYRBase::setHostName(cvHost), 0);
    writeFile(remote_ / "res12.out", "x");
    fs::create_directory(remote_ / "res12.d");
    ASSERT_EQ(chown((remote_ / "res12.d").c_str(), testUser()->pw_uid, testUser()->pw_gid), 0);
    EXPECT_EQ(ZYRRemoveRemoteFiles((remote_ / "res12").string(), cvHost, holder_), 0);
    EXPECT_EQ(entries(remote_), (std::set<std::string>{"res12.d"}));
}

TEST_F(FilesHold, AnOverlongRemoteNameFailsBeforeAnyCall) {
    const fs::path name = remote_ / std::string(600, 'n');
    writeFile(local_ / "source", "x\n");
    const auto opens = [&] { return countOf(readFile(daemon_.log), "rpc_openfile() called"); };
    const auto creates = [&] { return countOf(readFile(daemon_.log), "rpc_createfile() called"); };
    const int opened = opens(), created = creates();
    EXPECT_EQ(put(ZYR_RF_TEXT, local_ / "source", name), 226);
    EXPECT_EQ(fetch(ZYR_RF_BINARY, local_ / "back", name), 226);
    int rc = -1;
    ZYRRemoteFile file(rc, ZYR_RF_TEXT, "", name.string(), cvHost, user_, password_);
    char* errorText = nullptr;
    EXPECT_EQ(file.create(&errorText), 226);
    // The name calls too: a remove, a lock.
    EXPECT_EQ(ZYRRemoveRemoteFiles(name.string(), cvHost, holder_), -2);
    EXPECT_EQ(numberOf(holder_), 226);
    std::string locked;
    EXPECT_EQ(ZYRLockFile(name.string() + ".dat", cvHost, locked, holder_), -2);
    EXPECT_EQ(numberOf(holder_), 1010);
    EXPECT_EQ(opens(), opened);
    EXPECT_EQ(creates(), created);
    EXPECT_FALSE(fs::exists(local_ / "back"));
    EXPECT_TRUE(entries(local_ / "tmp").empty());
}

TEST_F(FilesHold, FetchSyncsTheFileBeforeTheRenameAndTheDirectoryAfter) {
    if (system("strace -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is missing";
    writeFile(remote_ / "data", lines(50000));
    const fs::path target = local_ / "got";
    const fs::path trace = local_ / "trace";
    const std::string command = "ZYR_HOLD_FETCH='" + target.string() + " " +
                                (remote_ / "data").string() + "' strace -f -o " + trace.string() +
                                " -e trace=openat,fsync,rename,renameat,renameat2 /proc/" +
                                std::to_string(getpid()) + "/exe >/dev/null 2>&1";
    ASSERT_EQ(system(command.c_str()), 0) << readFile(trace);
    EXPECT_EQ(readFile(target), lines(50000));

    std::istringstream in(readFile(trace));
    std::string line;
    std::map<int, std::string> open;
    std::vector<std::string> events;
    const std::regex opened(R"re(openat\([^"]*"([^"]*)".*\)\s*= (\d+))re");
    const std::regex synced(R"re(fsync\((\d+)\)\s*= 0)re");
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, opened))
            open[std::stoi(m[2])] = m[1];
        else if (std::regex_search(line, m, synced))
            events.push_back("fsync " + open[std::stoi(m[1])]);
        else if (line.find("rename") != std::string::npos &&
                 line.find(target.string() + "\"") != std::string::npos)
            events.push_back("rename");
    }
    const auto rename = std::find(events.begin(), events.end(), "rename");
    ASSERT_NE(rename, events.end()) << readFile(trace);
    bool fileSynced = false;
    for (auto e = events.begin(); e != rename; ++e)
        fileSynced = fileSynced || e->rfind("fsync " + local_.string() + "/.zyr_", 0) == 0;
    EXPECT_TRUE(fileSynced) << readFile(trace);
    EXPECT_NE(std::find(rename, events.end(), "fsync " + local_.string()), events.end())
        << readFile(trace);
}

TEST_F(FilesHold, DaemonEndedDuringAPutLeavesNoTemporary) {
    Instance own;
    ASSERT_TRUE(startOwn(own));
    const fs::path fifo = local_ / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int result = -1;
    std::thread transfer([&] { result = put(ZYR_RF_BINARY, fifo, remote_ / "c"); });
    const int writer = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    const std::string block(8192, 'b');
    ASSERT_EQ(write(writer, block.data(), block.size()), 8192);
    EXPECT_TRUE(
        eventually([&] { return countOf(readFile(own.log), "rpc_writefile() called...") == 1; }));
    EXPECT_TRUE(hasTemporary(remote_));
    ASSERT_EQ(kill(own.pid, SIGTERM), 0);
    EXPECT_TRUE(eventually([&] { return kill(own.pid, 0) != 0; }));
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    const ssize_t ignored = write(writer, block.data(), 100);
    (void)ignored;
    close(writer);
    std::signal(SIGPIPE, previous);
    transfer.join();
    EXPECT_EQ(result, 204);
    EXPECT_FALSE(hasTemporary(remote_));
    EXPECT_FALSE(fs::exists(remote_ / "c"));
}

TEST_F(FilesHold, ASlowCloseReplyIsNoFailure) {
    if (system("strace -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is missing";
    Instance own;
    ASSERT_TRUE(startOwn(own));
    // Calls give up after a second; the daemon's sync takes three.
    setenv("ZYR_CS_TIMEOUT", "1", 1);
    closeConnection();
    Injection slow(own.pid, "delay_enter=3000000", local_);
    ASSERT_TRUE(slow.attached());
    ASSERT_NO_FATAL_FAILURE(streamTo(remote_ / "slow.dat", ZYR_OPEN_OUTPUT, "slow\n"));
    EXPECT_EQ(holder_, nullptr) << numberOf(holder_);
    EXPECT_EQ(readFile(remote_ / "slow.dat"), "slow\n");
    EXPECT_TRUE(entries(local_ / "tmp").empty());
}

TEST_F(FilesHold, LocksCarryTheTokenOfTheirHolder) {
    ASSERT_EQ(ZYRBase::setHostName(cvHost), 0);
    const fs::path lock = remote_ / "x.lck";
    std::string locked;
    ASSERT_EQ(ZYRLockFile((remote_ / "x.dat").string(), cvHost, locked, holder_), 0)
        << numberOf(holder_) << " " << insertOf(holder_);
    // One line: host, process id, a random part.
    const std::string token = readFile(lock);
    EXPECT_TRUE(
        std::regex_match(token, std::regex("\\S+ " + std::to_string(getpid()) + " [0-9a-f]{16}\n")))
        << token;
    EXPECT_EQ(ZYRLockFile((remote_ / "x.par").string(), cvHost, locked, holder_), -2);
    EXPECT_EQ(numberOf(holder_), 1009);

    // Another holder's lock is neither taken nor released.
    writeFile(lock, "otherhost 1 0123456789abcdef\n");
    ASSERT_EQ(chown(lock.c_str(), testUser()->pw_uid, testUser()->pw_gid), 0);
    writeFile(remote_ / "x.dat", "data");
    EXPECT_EQ(ZYRUnlockFile((remote_ / "x.dat").string(), cvHost, holder_), -2);
    EXPECT_EQ(numberOf(holder_), 1011);
    EXPECT_EQ(readFile(lock), "otherhost 1 0123456789abcdef\n");
    EXPECT_EQ(ZYRLockFile((remote_ / "x.dat").string(), cvHost, locked, holder_), -2);
    EXPECT_EQ(numberOf(holder_), 1009);

    // A lock of an older client holds no token: any process releases it.
    writeFile(lock, "");
    EXPECT_EQ(ZYRLockFile((remote_ / "x.dat").string(), cvHost, locked, holder_), -2);
    EXPECT_EQ(numberOf(holder_), 1009);
    EXPECT_EQ(ZYRUnlockFile((remote_ / "x.dat").string(), cvHost, holder_), 0);
    EXPECT_FALSE(fs::exists(lock));
}

TEST_F(FilesHold, ALockWhoseReplyWasLostIsTheCallers) {
    Instance own;
    ASSERT_TRUE(startOwn(own));
    ASSERT_EQ(ZYRBase::setHostName(cvHost), 0);
    const auto locks = [&] { return countOf(readFile(own.log), "leaving rpc_lockfile()"); };
    // The daemon stops past the client's time-out: the create and its one
    // resend get no answer; both are served when it goes on.
    setenv("ZYR_CS_TIMEOUT", "1", 1);
    closeConnection();
    ASSERT_EQ(kill(own.pid, SIGSTOP), 0);
    std::string locked;
    const short rc = ZYRLockFile((remote_ / "y.dat").string(), cvHost, locked, holder_);
    ASSERT_EQ(kill(own.pid, SIGCONT), 0);
    EXPECT_EQ(rc, -2);
    EXPECT_EQ(numberOf(holder_), 204);
    EXPECT_TRUE(eventually([&] { return locks() >= 1; }));
    ASSERT_TRUE(fs::exists(remote_ / "y.lck"));
    // Taken again, the lock is found the caller's; another process cannot
    // take it.
    EXPECT_EQ(ZYRLockFile((remote_ / "y.dat").string(), cvHost, locked, holder_), 0)
        << numberOf(holder_);
    const std::string other = "ZYR_HOLD_LOCK='" + (remote_ / "y.dat").string() + "' /proc/" +
                              std::to_string(getpid()) + "/exe >/dev/null 2>&1";
    EXPECT_EQ(system(other.c_str()), 0);
    EXPECT_TRUE(fs::exists(remote_ / "y.lck"));
    EXPECT_EQ(ZYRUnlockFile((remote_ / "y.dat").string(), cvHost, holder_), 0) << numberOf(holder_);
    EXPECT_FALSE(fs::exists(remote_ / "y.lck"));
}

TEST_F(FilesHold, ABrokenConnectionAtCloseKeepsTheLocalCopy) {
    if (system("strace -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is missing";
    Instance own;
    ASSERT_TRUE(startOwn(own));
    writeFile(remote_ / "gone.dat", "old\n");
    Injection kill9(own.pid, "signal=SIGKILL", local_);
    ASSERT_TRUE(kill9.attached());
    ASSERT_NO_FATAL_FAILURE(streamTo(remote_ / "gone.dat", ZYR_OPEN_OUTPUT, "new data\n"));
    EXPECT_EQ(numberOf(holder_), 227);
    EXPECT_EQ(insertOf(holder_), (remote_ / "gone.dat").string());
    const std::string copy = insertOf(holder_, 2);
    EXPECT_EQ(fs::path(copy).parent_path(), local_ / "tmp");
    EXPECT_EQ(readFile(copy), "new data\n");
    EXPECT_EQ(readFile(remote_ / "gone.dat"), "old\n");
}

} // namespace
