// Temporary-file registry, temporary files, fixed-record files, line
// positioning, per-task names and paths.
#include "kernel/base/ZYRUFile.h"

#include "kernel/base/ZYRUError.h"
#include "kernel/base/ZYRUProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Texts from ZYRUFile come from new[], and the default deleter of unique_ptr<char> would call
// plain delete on them.
struct Deleter {
    void operator()(char* p) const { delete[] p; }
};
using Text = std::unique_ptr<char, Deleter>;

// True for anything stat can reach, so the tests use it for directories too; an error of any kind
// reads as absent.
bool fileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The stream is a temporary, destroyed at the end of the statement, so the content has been
// flushed and the file closed before the caller goes on. Old content is cut off first.
void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// A fresh directory named after the running test, so that the re-executed
// child of a death test finds the same paths as its parent.
std::string testDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string dir = std::string("zyrufile_") + info->test_suite_name() + "_" + info->name();
    // The result is ignored because the directory may already be there, made by an earlier run or
    // by the parent of a re-executed child. The path is relative, so it depends on the current
    // directory.
    mkdir(dir.c_str(), 0755);
    return dir;
}

// Tests here register paths only inside EXPECT_EXIT, that is in a child process. The hooks run
// when that child ends, and the parent then looks at the file system to see what was removed.
class TempRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        // In this style the child is a freshly executed process that runs the test from its start
        // up to its own death test. SetUp therefore runs again in it, and its registry begins
        // empty instead of being inherited by fork.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        dir_ = testDir();
        a_ = dir_ + "/A";
        b_ = dir_ + "/B";
        writeFile(a_, "a");
        writeFile(b_, "b");
        // A ZYR_DEBUG from the caller's environment would keep every file and make the removal
        // tests fail.
        unsetenv("ZYR_DEBUG");
    }
    void TearDown() override {
        std::remove(a_.c_str());
        std::remove(b_.c_str());
    }
    // One file is registered for normal exit only and the other with a trigger, so what remains
    // afterwards tells which kind of removal ran.
    void registerBoth() {
        ASSERT_EQ(ZYRUFile::atexitRemove(a_.c_str()), 0);
        ASSERT_EQ(ZYRUFile::onTriggerRemove(b_.c_str(), 1), 0);
    }
    std::string dir_, a_, b_;
};

