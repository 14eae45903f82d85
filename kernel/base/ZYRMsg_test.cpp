// Tests of the message, trace and status service: line formats, the
// last-message rule, file set-up, trace levels, status files, errno and
// locale hygiene, the out-of-memory handler, and (in fresh child processes)
// the state before init and the catalogue choice at load time.
#include "kernel/base/ZYRDTrace.h"
#include "kernel/base/ZYRMsg.h"
#include "platform/msgcat/ZYRCatText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <locale>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string nineEmpty() {
    return std::string(9, '\n');
}

class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/zyrmsgtestXXXXXX";
        if (mkdtemp(pattern) != nullptr)
            ivPath = pattern;
    }
    ~TempDir() {
        if (!ivPath.empty())
            std::filesystem::remove_all(ivPath);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return ivPath + "/" + name; }
    const std::string& path() const { return ivPath; }

private:
    std::string ivPath;
};

// Catalogue text of a number with inserts, as the service should write it.
std::string text(long number, const char* i1 = nullptr, const char* i2 = nullptr,
                 const char* i3 = nullptr) {
    const char* inserts[9] = {i1, i2, i3, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return ZYRCatText(number, ZYRMsg::pcvMessageCatalogue, 1, inserts, "?").text();
}

// The stderr of the enclosed code, in a file, so a child process can check
// exactly what it wrote.
class StderrToFile {
public:
    explicit StderrToFile(const std::string& path) : ivPath(path) {
        std::fflush(stderr);
        ivSaved = dup(2);
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        close(fd);
    }
    ~StderrToFile() { stop(); }
    StderrToFile(const StderrToFile&) = delete;
    StderrToFile& operator=(const StderrToFile&) = delete;
    std::string stop() {
        if (ivSaved >= 0) {
            std::fflush(stderr);
            dup2(ivSaved, 2);
            close(ivSaved);
            ivSaved = -1;
        }
        return readFile(ivPath);
    }

private:
    std::string ivPath;
    int ivSaved = -1;
};

// For checks made inside a child process: reports and counts mismatches.
class ChildCheck {
public:
    void equal(const std::string& what, const std::string& got, const std::string& want) {
        if (got != want) {
            std::fprintf(stderr, "%s: got [%s] want [%s]\n", what.c_str(), got.c_str(),
                         want.c_str());
            ++ivFailures;
        }
    }
    void truth(const std::string& what, bool ok) {
        if (!ok) {
            std::fprintf(stderr, "%s failed\n", what.c_str());
            ++ivFailures;
        }
    }
    [[noreturn]] void finish() {
        std::fflush(stderr);
        _exit(ivFailures == 0 ? 0 : 1);
    }

private:
    int ivFailures = 0;
};

class MsgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(ivDir.path().empty());
        ZYRMsg::cvSeverestReturnCode = 0;
        m = ivDir.file("m0");
        l = ivDir.file("l0");
        t = ivDir.file("t0");
    }
    // Starts new message, last-message and trace files (init with the
    // earlier names would append to them).
    short initAll(long level = 1) {
        std::string n = std::to_string(++ivRound);
        m = ivDir.file("m" + n);
        l = ivDir.file("l" + n);
        t = ivDir.file("t" + n);
        return initSame(level);
    }
    // The service keeps the caller's errno and reports it with the next
    // message, so whatever the test's own file handling left is cleared.
    short initSame(long level = 1) {
        short rc = ZYRMsg::init(nullptr, m.c_str(), l.c_str(), level, t.c_str());
        errno = 0;
        return rc;
    }

    TempDir ivDir;
    std::string m, l, t;
    int ivRound = 0;
};

} // namespace

TEST(ZYRMsgNames, SeverityTagsAndComponentNames) {
    struct {
        short severity;
        const char* tag;
    } tags[] = {{0, "(I)"},  {1, "(W)"}, {-2, "(E)"}, {-3, "(S)"},
                {-1, "(E)"}, {2, "(E)"}, {7, "(E)"}};
    for (auto& row : tags)
        EXPECT_STREQ(ZYRMsg::severity(row.severity), row.tag) << row.severity;
    const char* names[] = {"Data Access API",
                           "Processing Library",
                           "Kernel",
                           "Statistics",
                           "Environment Layer API",
                           "Client/Server API",
                           "KOV Class Library",
                           "Vantra Call Level Interface",
                           "Result API",
                           "Graphical User Interface"};
    for (int c = 0; c < 10; ++c)
        EXPECT_STREQ(ZYRMsg::componentName(c), names[c]) << c;
    for (int c : {10, -1, 1000, -1000})
        EXPECT_STREQ(ZYRMsg::componentName(c), "Unknown Component") << c;
}

