// The local file layer under the faults a careful user meets: replacements
// that keep a link, the owner and the group and reach the disk in order
// (file before rename, directory after), temporaries that an end signal
// does not leave behind, a directory that is no input file, and remote
// system calls that succeed only for a job that ended, within a limit.
#include "api/core/ZYRFileOperations.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRILFStream.h"
#include "api/core/ZYROFStream.h"
#include "api/core/ZYRRemoteSystemCall.h"
#include "tests/support/api/ZYRFilesTestHelpers.h"
#include "tests/support/api/ZYRRemoteJobScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace zyrtest;

namespace {

// Run as a child under strace: ZYR_HOLD_COPY="source target" copies and
// ends the process before any test runs.
const int cvCopyChild = [] {
    const char* spec = std::getenv("ZYR_HOLD_COPY");
    if (spec == nullptr)
        return 0;
    std::istringstream in(spec);
    std::string source, target;
    in >> source >> target;
    ZYRException* holder = nullptr;
    const short rc = ZYRCopyFile(source, target, holder);
    std::_Exit(rc == 0 ? 0 : 3);
}();

class FileHold : public ScratchDir {
protected:
    void TearDown() override {
        ZYRException::clear(holder_);
        unsetenv("ZYR_SYSCALL_TIMEOUT");
        ScratchDir::TearDown();
    }
    ZYRException* holder_ = nullptr;
};

struct stat statusOf(const fs::path& p) {
    struct stat status {};
    EXPECT_EQ(lstat(p.c_str(), &status), 0) << p;
    return status;
}

TEST_F(FileHold, ReplacementsKeepLinkOwnerAndGroup) {
    if (getuid() != 0)
        GTEST_SKIP() << "giving a file to another owner needs root";
    fs::create_directory(dir_ / "real");
    const fs::path real = dir_ / "real" / "x.dat";
    const fs::path link = dir_ / "x.dat";
    writeFile(dir_ / "source", "copied\n");

    // Stream in local mode, then a copy, onto a link whose file belongs to
    // another owner and group.
    for (const bool stream : {true, false}) {
        writeFile(real, "old\n");
        ASSERT_EQ(chown(real.c_str(), 4321, 4322), 0);
        ASSERT_EQ(chmod(real.c_str(), 0640), 0);
        std::error_code ignored;
        fs::remove(link, ignored);
        fs::create_symlink("real/x.dat", link);
        const std::string expected = stream ? "streamed\n" : "copied\n";
        if (stream) {
            ZYROFStream out(link.string(), "", ZYR_OPEN_OUTPUT, holder_);
            ASSERT_EQ(holder_, nullptr);
            out << "streamed\n";
            out.close(holder_);
        } else {
            ZYRCopyFile((dir_ / "source").string(), link.string(), holder_);
        }
        EXPECT_EQ(holder_, nullptr) << stream;
        EXPECT_TRUE(S_ISLNK(statusOf(link).st_mode)) << stream;
        EXPECT_EQ(readFile(real), expected) << stream;
        const struct stat status = statusOf(real);
        EXPECT_EQ(status.st_uid, 4321u) << stream;
        EXPECT_EQ(status.st_gid, 4322u) << stream;
        EXPECT_EQ(status.st_mode & 07777, 0640u) << stream;
        EXPECT_EQ(entries(dir_ / "real"), (std::set<std::string>{"x.dat"})) << stream;
    }
}

TEST_F(FileHold, TargetOnAnotherFileSystem) {
    // /dev/shm is a file system of its own on Linux; a link to it from the
    // scratch directory makes the stream's temporary go there, and a copy
    // made here must cross over.
    char other[] = "/dev/shm/zyrhold_XXXXXX";
    if (mkdtemp(other) == nullptr)
        GTEST_SKIP() << "no /dev/shm";
    const fs::path real = fs::path(other) / "x.dat";
    writeFile(real, "old\n");
    fs::create_symlink(real, dir_ / "x.dat");
    {
        ZYROFStream out((dir_ / "x.dat").string(), "", ZYR_OPEN_APPEND, holder_);
        ASSERT_EQ(holder_, nullptr);
        out << "new\n";
        out.close(holder_);
        EXPECT_EQ(holder_, nullptr);
    }
    EXPECT_EQ(readFile(real), "old\nnew\n");
    EXPECT_EQ(entries(other), (std::set<std::string>{"x.dat"}));
    // And the move itself across file systems.
    writeFile(dir_ / "tmp" / "made", "moved\n");
    EXPECT_EQ(zyrMoveIntoPlace((dir_ / "tmp" / "made").string(), real.string()), 0);
    EXPECT_EQ(readFile(real), "moved\n");
    EXPECT_FALSE(fs::exists(dir_ / "tmp" / "made"));
    EXPECT_EQ(entries(other), (std::set<std::string>{"x.dat"}));
    fs::remove_all(other);
}

TEST_F(FileHold, CopySyncsTheFileBeforeTheRenameAndTheDirectoryAfter) {
    if (system("strace -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is missing";
    writeFile(dir_ / "source", std::string(100000, 'c'));
    const fs::path target = dir_ / "target";
    writeFile(target, "old");
    const std::string trace = (dir_ / "trace").string();
    const std::string command = "ZYR_HOLD_COPY='" + (dir_ / "source").string() + " " +
                                target.string() + "' strace -f -o " + trace +
                                " -e trace=openat,fsync,rename,renameat,renameat2,close "
                                "/proc/" +
                                std::to_string(getpid()) + "/exe >/dev/null 2>&1";
    ASSERT_EQ(system(command.c_str()), 0);
    EXPECT_EQ(readFile(target).size(), 100000u);

    // The descriptor numbers of the trace, by what they were opened on.
    std::istringstream lines(readFile(trace));
    std::string line;
    std::map<int, std::string> open;
    std::vector<std::string> events;
    const std::regex opened(R"re(openat\([^"]*"([^"]*)".*\)\s*= (\d+))re");
    const std::regex synced(R"re(fsync\((\d+)\)\s*= 0)re");
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, m, opened))
            open[std::stoi(m[2])] = m[1];
        else if (std::regex_search(line, m, synced))
            events.push_back("fsync " + open[std::stoi(m[1])]);
        else if (line.find("rename") != std::string::npos && line.find(" = 0") != std::string::npos)
            events.push_back("rename " +
                             std::string(line.find(target.string() + "\"") != std::string::npos
                                             ? "target"
                                             : "other"));
    }
    // The temporary (in the target's directory) is synced, then renamed,
    // then the directory is synced.
    const auto rename = std::find(events.begin(), events.end(), "rename target");
    ASSERT_NE(rename, events.end()) << readFile(trace);
    bool fileSynced = false;
    for (auto e = events.begin(); e != rename; ++e)
        fileSynced = fileSynced || (e->rfind("fsync " + dir_.string() + "/", 0) == 0 &&
                                    *e != "fsync " + dir_.string());
    EXPECT_TRUE(fileSynced) << readFile(trace);
    EXPECT_NE(std::find(rename, events.end(), "fsync " + dir_.string()), events.end())
        << readFile(trace);
}