// KilledBySignal requires that the process really dies of SIGTERM: after the removal the handler
// must let the signal take its effect rather than exit with a code.
TEST_F(TempRegistry, EndSignalRemovesOnlyTriggeredFiles) {
    EXPECT_EXIT(
        {
            registerBoth();
            raise(SIGTERM);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_TRUE(fileExists(a_));
    EXPECT_FALSE(fileExists(b_));
}

// std::exit is needed here, since _Exit would skip the exit hooks. The trigger makes no difference
// at a normal exit, so both files go.
TEST_F(TempRegistry, NormalExitRemovesAll) {
    EXPECT_EXIT(
        {
            registerBoth();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(fileExists(a_));
    EXPECT_FALSE(fileExists(b_));
}

// A directory registered before its files goes after them, at exit and on
// a signal; one that still holds an unregistered file stays.
TEST_F(TempRegistry, DirectoryGoesAfterItsFiles) {
    std::string sub = dir_ + "/S";
    std::string inner = sub + "/f";
    std::string stray = sub + "/g";
    // The directory is registered before its file. Removal goes newest first, so the inner file is
    // gone by the time rmdir runs; the reverse order would leave the directory behind.
    mkdir(sub.c_str(), 0700);
    writeFile(inner, "x");
    EXPECT_EXIT(
        {
            ZYRUFile::onTriggerRemoveDir(sub.c_str(), 1);
            ZYRUFile::onTriggerRemove(inner.c_str(), 1);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(fileExists(sub));

    // The first child removed directory and file, so both are made anew for the same check on the
    // signal path.
    mkdir(sub.c_str(), 0700);
    writeFile(inner, "x");
    EXPECT_EXIT(
        {
            ZYRUFile::onTriggerRemoveDir(sub.c_str(), 1);
            ZYRUFile::onTriggerRemove(inner.c_str(), 1);
            raise(SIGTERM);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_FALSE(fileExists(sub));

    mkdir(sub.c_str(), 0700);
    // This file is in no registration. The rmdir at exit meets a directory that is not empty and
    // fails, and the failure is ignored.
    writeFile(stray, "y");
    EXPECT_EXIT(
        {
            ZYRUFile::onTriggerRemoveDir(sub.c_str(), 1);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(fileExists(stray));
    std::remove(stray.c_str());
    rmdir(sub.c_str());
}

// The variable is set inside the child, so the parent's environment stays as it was. The patterns
// are anchored at both ends because an unanchored one would also accept further output: the
// message must come exactly twice at normal exit and once on the signal.
TEST_F(TempRegistry, DebugSettingKeepsEveryFile) {
    EXPECT_EXIT(
        {
            setenv("ZYR_DEBUG", "", 1);
            registerBoth();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "^ZYR_DEBUG is set, no tmp-file removed\nZYR_DEBUG is set, no tmp-file removed\n$");
    EXPECT_TRUE(fileExists(a_));
    EXPECT_TRUE(fileExists(b_));

    // Set at registration: the signal hook decides without getenv.
    EXPECT_EXIT(
        {
            setenv("ZYR_DEBUG", "1", 1);
            registerBoth();
            raise(SIGTERM);
        },
        ::testing::KilledBySignal(SIGTERM), "^ZYR_DEBUG is set, no tmp-file removed\n$");
    // Only the triggered file is checked, since the other one would survive a signal even without
    // the debug setting.
    EXPECT_TRUE(fileExists(b_));
}

// SIGTERM is ignored before the first registration installs the handler. The handler must then do
// its removals and respect the earlier setting by returning, so that the code after raise runs.
// Exit code 3 means success, and 1 or 2 names the arrival that went wrong.
TEST_F(TempRegistry, IgnoredSignalRunsHooksAndGoesOn) {
    EXPECT_EXIT(
        {
            std::signal(SIGTERM, SIG_IGN);
            registerBoth();
            raise(SIGTERM);
            if (fileExists(b_) || !fileExists(a_)) {
                // _Exit skips the exit hooks, so the verdict is given without a further removal.
                std::_Exit(1);
            }
            // The handler is back for the next arrival.
            writeFile(b_, "b");
            raise(SIGTERM);
            std::_Exit(fileExists(b_) ? 2 : 3);
        },
        ::testing::ExitedWithCode(3), "");
}

// Passing a null action to sigaction only queries the current one. Each exit code marks one step:
// 1 for a handler present at the start, 2 for one installed by a refused null path, 3 for none
// after a real registration, 4 for a changed SIGINT.
TEST_F(TempRegistry, NoHookBeforeTheFirstRegistration) {
    EXPECT_EXIT(
        {
            struct sigaction sa;
            sigaction(SIGTERM, nullptr, &sa);
            if (sa.sa_handler != SIG_DFL) {
                std::_Exit(1);
            }
            ZYRUFile::atexitRemove(nullptr);
            sigaction(SIGTERM, nullptr, &sa);
            if (sa.sa_handler != SIG_DFL) {
                std::_Exit(2);
            }
            ZYRUFile::atexitRemove(a_.c_str());
            sigaction(SIGTERM, nullptr, &sa);
            if (sa.sa_handler != ZYRUProcess__mySigHandler) {
                std::_Exit(3);
            }
            sigaction(SIGINT, nullptr, &sa);
            std::_Exit(sa.sa_handler == SIG_DFL ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}

// The first 100 entries fill the capacity of 100 exactly, and the 101st registration raises it to
// 200. All names are then read back in registration order.
TEST_F(TempRegistry, GrowthKeepsEveryEntry) {
    EXPECT_EXIT(
        {
            EXPECT_EQ(ZYRUFile::atexitRemove(nullptr), 1);
            for (int i = 0; i < 100; ++i) {
                // The string is a temporary that dies with this statement, so reading the right
                // name back later shows that the registry keeps its own copy of the path.
                ZYRUFile::atexitRemove((dir_ + "/n" + std::to_string(i)).c_str());
            }
            int before = ZYRUFile::registryCapacity();
            ZYRUFile::onTriggerRemove((dir_ + "/n100").c_str(), 1);
            int after = ZYRUFile::registryCapacity();
            bool same = ZYRUFile::registeredCount() == 101;
            for (int i = 0; same && i <= 100; ++i) {
                // The count is checked before the loop, and a first mismatch ends it, so the index
                // stays within the registered entries.
                same = dir_ + "/n" + std::to_string(i) == ZYRUFile::registeredName(i);
            }
            std::_Exit(before == 100 && after == 200 && same ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(TempName, CreatesAPrivateEmptyFile) {
    std::string dir = testDir();
    char hostSuffix[16];
    // gethostid returns a long. Cutting it to 32 bits keeps a negative value from printing with
    // leading f digits, so the suffix is at most a dot and eight digits and fits the buffer.
    std::snprintf(hostSuffix, sizeof(hostSuffix), ".%x",
                  static_cast<unsigned int>(static_cast<uint32_t>(gethostid())));

    Text a(ZYRUFile::newTempDirFileName(dir.c_str(), "LB"));
    // The trailing slash must not be doubled: the loop below expects both names to start with the
    // same directory and a single slash.
    Text b(ZYRUFile::newTempDirFileName((dir + "/").c_str(), "LB"));
    ASSERT_TRUE(a && b);
    // Prefix, process and host are equal for both, so only the six generated characters can tell
    // the names apart.
    EXPECT_STRNE(a.get(), b.get());
    for (const char* name : {a.get(), b.get()}) {
        std::string n = name;
        EXPECT_EQ(n.rfind(dir + "/LB", 0), 0u) << n;
        EXPECT_EQ(n.substr(n.size() - std::strlen(hostSuffix)), hostSuffix) << n;
        struct stat st;
        ASSERT_EQ(stat(name, &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_size, 0);
        std::remove(name);
    }

    setenv("TMPDIR", dir.c_str(), 1);
    Text c(ZYRUFile::newTempFileName("zyr"));
    ASSERT_TRUE(c);
    EXPECT_EQ(std::string(c.get()).rfind(dir + "/zyr", 0), 0u);
    std::remove(c.get());
    // TMPDIR now names no directory, so the file has to land in the system's default place instead
    // of the call failing.
    setenv("TMPDIR", (dir + "/none").c_str(), 1);
    Text d(ZYRUFile::newTempFileName("zyr"));
    ASSERT_TRUE(d);
    EXPECT_EQ(std::string(d.get()).rfind(std::string(P_tmpdir) + "/zyr", 0), 0u);
    std::remove(d.get());
    // The variable was set in the test process itself and would otherwise steer later tests.
    unsetenv("TMPDIR");

    // A directory given explicitly has no fallback, unlike TMPDIR: the call fails with 2202, whose
    // inserts are the error number as text and its message.
    EXPECT_EQ(ZYRUFile::newTempDirFileName((dir + "/missing").c_str(), "x"), nullptr);
    EXPECT_EQ(ZYRUError::cvErrorId, 2202);
    EXPECT_STREQ(ZYRUError::cvErrorArg1, "2");
    EXPECT_STREQ(ZYRUError::cvErrorArg2, std::strerror(ENOENT));
}

// The first temporary of a process in a directory removes what killed runs
// of this user and host left there (their process is gone, the file older
// than this run); a live process's, another host's or a foreign name stays.
// Every name stays within the longest the system takes.
TEST(TempName, RemovesStraysOfEndedProcesses) {
    // The clean-up without a prefix happens once per process and directory, so this test depends
    // on a directory of its own in which no temporary was made before.
    const std::string dir = testDir();
    char host[16];
    std::snprintf(host, sizeof(host), ".%x",
                  static_cast<unsigned int>(static_cast<uint32_t>(gethostid())));
    const pid_t child = fork();
    if (child == 0) {
        // _exit leaves out the exit handlers and stream buffers copied from the parent, which
        // would otherwise run and be flushed twice.
        _exit(0);
    }
    int status = 0;
    // Until it is reaped, an ended child still occupies its process number and would count as
    // existing. After waitpid the number belongs to no process.
    waitpid(child, &status, 0);
    const std::string gone = "p" + std::to_string(child) + "-";
    struct Case {
        std::string name;
        bool stays;
    };
    // The first two rows differ in prefix, yet both must go, as the whole directory is swept. The
    // others stay: process 1 is running, the next has another host suffix, the fifth lacks the
    // process part and the last is no temporary at all.
    const Case cases[] = {
        {"ZYRds" + gone + "aB3xYz" + host, false},   {"zyrnet" + gone + "Q1w2E3" + host, false},
        {"SLIQp1-aB3xYz" + std::string(host), true}, {"ZYRds" + gone + "aB3xYz.0", true},
        {"ZYRdsaB3xYz" + std::string(host), true},   {"notes.txt", true}};
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.name;
        std::ofstream(path) << "part";
        timespec t[2];
        clock_gettime(CLOCK_REALTIME, &t[0]);
        // Files not older than this process are spared, so access and modification time are both
        // set back 100 seconds.
        t[0].tv_sec -= 100;
        t[1] = t[0];
        utimensat(AT_FDCWD, path.c_str(), t, 0);
    }
    // A prefix of 300 characters is longer than a whole file name may be, so it must be cut while
    // the generated part and the host suffix still fit.
    Text made(ZYRUFile::newTempDirFileName(dir.c_str(), std::string(300, 'x').c_str()));
    ASSERT_TRUE(made);
    const std::string leaf = std::string(made.get()).substr(dir.size() + 1);
    EXPECT_LE(leaf.size(), static_cast<std::size_t>(NAME_MAX));
    struct stat st;
    for (const Case& c : cases) {
        EXPECT_EQ(stat((dir + "/" + c.name).c_str(), &st) == 0, c.stays) << c.name;
        std::remove((dir + "/" + c.name).c_str());
    }
    std::remove(made.get());
    rmdir(dir.c_str());
}

// A stream that takes `limit` bytes and then refuses more, setting errno
// to `err` when it refuses (0: a short write with no error number).
struct Limited {
    std::size_t limit;
    std::size_t taken;
    int err;
};

// Write function of a cookie stream, where returning 0 reports an error. A request larger than the
// room left is taken in part, and errno is set at once, because the caller may stop there without
// asking again.
ssize_t limitedWrite(void* cookie, const char*, size_t n) {
    auto* l = static_cast<Limited*>(cookie);
    std::size_t room = l->limit - l->taken;
    if (room == 0) {
        errno = l->err;
        return 0;
    }
    std::size_t k = n < room ? n : room;
    l->taken += k;
    if (k < n) {
        errno = l->err;
    }
    return static_cast<ssize_t>(k);
}

TEST(FixRec, ShortWriteRecordsKilobytesWrittenAndAsked) {
    struct Case {
        int err;
        long id;
    } cases[] = {{0, 2198}, {ENOSPC, 2197}};
    // 2048 records of 512 bytes are 1024 KB. The stream takes 512 KB, which makes 1024 whole
    // records; "%8g" pads the two figures to eight places.
    std::string records(2048 * 512, 'r');
    for (const Case& c : cases) {
        Limited l{1024 * 512, 0, c.err};
        cookie_io_functions_t io{nullptr, limitedWrite, nullptr, nullptr};
        FILE* f = fopencookie(&l, "w", io);
        ASSERT_NE(f, nullptr);
        // Without a buffer the refusal reaches fwriteFixRecN itself. With one, part of the data
        // could be counted as written and fail only at a later flush.
        setvbuf(f, nullptr, _IONBF, 0);
        EXPECT_EQ(ZYRUFile::fwriteFixRecN(records.data(), 512, 2048, f), 1024u);
        EXPECT_EQ(ZYRUError::cvErrorId, c.id);
        EXPECT_STREQ(ZYRUError::cvErrorArg1, "     512");
        EXPECT_STREQ(ZYRUError::cvErrorArg2, "    1024");
        if (c.err != 0) {
            EXPECT_STREQ(ZYRUError::cvErrorArg3, std::strerror(ENOSPC));
        } else {
            // 2198 has two inserts only, there being no system text to give.
            EXPECT_EQ(ZYRUError::cvErrorArg3, nullptr);
        }
        std::fclose(f);
    }
}

TEST(FixRec, OpenReadCountSeekAndClose) {
    std::string dir = testDir();
    std::string path = dir + "/recs";
    // 3 * 512 + 100 = 1636 bytes: three whole records and a remainder that must not count as a
    // fourth.
    writeFile(path, std::string(3 * 512 + 100, 'z'));

    FILE* f = ZYRUFile::fopenFixRec(path.c_str(), "rb", 512, 3);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ZYRUFile::countRecordsFixRec(f, 512), 3);
    EXPECT_EQ(ZYRUFile::countRecordsFixRec(f, 0), -1);
    EXPECT_EQ(std::ftell(f), 0);
    // Record 2 begins at 2 * 512 = 1024. The next seek takes bytes, not records, so 10 from there
    // gives 1034.
    EXPECT_EQ(ZYRUFile::fseekFixRec(f, 512, 2, SEEK_SET), 0);
    EXPECT_EQ(std::ftell(f), 1024);
    EXPECT_EQ(ZYRUFile::tfseekfixrec(f, 10, SEEK_CUR, 512), 0);
    EXPECT_EQ(std::ftell(f), 1034);
    EXPECT_EQ(ZYRUFile::rewindFixRec(f), 0);

    std::string buf(4 * 512, '\0');
    // Four records are asked for and the file ends within the fourth, so three are reported: 3 *
    // 512 / 1024 = 1.5 KB of 2 KB. End of file sets no error number, hence 2200 and not 2199.
    EXPECT_EQ(ZYRUFile::freadFixRecN(buf.data(), 512, 4, f), 3u);
    EXPECT_EQ(ZYRUError::cvErrorId, 2200);
    EXPECT_STREQ(ZYRUError::cvErrorArg1, "     1.5");
    EXPECT_STREQ(ZYRUError::cvErrorArg2, "       2");
    EXPECT_EQ(ZYRUFile::fcloseFixRec(f), 0);

    EXPECT_EQ(ZYRUFile::fopenFixRec((dir + "/no/such").c_str(), "rb", 512, 1), nullptr);
    EXPECT_EQ(ZYRUError::cvErrorId, 2191);
    EXPECT_EQ(std::string(ZYRUError::cvErrorArg1), dir + "/no/such");
    EXPECT_STREQ(ZYRUError::cvErrorArg2, "2");
    EXPECT_EQ(ZYRUFile::fcloseFixRec(nullptr), -2);
    EXPECT_EQ(ZYRUError::cvErrorId, 2194);
}

TEST(Lines, PositionsByLineNumber) {
    const std::string text = "one\ntwo\nthree\nfour";
    std::istringstream is(text);
    EXPECT_EQ(ZYRUFile::tellgLine(is), 0);
    is.seekg(8); // first character of the third line
    EXPECT_EQ(ZYRUFile::tellgLine(is), 2);
    EXPECT_EQ(is.tellg(), 8);
    is.seekg(7); // the line end of the second line
    EXPECT_EQ(ZYRUFile::tellgLine(is), 1);

    struct Case {
        long n;
        int rc;
        const char* next;
    } cases[] = {{0, 0, "one"}, {2, 0, "three"}, {3, 0, "four"}, {-1, 1, "one"}, {4, -2, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(ZYRUFile::seekgLine(is, c.n), c.rc) << c.n;
        std::string line;
        // A failed positioning may leave error bits that would block the read. The bits set after
        // it by reading "four" up to the end are left for the next seekgLine, which must cope with
        // them.
        is.clear();
        if (c.rc != -2) {
            std::getline(is, line);
            EXPECT_EQ(line, c.next) << c.n;
        }
    }

    std::stringstream ios;
    ios << "a\nb\nc";
    // The writing position is behind "c" while the reading position is still at the start, so the
    // answer 2 shows which one is counted.
    EXPECT_EQ(ZYRUFile::tellpLine(ios), 2);
    EXPECT_EQ(ZYRUFile::seekpLine(ios, 1), 0);
    ios << "X";
    EXPECT_EQ(ios.str(), "a\nX\nc");
}

TEST(Lines, CStreams) {
    std::string path = testDir() + "/lines";
    writeFile(path, "one\ntwo\nthree\n");
    FILE* f = std::fopen(path.c_str(), "r+");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 8, SEEK_SET);
    EXPECT_EQ(ZYRUFile::ftellLine(f), 2);
    EXPECT_EQ(std::ftell(f), 8);
    EXPECT_EQ(ZYRUFile::fseekLine(f, 5), -2);
    EXPECT_EQ(ZYRUFile::fseekLine(f, -3), 1);
    EXPECT_EQ(std::ftell(f), 0);
    // Finding a line takes reads, and C allows a write after a read on an update stream only with
    // a positioning call in between. fseekLine has to end with one for the next statement to work.
    EXPECT_EQ(ZYRUFile::fseekLine(f, 1), 0);
    std::fputs("TWO", f); // a write right after positioning
    // Closing flushes the written characters, which must be in the file before it is read again.
    std::fclose(f);
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_EQ(all.str(), "one\nTWO\nthree\n");
}

// The calls share one stream, each going on where the one before stopped, so asking for 0 lines
// must consume nothing. A last line without a line end comes back without one added.
TEST(Lines, ReadLinesAndRest) {
    std::istringstream is("l1\nl2\nl3\nl4");
    Text none(ZYRUFile::getnewLines(is, 0));
    EXPECT_STREQ(none.get(), "");
    Text two(ZYRUFile::getnewLines(is, 2));
    EXPECT_STREQ(two.get(), "l1\nl2\n");
    Text rest(ZYRUFile::getnewUntilEOF(is));
    EXPECT_STREQ(rest.get(), "l3\nl4");

    std::istringstream last("x\ny");
    Text more(ZYRUFile::getnewLines(last, 5));
    EXPECT_STREQ(more.get(), "x\ny");
}

TEST(Lines, ScanLineStopsAtMaxCharacters) {
    std::string path = testDir() + "/scan";
    writeFile(path, "abcde\nab\n\nxyz");
    FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    // Five characters and the terminating zero.
    char buf[6];
    EXPECT_EQ(ZYRUFile::fscanLine(f, buf, 5), -1); // exactly max characters
    EXPECT_STREQ(buf, "abcde");
    // Reading this line end by hand matters: left in place, it would make the next call return an
    // empty line instead of "ab".
    EXPECT_EQ(std::getc(f), '\n'); // the line end stays unread
    EXPECT_EQ(ZYRUFile::fscanLine(f, buf, 5), 2);
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(ZYRUFile::fscanLine(f, buf, 5), 0);
    // The end of the file ends a line too, so the result is the length 3 and not -1.
    EXPECT_EQ(ZYRUFile::fscanLine(f, buf, 5), 3);
    EXPECT_STREQ(buf, "xyz");
    std::fclose(f);
}

// For a quoted data-set name the task goes before the closing quote. In the last row the only
// quote is the opening one, so the suffix is simply appended.
TEST(Paths, TaskFileNames) {
    struct Case {
        const char* name;
        int task;
        const char* result;
    } cases[] = {{"data.txt", 3, "data.txt.I3"},
                 {"//'ABC.DATA'", 0, "//'ABC.DATA.I0'"},
                 {"/d/f", 12, "/d/f.I12"},
                 {"//'", 1, "//'.I1"}};
    for (const Case& c : cases) {
        Text made(ZYRUFile::makeTaskFileName(c.name, c.task));
        EXPECT_STREQ(made.get(), c.result);
        // The 13 extra bytes hold ".I", up to ten digits of a task number and the terminating
        // zero.
        std::string buf(std::strlen(c.name) + 13, '#');
        EXPECT_EQ(ZYRUFile::makeTaskFileName(c.name, c.task, buf.data()), buf.data());
        EXPECT_STREQ(buf.c_str(), c.result);
    }
}

// Only the last slash separates, so "a//b" keeps one in its directory part, and a trailing slash
// does not begin a new component: "a/b/" gives "a" and index 2.
TEST(Paths, DirnameBasenameConcat) {
    struct Dir {
        const char* path;
        const char* dir;
        int base;
    } dirs[] = {{"a/b/c", "a/b", 4}, {"/x", "/", 1},    {"name", ".", 0}, {"/", ".", 0},
                {"a/b/", "a", 2},    {"a//b", "a/", 3}, {"", ".", 0},     {"/abc", "/", 1}};
    for (const Dir& d : dirs) {
        // dirname shortens the path in place, so it gets a writable copy and not the literal.
        std::string copy = d.path;
        EXPECT_STREQ(ZYRUFile::dirname(copy.data()), d.dir) << d.path;
        EXPECT_EQ(ZYRUFile::basenameIndex(d.path), d.base) << d.path;
    }
    EXPECT_EQ(ZYRUFile::dirname(nullptr), nullptr);

    // A null directory is treated like an empty one, and a null file adds nothing after the slash.
    struct Concat {
        const char* dir;
        const char* file;
        const char* result;
    } concats[] = {{"dir", "f", "dir/f"},
                   {"dir/", "f", "dir/f"},
                   {"", "f", "f"},
                   {nullptr, "f", "f"},
                   {"d", nullptr, "d/"}};
    for (const Concat& c : concats) {
        Text made(ZYRUFile::concatPathFileName(c.dir, c.file));
        EXPECT_STREQ(made.get(), c.result);
    }
}

TEST(Paths, FileTests) {
    std::string dir = testDir();
    std::string file = dir + "/plain";
    // The file is left behind at the end of the test, so one from an earlier run must go before
    // its absence is checked.
    std::remove(file.c_str());
    EXPECT_EQ(ZYRUFile::exists(file.c_str()), 0);
    EXPECT_EQ(ZYRUFile::isWritableFile(file.c_str()), 1); // creates it
    EXPECT_EQ(ZYRUFile::exists(file.c_str()), 1);
    EXPECT_EQ(ZYRUFile::isDirectory(file.c_str()), 0);
    EXPECT_EQ(ZYRUFile::isDirectory(dir.c_str()), 1);
    EXPECT_EQ(ZYRUFile::isWritableDir(dir.c_str()), 1);
    EXPECT_EQ(ZYRUFile::isWritableDir(file.c_str()), 0);
    EXPECT_EQ(ZYRUFile::isWritableDir((dir + "/none").c_str()), 0);
    EXPECT_EQ(ZYRUFile::isWritableFile((dir + "/none/x").c_str()), 0);
}

TEST(Permissions, OneLinePerDirectory) {
    struct stat st;
    ASSERT_EQ(stat("/tmp", &st), 0);
    // The exact line can only be expected where /tmp has its usual mode and owner. Directory type
    // 0x4000 plus octal 1777, which is 0x3FF, gives 43FF, and the sticky bit shows as X.
    if ((st.st_mode & 07777) == 01777 && st.st_uid == 0 && st.st_gid == 0) {
        std::ostringstream os;
        ZYRUFile::showPermissions("/tmp", os);
        EXPECT_EQ(os.str(), "'/tmp': st_mode=000043FFx0 rwxrwxrwxX--, st_uid=0, st_gid=0\n");
    }

    std::string dir = testDir();
    std::string a = dir + "/a";
    mkdir(a.c_str(), 0750);
    // mkdir is subject to the umask and may not set the set-group-id bit, so chmod fixes the mode:
    // octal 2750 is 0x5E8, shown as 45E8 with the directory type. It comes before b is made, which
    // then takes its group from a.
    chmod(a.c_str(), 02750);
    mkdir((a + "/b").c_str(), 0700);
    chmod((a + "/b").c_str(), 0700); // no set-group-id inherited from a
    // From inside the directory the relative path has just two levels, so the report is exactly
    // two lines.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    std::ostringstream os;
    ZYRUFile::showAllPermissions("a/b", os);
    // Test directories are relative paths, so later tests need the old current directory back.
    ASSERT_EQ(chdir(".."), 0);
    std::string uid = std::to_string(getuid());
    std::string gidA = std::to_string(stat(a.c_str(), &st) == 0 ? st.st_gid : 0);
    EXPECT_EQ(os.str(), "'a/b': st_mode=000041C0x0 rwx---------, st_uid=" + uid + ", st_gid=" +
                            gidA + "\n'a': st_mode=000045E8x0 rwxr-x-----G, st_uid=" + uid +
                            ", st_gid=" + gidA + "\n");

    std::ostringstream abs;
    ZYRUFile::showAllPermissions("/no/such", abs);
    std::string expectLine = std::string("stat error: (2) ") + std::strerror(ENOENT) + "\n";
    // "/no/such" and "/no" both fail, giving two equal error lines. The walk must still go on to
    // the root, which the next check looks for.
    EXPECT_EQ(abs.str().substr(0, 2 * expectLine.size()), expectLine + expectLine);
    EXPECT_NE(abs.str().find("'/': st_mode="), std::string::npos);
    // The failed stat calls must not leave their error number behind.
    EXPECT_EQ(errno, 0);
}

} // namespace