TEST(ZYRMsgCatalogue, ChosenFromBinDirAndHoldsEveryNumber) {
    const char* bin = std::getenv("ZYR_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    std::string want = bin;
    if (want.back() != '/')
        want += '/';
    ASSERT_STREQ(ZYRMsg::pcvMessageCatalogue, (want + "zyr.cat").c_str());
    for (long number : {1000, 1003, 2097, 2098, 2099, 2100, 2184, 2186, 2187, 2188, 2189, 2190}) {
        std::string found;
        EXPECT_TRUE(ZYRCatText::lookup(ZYRMsg::pcvMessageCatalogue, 1, number, found)) << number;
    }
    std::string t2099;
    ZYRCatText::lookup(ZYRMsg::pcvMessageCatalogue, 1, 2099, t2099);
    EXPECT_EQ(t2099, "%1");
}

TEST_F(MsgTest, MessageLinesCopiesAndSourceTaggedTrace) {
    ASSERT_EQ(initAll(), 0);
    EXPECT_EQ(ZYRMsg::exception(-2, 0, 2097, "/x/y z"), -2);
    std::string line = "2097 (E) Data Access API: " + text(2097, "/x/y z");
    EXPECT_NE(line.find("/x/y z"), std::string::npos);
    EXPECT_EQ(readFile(m), line + "\n");

    struct {
        const char* path;
        const char* text;
        const char* insert;
    } rows[] = {{"/a/b/src.cpp", "hi", "src.cpp: hi"},
                {"plain.cpp", "x y", "plain.cpp: x y"},
                {"dir/", "t", ": t"},
                {"/a/b/src.cpp", "", "src.cpp: "}};
    std::string wantTrace = "E" + line + "\n";
    for (auto& row : rows) {
        ZYRDTrace::trace(0, row.path, row.text);
        wantTrace += std::string("2099 (T) Data Access API: ") + row.insert + "\n";
    }
    EXPECT_EQ(readFile(t), wantTrace);
    EXPECT_EQ(readFile(t).find("2099 (T) Data Access API: src.cpp: hi\n"), line.size() + 2);
}

TEST_F(MsgTest, ALastMessageFileThatIsNoRegularFileIsRefusedAndKept) {
    const std::string fifo = ivDir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string dir = ivDir.file("dir");
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    for (const std::string& path : {fifo, dir}) {
        EXPECT_EQ(ZYRMsg::init(nullptr, nullptr, path.c_str(), 0, nullptr), -2) << path;
        struct stat status;
        ASSERT_EQ(lstat(path.c_str(), &status), 0) << path;
        EXPECT_TRUE(S_ISFIFO(status.st_mode) || S_ISDIR(status.st_mode)) << path;
    }
    errno = 0;
}

TEST_F(MsgTest, LastMessageRule) {
    struct Row {
        short before;
        short severity;
        bool written;
        short after;
    } rows[] = {
        {0, 0, true, 0},    {1, 0, false, 1},   {-2, 0, false, -2}, {0, 1, true, 1},
        {1, 1, true, 1},    {-2, 1, false, -2}, {-3, 1, false, -3}, {0, -2, true, -2},
        {1, -2, true, -2},  {-3, -2, true, -2}, {-2, -3, true, -3}, {0, -1, true, -1},
        {-3, -1, true, -1}, {1, 5, true, 5},
    };
    for (const Row& row : rows) {
        ASSERT_EQ(initAll(), 0);
        ASSERT_EQ(readFile(l), std::string(512, ' '));
        ZYRMsg::cvSeverestReturnCode = row.before;
        EXPECT_EQ(ZYRMsg::exception(row.severity, 3, 2190, "x", nullptr, "z"), row.severity);
        std::string want = row.written ? "2190 " + std::to_string(row.severity) + " 3\nx\n\nz\n" +
                                             std::string(6, '\n')
                                       : std::string(512, ' ');
        EXPECT_EQ(readFile(l), want) << row.before << " then " << row.severity;
        EXPECT_EQ(ZYRMsg::cvSeverestReturnCode, row.after)
            << row.before << " then " << row.severity;
        // The message file gets every message, whatever the rule says.
        EXPECT_EQ(readFile(m), std::to_string(2190) + " " + ZYRMsg::severity(row.severity) +
                                   " Statistics: " + text(2190, "x", nullptr, "z") + "\n");
    }
    ASSERT_EQ(initAll(), 0);
    ZYRMsg::cvSeverestReturnCode = 0;
    ZYRMsg::exception(0, 2, 1000);
    EXPECT_EQ(readFile(l), "1000 0 2\n" + nineEmpty());
    // Nothing is left beside the file, and it is as readable as any file
    // the run creates.
    std::string prefix = std::filesystem::path(l).filename().string() + ".";
    for (auto& entry : std::filesystem::directory_iterator(ivDir.path()))
        EXPECT_NE(entry.path().filename().string().rfind(prefix, 0), 0u) << entry.path();
    mode_t mask = umask(0);
    umask(mask);
    struct stat st;
    ASSERT_EQ(stat(l.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST_F(MsgTest, ErrorOnlyExceptionAndSetMessageSkipTheLastMessageFile) {
    ASSERT_EQ(initAll(), 0);
    EXPECT_EQ(ZYRMsg::errorOnlyException(-2, 1, 2098, "f"), -2);
    EXPECT_EQ(ZYRMsg::cvSeverestReturnCode, 0);
    EXPECT_EQ(readFile(l), std::string(512, ' '));
    std::string line = "2098 (E) Processing Library: " + text(2098, "f");
    EXPECT_EQ(readFile(m), line + "\n");
    EXPECT_EQ(readFile(t), "E" + line + "\n");

    ZYR_Component component = -5;
    long number = 0;
    const char* last = nullptr;
    EXPECT_EQ(ZYRMsg::getLastException(component, number, last), 1);
    EXPECT_EQ(component, 1);
    EXPECT_EQ(number, 2098);
    EXPECT_EQ(std::string(last), text(2098, "f"));

    ZYRMsg::setMessage("Own %1 text", 4, 99999, "default");
    EXPECT_EQ(ZYRMsg::getLastException(component, number, last), 1);
    EXPECT_EQ(component, 4);
    EXPECT_EQ(number, 99999);
    EXPECT_STREQ(last, "Own default text");
    EXPECT_EQ(ZYRMsg::getLastException(component, number), 1);
    EXPECT_EQ(readFile(m), line + "\n");
    EXPECT_EQ(readFile(l), std::string(512, ' '));
}

TEST_F(MsgTest, TraceLevels) {
    struct Row {
        long traceLevel;
        bool withLevel;
        long level;
        bool written;
    } rows[] = {
        {0, false, 0, false}, {0, true, 0, false},   {3, true, 5, false}, {3, true, 4, false},
        {3, true, 3, true},   {3, true, 0, true},    {3, true, -1, true}, {3, false, 0, true},
        {1, false, 0, true},  {-1, false, 0, false},
    };
    for (const Row& row : rows) {
        ASSERT_EQ(initAll(row.traceLevel), 0);
        if (row.withLevel)
            ZYRMsg::trace(8, row.level, 2100, "2000");
        else
            ZYRMsg::trace(8, 2100, "2000");
        std::string want = row.written ? "2100 (T) Result API: " + text(2100, "2000") + "\n" : "";
        EXPECT_EQ(readFile(t), want) << row.traceLevel << " " << row.level;
        EXPECT_EQ(ZYRMsg::cvTraceLevel, row.traceLevel);
    }
}

TEST_F(MsgTest, InitAgainAppendsWithSameNamesAndTruncatesWithNewOnes) {
    ASSERT_EQ(initAll(), 0);
    ZYRMsg::exception(0, 2, 1000);
    ZYRMsg::trace(2, 2099, "one");
    ASSERT_EQ(initSame(), 0);
    EXPECT_EQ(readFile(l), std::string(512, ' ')); // always created anew
    ZYRMsg::exception(1, 2, 1000);
    std::string info = "1000 (I) Kernel: " + text(1000);
    std::string warning = "1000 (W) Kernel: " + text(1000);
    EXPECT_EQ(readFile(m), info + "\n" + warning + "\n");
    EXPECT_EQ(readFile(t), "E" + info + "\n2099 (T) Kernel: one\nE" + warning + "\n");

    // Other names in between: back on the first names, the files start again.
    std::string m2 = ivDir.file("m2"), t2 = ivDir.file("t2");
    ASSERT_EQ(ZYRMsg::init(nullptr, m2.c_str(), l.c_str(), 1, t2.c_str()), 0);
    ASSERT_EQ(initSame(), 0);
    ZYRMsg::exception(0, 2, 1000);
    EXPECT_EQ(readFile(m), info + "\n");
    EXPECT_EQ(readFile(t), "E" + info + "\n");
    EXPECT_EQ(readFile(m2), "");
}

TEST_F(MsgTest, SameNameForMessageAndTraceFileMakesOneFile) {
    std::string mt = ivDir.file("mt");
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(ZYRMsg::init(nullptr, mt.c_str(), l.c_str(), 2, mt.c_str()), 0);
        errno = 0;
        ZYRMsg::exception(-3, 6, 2188);
        ZYRMsg::trace(6, 2, 2099, "step");
    }
    std::string line = "2188 (S) KOV Class Library: " + text(2188);
    std::string once = line + "\nE" + line + "\n2099 (T) KOV Class Library: step\n";
    EXPECT_EQ(readFile(mt), once + once);
}

TEST_F(MsgTest, FilesThatCannotBeOpened) {
    std::string bad = ivDir.file("missing/dir/x");
    // Last-message file: reported to the streams set up before, and init
    // stops there.
    ASSERT_EQ(ZYRMsg::init(nullptr, nullptr, nullptr, 1, nullptr), 0);
    errno = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZYRMsg::init(nullptr, nullptr, bad.c_str(), 1, nullptr), -2);
    std::string err = testing::internal::GetCapturedStderr();
    std::string line = "2097 (E) Data Access API: " + text(2097, bad.c_str());
    EXPECT_EQ(err, line + "\nE" + line + "\n");

    // Message file: the error stream takes the messages.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZYRMsg::init(nullptr, bad.c_str(), l.c_str(), 1, t.c_str()), -2);
    ZYRMsg::exception(0, 2, 1000);
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, line + "\nE" + line + "\n1000 (I) Kernel: " + text(1000) +
                       "\nE1000 (I) Kernel: " + text(1000) + "\n");
    EXPECT_EQ(readFile(l), "2097 -2 0\n" + bad + "\n" + std::string(8, '\n'));

    // Trace file: the error stream takes the trace.
    ZYRMsg::cvSeverestReturnCode = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZYRMsg::init(nullptr, m.c_str(), l.c_str(), 1, bad.c_str()), -2);
    ZYRMsg::trace(0, 2099, "to stderr");
    err = testing::internal::GetCapturedStderr();
    line = "2098 (E) Data Access API: " + text(2098, bad.c_str());
    EXPECT_EQ(readFile(m), line + "\n");
    EXPECT_EQ(err, "E" + line + "\n2099 (T) Data Access API: to stderr\n");
    EXPECT_FALSE(exists(bad));
}

