// The record-length probe: the local algorithm (cross-checked with awk),
// the probe program zyrreclen, and the server-mode probe over the scripted
// job with its result file in the result directory.
#include "api/core/ZYRBase.h"
#include "api/core/ZYRRecordLength.h"
#include "api/core/ZYRRemoteRecordLength.h"
#include "tests/support/api/ZYRFilesTestHelpers.h"
#include "tests/support/api/ZYRRemoteJobScript.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace zyrtest;

namespace {

// Line lengths with their line ends as awk sees them: one value when all
// lines agree.
std::string awkLengths(const std::string& file) {
    const std::string command = "awk '{print length($0)+1}' '" + file + "' | sort -u";
    std::string result;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            result += buffer;
        pclose(pipe);
    }
    return result;
}

class RecordLength : public ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        const char* old = std::getenv("ZYR_RECLEN_LOOKAHEAD");
        if (old != nullptr)
            oldLookahead_ = old;
        unsetenv("ZYR_RECLEN_LOOKAHEAD");
    }
    void TearDown() override {
        if (oldLookahead_)
            setenv("ZYR_RECLEN_LOOKAHEAD", oldLookahead_->c_str(), 1);
        else
            unsetenv("ZYR_RECLEN_LOOKAHEAD");
        ScratchDir::TearDown();
    }
    // What zyrreclen writes for the file: its first line, or its exit code.
    std::string probe(const std::string& file) {
        const char* bin = std::getenv("ZYR_BIN_DIR");
        const std::string program = std::string(bin != nullptr ? bin : ".") + "/zyrreclen";
        const std::string result = path("probe.out");
        fs::remove(result);
        const std::string command = "'" + program + "' '" + file + "' '" + result + "' 2>/dev/null";
        const int status = std::system(command.c_str());
        if (status != 0)
            return "exit " + std::to_string(WEXITSTATUS(status));
        return readFile(result);
    }
    std::optional<std::string> oldLookahead_;
};

TEST_F(RecordLength, LocalFiles) {
    std::string lines;
    for (int i = 0; i < 50; ++i)
        lines += std::string(80, static_cast<char>('a' + i % 26)) + '\n';
    writeFile(path("fixed"), lines);
    writeFile(path("unequal"), "abc\nde\n");
    writeFile(path("empty"), "");
    writeFile(path("unended"), "abc");
    writeFile(path("two"), "abc\ndef\n");
    EXPECT_EQ(awkLengths(path("fixed")), "81\n");
    EXPECT_EQ(awkLengths(path("unequal")), "3\n4\n");

    const struct {
        const char* file;
        long length;
    } cases[] = {{"fixed", 81}, {"unequal", -1}, {"empty", -1}, {"unended", -1}, {"two", 4}};
    for (const auto& c : cases) {
        long length = 12345;
        EXPECT_EQ(ZYRRemoteRecordLength(path(c.file), "", length), 0) << c.file;
        EXPECT_EQ(length, c.length) << c.file;
        EXPECT_EQ(probe(path(c.file)), std::to_string(c.length) + "\n") << c.file;
    }
    long length = 12345;
    EXPECT_EQ(ZYRRemoteRecordLength(path("missing"), "", length), -2);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(probe(path("missing")), "exit 1");
}

TEST_F(RecordLength, LookAhead) {
    // Lines that differ only beyond the default look-ahead.
    std::string lines;
    while (lines.size() <= 81921)
        lines += std::string(99, 'x') + '\n';
    lines += "short\n";
    writeFile(path("long"), lines);
    long length = 0;
    EXPECT_EQ(ZYRRemoteRecordLength(path("long"), "", length), 0);
    EXPECT_EQ(length, 100);
    EXPECT_EQ(probe(path("long")), "100\n");

    writeFile(path("cut"), "abcdefgh\nabc\n");
    setenv("ZYR_RECLEN_LOOKAHEAD", "10", 1);
    EXPECT_EQ(ZYRRemoteRecordLength(path("cut"), "", length), 0);
    EXPECT_EQ(length, 9);
    EXPECT_EQ(probe(path("cut")), "9\n");
    for (const char* ignored : {"0", "-5", "many"}) {
        setenv("ZYR_RECLEN_LOOKAHEAD", ignored, 1);
        EXPECT_EQ(zyrRecordLengthLookahead(), 81920) << ignored;
    }
}