TEST_F(FileHold, EndSignalLeavesNoTemporary) {
    // A child writes 10 MB through a local output stream, and another reads
    // through a private copy; each is ended by SIGTERM while its temporary
    // exists.
    for (const bool output : {true, false}) {
        writeFile(dir_ / "input", std::string(1 << 20, 'i'));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            ZYRException* holder = nullptr;
            if (output) {
                ZYROFStream out((dir_ / "target").string(), "", ZYR_OPEN_OUTPUT, holder);
                const std::string block(1 << 20, 'x');
                for (int i = 0; i < 10; ++i)
                    out << block;
                out.flush();
                if (write(ready[1], "r", 1) != 1)
                    std::_Exit(4);
                pause();
            } else {
                ZYRILFStream in((dir_ / "input").string(), "", holder);
                if (write(ready[1], "r", 1) != 1)
                    std::_Exit(4);
                pause();
            }
            std::_Exit(5);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        const fs::path where = output ? dir_ : dir_ / "tmp";
        EXPECT_EQ(entries(where).size(), output ? 3u : 1u) << output;
        kill(child, SIGTERM);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << output;
        EXPECT_EQ(entries(dir_), (std::set<std::string>{"input", "tmp"})) << output;
        EXPECT_TRUE(entries(dir_ / "tmp").empty()) << output;
    }
}

TEST_F(FileHold, OnlyARegularFileIsAnInputStream) {
    fs::create_directory(dir_ / "d");
    {
        ZYRIFStream in((dir_ / "d").string(), "", holder_);
        EXPECT_EQ(numberOf(holder_), 1007);
        EXPECT_EQ(insertOf(holder_), (dir_ / "d").string());
        in.close();
    }
    {
        ZYRILFStream copied((dir_ / "d").string(), "", holder_);
        EXPECT_EQ(numberOf(holder_), 1007);
        copied.close();
    }
    EXPECT_TRUE(entries(dir_ / "tmp").empty());
}

TEST_F(FileHold, RemoteSystemCallSucceedsOnlyForAnEndedJob) {
    struct Case {
        const char* what;
        ZYR_JobState state;
        short result;
        long number;
    } cases[] = {{"ended", ZYR_JobExited, 0, 0},
                 {"stopped", ZYR_JobStopped, -2, 1576},
                 {"undefined", ZYR_JobUndefined, -2, 1567},
                 {"running past the limit", ZYR_JobRunning, -2, 1577}};
    setenv("ZYR_SYSCALL_TIMEOUT", "1", 1);
    for (const Case& c : cases) {
        ZYRTestJobScript script;
        script.state = c.state;
        script.exitCode = 0;
        zyrTestSetJobScript(script);
        long exitCode = 9;
        EXPECT_EQ(ZYRRemoteSystemCall("zyrprog", "", "server", exitCode, holder_), c.result)
            << c.what;
        EXPECT_EQ(numberOf(holder_), c.number) << c.what;
        if (c.number != 0) {
            EXPECT_EQ(insertOf(holder_), "zyrprog") << c.what;
        }
        if (c.number == 1577) {
            EXPECT_EQ(insertOf(holder_, 2), "1") << c.what;
        }
        EXPECT_EQ(zyrTestJobsDestroyed(), 1) << c.what;
        ZYRException::clear(holder_);
    }
}

} // namespace