TEST_F(MsgTest, ErrnoIsReportedOnceAndNeverLeftSetByTheService) {
    ASSERT_EQ(initAll(), 0);
    errno = EACCES;
    ZYRMsg::trace(0, 2099, "a");
    EXPECT_EQ(errno, EACCES);       // trace neither reports nor clears it
    ZYRMsg::exception(1, 0, 99999); // a number the catalogue lacks
    EXPECT_EQ(errno, 0);
    ZYRMsg::exception(1, 0, 99998);
    ZYRMsg::initStatus(nullptr, 0, nullptr, 0);
    EXPECT_EQ(errno, 0);
    testing::internal::CaptureStderr(); // the copy of 2098 goes there
    ASSERT_EQ(ZYRMsg::init(nullptr, m.c_str(), l.c_str(), 1, ivDir.file("no/t").c_str()), -2);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(errno, 0);
    EXPECT_EQ(readFile(t), "2099 (T) Data Access API: a\nOS 13 " +
                               std::string(std::strerror(EACCES)) +
                               "\nE99999 (W) Data Access API: An exception occurred.\n"
                               "E99998 (W) Data Access API: An exception occurred.\n"
                               "E2187 (W) Data Access API: " +
                               text(2187) + "\n");
}

TEST_F(MsgTest, NumericLocaleIsKeptAcrossReports) {
    if (std::setlocale(LC_NUMERIC, "C.UTF-8") == nullptr)
        GTEST_SKIP() << "C.UTF-8 is not available";
    ASSERT_EQ(initAll(), 0);
    EXPECT_STREQ(ZYRMsg::saveLcNumericLocale(), "C.UTF-8");
    std::setlocale(LC_NUMERIC, "C");
    // A report between the caller's save and restore keeps both working.
    ZYRMsg::exception(0, 0, 1000);
    ZYRMsg::trace(0, 2099, "x");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_NE(ZYRMsg::restoreLcNumericLocale(), 0);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C.UTF-8");
    std::setlocale(LC_NUMERIC, "C");
}