class ServerRecordLength : public RecordLength {
protected:
    void SetUp() override {
        RecordLength::SetUp();
        const char* old = std::getenv("ZYR_RES_DIR");
        if (old != nullptr)
            oldResDir_ = old;
        fs::create_directory(dir_ / "res");
        setenv("ZYR_RES_DIR", path("res").c_str(), 1);
        ZYRBase::cvResDir.clear();
        writeFile(path("data"), "abc\n");
    }
    void TearDown() override {
        if (oldResDir_)
            setenv("ZYR_RES_DIR", oldResDir_->c_str(), 1);
        else
            unsetenv("ZYR_RES_DIR");
        ZYRBase::cvResDir.clear();
        RecordLength::TearDown();
    }
    std::optional<std::string> oldResDir_;
};

TEST_F(ServerRecordLength, ReadsTheProbesResultFile) {
    const struct {
        const char* written;
        bool write;
        int result;
        long length;
    } cases[] = {{"81\n", true, 0, 81}, {"-1\n", true, 0, -1}, {"abc\n", true, -2, 7},
                 {"0\n", true, -2, 7},  {"", false, -2, 7},    {"  42 trailing\n", true, 0, 42}};
    for (const auto& c : cases) {
        ZYRTestJobScript script;
        script.writeResult = c.write;
        script.resultText = c.written;
        zyrTestSetJobScript(script);
        long length = 7;
        EXPECT_EQ(zyrProbeRecordLength(path("data"), "server", "", length), c.result) << c.written;
        EXPECT_EQ(length, c.length) << c.written;

        const ZYRTestJobRecord job = zyrTestLastJob();
        EXPECT_EQ(job.program, "zyrreclen");
        EXPECT_EQ(job.host, "server");
        EXPECT_EQ(job.noWait, 0);
        // Data file, one blank, then a new result file in the result
        // directory, made before the job started and gone afterwards.
        const std::string prefix = path("data") + " " + path("res") + "/zyrreclen.";
        ASSERT_EQ(job.parameters.compare(0, prefix.size(), prefix), 0) << job.parameters;
        EXPECT_EQ(job.parameters.size(), prefix.size() + 16 + 4);
        EXPECT_TRUE(job.resultFileExisted);
        EXPECT_TRUE(entries(dir_ / "res").empty());
        EXPECT_EQ(zyrTestJobsDestroyed(), 1);
    }
}

TEST_F(ServerRecordLength, FailuresAndRefusedNames) {
    ZYRTestJobScript script;
    script.writeResult = true;
    script.resultText = "81\n";
    for (const ZYR_JobState state : {ZYR_JobNotStarted, ZYR_JobAborted}) {
        script.state = state;
        zyrTestSetJobScript(script);
        long length = 7;
        EXPECT_EQ(zyrProbeRecordLength(path("data"), "server", "", length), -2);
        EXPECT_EQ(length, 7);
        EXPECT_TRUE(entries(dir_ / "res").empty());
    }
    script.state = ZYR_JobExited;
    script.startResult = 204;
    zyrTestSetJobScript(script);
    long length = 7;
    EXPECT_EQ(zyrProbeRecordLength(path("data"), "server", "", length), -2);
    EXPECT_TRUE(entries(dir_ / "res").empty());

    // A name the daemon would split into other arguments starts no job.
    script.startResult = 0;
    for (const std::string& name : {path("my data"), path("a\nb")}) {
        zyrTestSetJobScript(script);
        EXPECT_EQ(zyrProbeRecordLength(name, "server", "", length), -2);
        EXPECT_EQ(zyrTestJobsCreated(), 0);
    }
}

TEST_F(ServerRecordLength, ResultFileNames) {
    std::string first, second;
    ZYRException* holder = nullptr;
    EXPECT_EQ(ZYRReclenFileName("/u/data/cust.dat", first, holder), 0);
    EXPECT_EQ(ZYRReclenFileName("/u/data/cust.dat", second, holder), 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(fs::path(first).parent_path(), dir_ / "res");

    // Platforms 7 and 9: the path's last 255 characters in TEMP.
    const int platform = ZYRBase::cvPlatform;
    ZYRBase::cvPlatform = 7;
    setenv("TEMP", "/t", 1);
    const std::string data = "/" + std::string(150, 'a') + "/" + std::string(146, 'b') + ":x";
    ASSERT_EQ(data.size(), 300u);
    EXPECT_EQ(ZYRReclenFileName(data, first, holder), 0);
    std::string name = data;
    for (char& c : name)
        if (c == '/' || c == ':')
            c = '_';
    EXPECT_EQ(first, "/t/" + name.substr(name.size() - 255));
    unsetenv("TEMP");
    EXPECT_EQ(ZYRReclenFileName("c:\\d\\f.dat", first, holder), 0);
    EXPECT_EQ(first, path("res") + "/c__d_f.dat");
    ZYRBase::cvPlatform = platform;
    ZYRException::clear(holder);
}

} // namespace
