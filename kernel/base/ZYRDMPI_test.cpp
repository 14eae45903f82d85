// Tests of the serial task environment and of the in-memory stream that
// carries a broadcast file.
#include "kernel/base/ZYRDMPI.h"

#include "kernel/base/ZYRMsg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A file that cannot be opened gives an empty vector, so callers check the size before they index.
std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// Reads from the current position to the end and keeps line ends, so texts can be compared
// exactly.
std::string contentsOf(std::istream& is) {
    return std::string(std::istreambuf_iterator<char>(is), std::istreambuf_iterator<char>());
}

// Gives each test its own directory, which also holds the two files ZYRMsg is set up with. Tests
// read "last" to see which message was reported.
class ZYRDMPISerial : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array.
        char pattern[] = "/tmp/zyrdmpi_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(
            ZYRMsg::init(nullptr, (dir + "/msg").c_str(), (dir + "/last").c_str(), 0, nullptr), 0);
        // The code is static and would otherwise carry over from an earlier test.
        ZYRMsg::cvSeverestReturnCode = 0;
    }

    void TearDown() override {
        std::string command = "rm -rf '" + dir + "'";
        (void)!std::system(command.c_str());
    }

    std::string write(const std::string& name, const std::string& text) {
        std::string path = dir + "/" + name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the path is used.
        std::ofstream(path, std::ios_base::binary) << text;
        return path;
    }

    std::string dir;
};

TEST_F(ZYRDMPISerial, OneTaskWithoutInitialize) {
    // Asked before initialize is called, so these answers must not depend on it.
    EXPECT_EQ(ZYRDMPI::myTaskId(), 0);
    EXPECT_EQ(ZYRDMPI::numberOfTasks(), 1);
    EXPECT_STREQ(ZYRDMPI::myProcessorName(), "");
    EXPECT_STREQ(ZYRDMPI::myHostName(), "localhost");
    int argc = 1;
    char name[] = "prog";
    char* args[] = {name, nullptr};
    char** argv = args;
    EXPECT_EQ(ZYRDMPI::initialize(&argc, &argv), 0);
    EXPECT_EQ(ZYRDMPI::cvIsInitialized, 1);
    EXPECT_EQ(ZYRDMPI::cvProcessorNameLen, 0);
    EXPECT_EQ(ZYRDMPI::myTaskId(), 0);
    EXPECT_EQ(ZYRDMPI::finalize(), 0);
}

TEST_F(ZYRDMPISerial, MasterStreamReadsTheFileItself) {
    std::string path = write("par", "line one\nline two\n");
    std::istream* is = ZYRDMPI::openMasterStream(path.c_str());
    ASSERT_NE(is, nullptr);
    EXPECT_EQ(contentsOf(*is), "line one\nline two\n");
    EXPECT_EQ(ZYRDMPI::closeMasterStream(is), 0);
    EXPECT_EQ(ZYRDMPI::closeMasterStream(nullptr), 0);

    // An empty file must give a stream without content, not the null pointer that a missing file
    // gives.
    std::string empty = write("empty", "");
    is = ZYRDMPI::openMasterStream(empty.c_str());
    ASSERT_NE(is, nullptr);
    EXPECT_EQ(contentsOf(*is), "");
    ZYRDMPI::closeMasterStream(is);
}

TEST_F(ZYRDMPISerial, MissingFileReports2217) {
    // The directory itself is the second case because on Linux opening a directory for reading can
    // succeed; it must still be reported like an absent file.
    const std::vector<std::string> names = {dir + "/absent", dir};
    for (const std::string& name : names) {
        ZYRMsg::cvSeverestReturnCode = 0;
        EXPECT_EQ(ZYRDMPI::openMasterStream(name.c_str()), nullptr) << name;
        std::vector<std::string> last = readLines(dir + "/last");
        ASSERT_GE(last.size(), 3u);
        EXPECT_EQ(last[0], "2217 -2 0");
        EXPECT_EQ(last[1], name);
        EXPECT_EQ(last[2], "localhost");
    }
}

TEST_F(ZYRDMPISerial, BroadcastFileAndCopyFile) {
    std::string path = write("data", "abc");
    char* name = ZYRDMPI::broadcastFile(path.c_str());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name), path);
    // The result is an array of its own, not the argument, and the caller frees it with delete[].
    EXPECT_NE(name, path.c_str());
    delete[] name;
    EXPECT_EQ(ZYRDMPI::broadcastFile((dir + "/absent").c_str()), nullptr);
    EXPECT_EQ(access((path + ".I0").c_str(), F_OK), -1);

    EXPECT_EQ(ZYRDMPI::copyFile(path.c_str()), 0);
    std::ifstream in(path);
    EXPECT_EQ(contentsOf(in), "abc");
}

TEST_F(ZYRDMPISerial, AgreeStatusIsTheTasksOwnCode) {
    for (short rc : {-3, -2, -1, 0, 1}) {
        EXPECT_EQ(ZYRDMPI::agreeStatus(rc), rc);
    }
}

TEST(ZYRMyIstrstream, ReadsExactlyItsLengthAndSeeks) {
    char* buffer = new char[8];
    // The stream is given 5 of the 8 characters, so XYZ must never be read.
    std::memcpy(buffer, "ab\ncdXYZ", 8);
    zyr_my_istrstream is(buffer, 5);
    std::string first;
    std::getline(is, first);
    EXPECT_EQ(first, "ab");
    // Two letters and the line end have been consumed.
    EXPECT_EQ(is.tellg(), std::streampos(3));
    std::string rest;
    is >> rest;
    EXPECT_EQ(rest, "cd");
    EXPECT_TRUE(is.eof());

    // Reading up to the end has set the eof state, which is reset before the seeks are tested.
    is.clear();
    is.seekg(1);
    EXPECT_EQ(is.get(), 'b');
    // Two before the end of 5 is offset 3, the 'c'.
    is.seekg(-2, std::ios_base::end);
    EXPECT_EQ(is.get(), 'c');
    // Offset 10 lies past the length 5, so the seek itself must fail.
    is.seekg(10);
    EXPECT_TRUE(is.fail());
}

TEST(ZYRMyIstrstream, EmptyBuffer) {
    // The one byte in the buffer lies outside the length 0, so the first read must meet the end.
    zyr_my_istrstream is(new char[1]{'\0'}, 0);
    EXPECT_EQ(is.get(), std::char_traits<char>::eof());
}

} // namespace