TEST_F(MsgTest, AssertionHandlerReports2184) {
    ASSERT_EQ(initAll(), 0);
    ZYRMsg_AssertHandler("n > 0", "kernel/x.cpp", 42);
    EXPECT_EQ(readFile(m),
              "2184 (E) Data Access API: " + text(2184, "kernel/x.cpp", "42", "n > 0") + "\n");
    EXPECT_EQ(readFile(l), "2184 -2 0\nkernel/x.cpp\n42\nn > 0\n" + std::string(6, '\n'));
}

namespace {
const std::string cvFirstStatus = "2\nMB1\nSettings A\n5\n0\n0\n0\n0\n0\n0\n" + nineEmpty();
const std::string cvLaterStatus =
    "2\nMB1\nSettings A\n5\n8012\n1\n1\n8100\n0.123457\n8101\na\nb\n" + std::string(7, '\n');
} // namespace

TEST_F(MsgTest, StatusFileLayoutAndInPlaceRewrite) {
    ASSERT_EQ(initAll(), 0);
    std::string s = ivDir.file("s");
    // The entries are copied: the caller may free them right away.
    auto stack = std::make_unique<std::string[]>(2);
    stack[0] = "MB1";
    stack[1] = "Settings A";
    const char* entries[] = {stack[0].c_str(), stack[1].c_str()};
    ZYRMsg::writeStatus(0, 0, 0.0, 0, 0.0, 0); // values of an earlier run, if any, go
    ASSERT_EQ(ZYRMsg::initStatus(s.c_str(), 2, entries, 5), 0);
    stack.reset();
    EXPECT_EQ(readFile(s), cvFirstStatus);

    ZYRMsg::updateStatusPhase(8012, 1, 0.25);
    ZYRMsg::incrementStatusProgress(0.7);
    ZYRMsg::incrementStatusProgress(0.7);
    ZYRMsg::updateStatusQuality(8100, 0.123456789);
    ZYRMsg::updateStatusMessage(8101, "a", "b");
    EXPECT_EQ(readFile(s), cvLaterStatus);
    EXPECT_EQ(cvLaterStatus.size(), 58u);

    ZYRMsg::updateStatusMessage(0);
    std::string shorter = "2\nMB1\nSettings A\n5\n8012\n1\n1\n8100\n0.123457\n0\n" + nineEmpty();
    ASSERT_EQ(shorter.size(), 53u);
    EXPECT_EQ(readFile(s), shorter + cvLaterStatus.substr(53));
    EXPECT_EQ(readFile(m), "");
}

TEST_F(MsgTest, StatusValuesAndClamping) {
    ASSERT_EQ(initAll(), 0);
    std::string s = ivDir.file("s");
    ASSERT_EQ(ZYRMsg::initStatus(s.c_str(), 0, nullptr, 12), 0);
    struct Row {
        void (*step)();
        long iteration;
        double progress;
    } rows[] = {
        {[] { ZYRMsg::writeStatus(1, 0, 0.0, 0, 0.0, 0); }, 0, 0.0},
        {[] { ZYRMsg::incrementStatusProgress(0.7); }, 0, 0.7},
        {[] { ZYRMsg::incrementStatusProgress(0.7); }, 0, 1.0},
        {[] { ZYRMsg::updateStatusProgress(-0.5); }, 0, 0.0},
        {[] { ZYRMsg::updateStatusProgress(3.0); }, 0, 1.0},
        {[] { ZYRMsg::updateStatusIteration(2, 1.5); }, 2, 1.5},
        {[] { ZYRMsg::incrementStatusIteration(3); }, 5, 0.0},
        {[] { ZYRMsg::incrementStatusProgress(-0.25); }, 5, 0.0},
        {[] { ZYRMsg::updateStatusPhase(8630, 0, 2.5); }, 0, 2.5},
        {[] { ZYRMsg::writeStatus(8631, 4, -1.0, 8100, 0.5, 8632, "3"); }, 4, -1.0},
    };
    long phase, iteration, quality, info;
    double progress, value;
    for (const Row& row : rows) {
        row.step();
        ZYRMsg::getStatus(phase, iteration, progress, quality, value, info);
        EXPECT_EQ(iteration, row.iteration);
        EXPECT_DOUBLE_EQ(progress, row.progress);
    }
    EXPECT_EQ(phase, 8631);
    EXPECT_EQ(quality, 8100);
    EXPECT_DOUBLE_EQ(value, 0.5);
    EXPECT_EQ(info, 8632);
    EXPECT_EQ(readFile(s), "0\n12\n8631\n4\n-1\n8100\n0.5\n8632\n3\n" + std::string(8, '\n'));
}

TEST_F(MsgTest, StatusFileNeverHoldsAFigureThatIsNoNumber) {
    ASSERT_EQ(initAll(), 0);
    std::string s = ivDir.file("s");
    ASSERT_EQ(ZYRMsg::initStatus(s.c_str(), 0, nullptr, 12), 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The counted lines: the file is not cut behind them.
    const std::string counted = "0\n12\n8631\n1\n0\n8100\n0\n0\n" + std::string(9, '\n');
    for (double bad : {nan, inf, -inf}) {
        ZYRMsg::writeStatus(8631, 1, bad, 8100, bad, 0);
        EXPECT_TRUE(readFile(s).starts_with(counted)) << readFile(s);
        ZYRMsg::updateStatusQuality(8100, bad);
        EXPECT_TRUE(readFile(s).starts_with(counted)) << readFile(s);
    }
}

TEST_F(MsgTest, StatusWithoutNameOnlyKeepsValues) {
    for (const char* name : {static_cast<const char*>(nullptr), ""}) {
        ASSERT_EQ(initAll(), 0);
        ASSERT_EQ(ZYRMsg::initStatus(name, 0, nullptr, 1), 1);
        ZYRMsg::updateStatusPhase(77, 3, 0.5);
        ZYRMsg::updateStatusMessage(8101, "a");
        long phase, iteration, quality, info;
        double progress, value;
        ZYRMsg::getStatus(phase, iteration, progress, quality, value, info);
        EXPECT_EQ(phase, 77);
        EXPECT_EQ(info, 8101);
        EXPECT_EQ(readFile(m), "2187 (W) Data Access API: " + text(2187) + "\n");
        EXPECT_EQ(readFile(l), "2187 1 0\n" + nineEmpty());
    }
    EXPECT_EQ(std::filesystem::directory_iterator(ivDir.path()) ==
                  std::filesystem::directory_iterator(),
              false);
    for (auto& entry : std::filesystem::directory_iterator(ivDir.path())) {
        std::string name = entry.path().filename();
        EXPECT_NE(std::string("mlt").find(name[0]), std::string::npos) << name;
    }
}

TEST_F(MsgTest, StatusOpenFailureGivesOne2188AndNoFurtherWrites) {
    ASSERT_EQ(initAll(), 0);
    std::string s = ivDir.file("none/s");
    ASSERT_EQ(ZYRMsg::initStatus(s.c_str(), 0, nullptr, 1), -2);
    for (int i = 0; i < 3; ++i)
        ZYRMsg::updateStatusProgress(0.1 * i);
    ZYRMsg::writeCurrentStatus();
    std::string no = std::to_string(ENOENT);
    EXPECT_EQ(readFile(m), "2186 (E) Data Access API: " +
                               text(2186, s.c_str(), no.c_str(), std::strerror(ENOENT)) +
                               "\n2188 (E) Data Access API: " + text(2188) + "\n");
    EXPECT_EQ(readFile(l), "2188 -2 0\n" + nineEmpty());
    EXPECT_FALSE(exists(s));
}

TEST_F(MsgTest, StatusWriteFailureGives2190Then2188) {
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "/dev/full is not available";
    ASSERT_EQ(initAll(), 0);
    ASSERT_EQ(ZYRMsg::initStatus("/dev/full", 0, nullptr, 1), 0);
    ZYRMsg::updateStatusProgress(0.5);
    ZYRMsg::updateStatusProgress(0.6);
    std::string no = std::to_string(ENOSPC);
    EXPECT_EQ(readFile(m),
              "2190 (E) Data Access API: " + text(2190, no.c_str(), std::strerror(ENOSPC)) +
                  "\n2188 (E) Data Access API: " + text(2188) + "\n");
}

TEST_F(MsgTest, StatusNumbersInTheCLocale) {
    std::locale german;
    try {
        german = std::locale("de_DE.UTF-8");
    } catch (const std::exception&) {
        GTEST_SKIP() << "de_DE.UTF-8 is not available";
    }
    std::locale old = std::locale::global(german);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    ASSERT_EQ(initAll(), 0);
    std::string s = ivDir.file("s");
    ZYRMsg::initStatus(s.c_str(), 0, nullptr, 1);
    ZYRMsg::writeStatus(12345, 1, 0.25, 0, 1234.5, 0);
    std::locale::global(old);
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(readFile(s), "0\n1\n12345\n1\n0.25\n0\n1234.5\n0\n" + nineEmpty());
}

// The out-of-memory handler, in forked children that share this process's
// set-up.
class MsgOutOfMemory : public MsgTest {
protected:
    void SetUp() override {
        MsgTest::SetUp();
        GTEST_FLAG_SET(death_test_style, "fast");
        ASSERT_EQ(initAll(), 0);
    }
};

namespace {
volatile std::size_t cvHugeSize = std::size_t(1) << 62;
void allocateTooMuch() {
    void* p = ::operator new(cvHugeSize);
    ::operator delete(p);
}
} // namespace

TEST_F(MsgOutOfMemory, FailedAllocationEndsTheRunWithCode2) {
    EXPECT_EXIT(allocateTooMuch(), testing::ExitedWithCode(2),
                "^1003 \\(S\\) Unknown Component: Memory allocation error occurred\\.\n$");
    EXPECT_EQ(readFile(l), "1003 -3 -1\n" + nineEmpty());
    EXPECT_EQ(readFile(m), "1003 (S) Unknown Component: " + text(1003) + "\n");
}

namespace {
void exitThree(int code) {
    std::fprintf(stderr, "hook %d\n", code);
    _exit(3);
}
void enterAgain(int) {
    ZYRMsg::newHandler();
}
} // namespace

TEST_F(MsgOutOfMemory, AbortHookStopsTheRun) {
    EXPECT_EXIT(
        {
            ZYRMsg::setAbortHook(&exitThree);
            allocateTooMuch();
        },
        testing::ExitedWithCode(3), "Memory allocation error occurred\\.\nhook 2\n$");
}

TEST_F(MsgOutOfMemory, SecondEntryStopsAtOnce) {
    EXPECT_EXIT(
        {
            ZYRMsg::setAbortHook(&enterAgain);
            ZYRMsg::newHandler();
        },
        testing::ExitedWithCode(2), "^1003 \\(S\\) Unknown Component: [^\n]*\n$");
}

// Behaviour that depends on the state of a freshly loaded library, each in
// a child process started anew with its own environment.
class MsgFreshProcess : public ::testing::Test {
protected:
    // The child runs this test again from its start, so what it must agree
    // on with the parent cannot be made anew: the build's bin directory is
    // kept in a variable of its own, and the directory without a catalogue
    // has a fixed name in the working directory.
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        const char* real = std::getenv("ZYR_MSG_TEST_BIN_DIR");
        const char* bin = std::getenv("ZYR_BIN_DIR");
        ivBin = real != nullptr ? real : bin != nullptr ? bin : "";
        setenv("ZYR_MSG_TEST_BIN_DIR", ivBin.c_str(), 1);
        ivEmpty = std::filesystem::absolute("zyrmsg-empty-bin").string();
        std::filesystem::create_directories(ivEmpty);
        ASSERT_FALSE(exists(ivEmpty + "/zyr.cat"));
    }
    void TearDown() override {
        setenv("ZYR_BIN_DIR", ivBin.c_str(), 1);
        unsetenv("NLSPATH");
    }
    std::string ivBin;
    std::string ivEmpty;
};

namespace {

void defaultTextsScenario() {
    ChildCheck check;
    // The child ends in finish(): the directory goes before that.
    {
        TempDir dir;
        std::string m = dir.file("m"), l = dir.file("l"), t = dir.file("t");
        check.equal("catalogue", ZYRMsg::pcvMessageCatalogue,
                    std::string(std::getenv("ZYR_BIN_DIR")) + "/zyr.cat");
        check.equal("init", std::to_string(ZYRMsg::init(0, m.c_str(), l.c_str(), 3, t.c_str())),
                    "0");
        check.equal("l after init", readFile(l), std::string(512, ' '));
        errno = ENOENT;
        ZYRMsg::exception(0, 2, 1000);
        ZYRMsg::exception(1, 0, 2187);
        check.equal("l after 2187", readFile(l), "2187 1 0\n" + nineEmpty());
        ZYRMsg::exception(-2, 0, 2097, "a b");
        ZYRMsg::exception(1, 3, 2190, "x");
        ZYRMsg::exception(-3, 10, 2188);
        ZYRMsg::exception(-2, -1, 2098, "f");
        ZYRMsg::trace(0, 5, 2100, "2000");
        ZYRMsg::trace(0, 0, 2100, "4000");
        std::string lines = "1000 (I) Kernel: An exception occurred.\n"
                            "2187 (W) Data Access API: An exception occurred.\n"
                            "2097 (E) Data Access API: An exception occurred.\n"
                            "2190 (W) Statistics: An exception occurred.\n"
                            "2188 (S) Unknown Component: An exception occurred.\n"
                            "2098 (E) Unknown Component: An exception occurred.\n";
        check.equal("m", readFile(m), lines);
        std::string copies;
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);)
            copies += "E" + line + "\n";
        check.equal("t", readFile(t),
                    "OS 2 No such file or directory\n" + copies +
                        "2100 (T) Data Access API: Trace information.\n");
        check.equal("l", readFile(l), "2098 -2 -1\nf\n" + std::string(8, '\n'));
    }
    check.finish();
}

void beforeInitScenario() {
    ChildCheck check;
    // The child ends in finish(): the directory goes before that.
    {
        TempDir dir;
        ZYR_Component component = 0;
        long number = 0;
        const char* last = "unchanged";
        check.equal("no message yet", std::to_string(ZYRMsg::getLastException(component, number)),
                    "0");
        check.equal("number", std::to_string(number), "-1");
        check.equal("component", std::to_string(component), "2");
        check.equal("restore before save", std::to_string(ZYRMsg::restoreLcNumericLocale()), "1");
        StderrToFile err(dir.file("err"));
        errno = 0;
        ZYRMsg::exception(1, 2, 2187, "i");
        ZYRMsg::trace(2, 2099, "not written");
        ZYRMsg::trace(2, 0, 2099, "not written");
        check.equal("stderr", err.stop(), "2187 (W) Kernel: " + text(2187, "i") + "\n");
        check.equal("now one", std::to_string(ZYRMsg::getLastException(component, number, last)),
                    "1");
        check.equal("number", std::to_string(number), "2187");
        check.equal("text", last, text(2187, "i"));
        check.truth("nothing else in the directory",
                    std::distance(std::filesystem::directory_iterator(dir.path()),
                                  std::filesystem::directory_iterator()) == 1);
    }
    check.finish();
}

void noFilesScenario() {
    ChildCheck check;
    // The child ends in finish(): the directory goes before that.
    {
        TempDir dir;
        StderrToFile err(dir.file("err"));
        check.equal("init", std::to_string(ZYRMsg::init(nullptr, nullptr, nullptr, 1, "")), "0");
        errno = 0;
        ZYRMsg::exception(0, 2, 1000);
        ZYRMsg::trace(5, 2099, "tr");
        std::string line = "1000 (I) Kernel: " + text(1000);
        check.equal("stderr", err.stop(),
                    line + "\nE" + line + "\n2099 (T) Client/Server API: tr\n");
    }
    check.finish();
}

void catalogueChoiceScenario(const char* want) {
    ChildCheck check;
    check.equal("catalogue", ZYRMsg::pcvMessageCatalogue, want);
    check.equal("setup again", ZYRMsg::setupZYRMsg(), want);
    check.finish();
}

} // namespace

TEST_F(MsgFreshProcess, DefaultTextsWithoutCatalogue) {
    setenv("ZYR_BIN_DIR", ivEmpty.c_str(), 1);
    EXPECT_EXIT(defaultTextsScenario(), testing::ExitedWithCode(0), "");
}

TEST_F(MsgFreshProcess, MessagesBeforeInitGoToStderrOnly) {
    EXPECT_EXIT(beforeInitScenario(), testing::ExitedWithCode(0), "");
}

TEST_F(MsgFreshProcess, WithoutFilesEveryMessageReachesStderrTwice) {
    EXPECT_EXIT(noFilesScenario(), testing::ExitedWithCode(0), "");
}

TEST_F(MsgFreshProcess, CatalogueChoiceAtLoad) {
    std::string withSlash = ivEmpty + "/";
    // Without the variable: the catalogue of the installation that holds
    // the library (the build's bin beside its lib).
    const std::string installed = std::filesystem::canonical(ivBin + "/zyr.cat").string();
    struct Row {
        const char* binDir; // null: unset
        const char* nlsPath;
        std::string want;
    } rows[] = {
        {nullptr, nullptr, installed},
        {"", nullptr, installed},
        {withSlash.c_str(), nullptr, withSlash + "zyr.cat"},
        {ivEmpty.c_str(), nullptr, ivEmpty + "/zyr.cat"},
        // Found by the catalogue search: the bare name.
        {ivEmpty.c_str(), "/nowhere/%N:BIN/%N", "zyr.cat"},
    };
    for (const Row& row : rows) {
        if (row.binDir != nullptr)
            setenv("ZYR_BIN_DIR", row.binDir, 1);
        else
            unsetenv("ZYR_BIN_DIR");
        if (row.nlsPath != nullptr) {
            std::string path = row.nlsPath;
            path.replace(path.find("BIN"), 3, ivBin);
            setenv("NLSPATH", path.c_str(), 1);
        } else {
            unsetenv("NLSPATH");
        }
        EXPECT_EXIT(catalogueChoiceScenario(row.want.c_str()), testing::ExitedWithCode(0), "")
            << row.want;
    }
}
