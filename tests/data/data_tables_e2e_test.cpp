// The kernel reads what the tables write: a flat-file, a pipe and a matrix
// section in the fixed frame of a data source, listed by the record-input
// driver zyrk_cat. The expected values are cut from the fixture.
#include "api/data/ZYRFlatFileTable.h"
#include "api/data/ZYRMatrixTable.h"
#include "api/data/ZYRPipeTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string env(const char* name) {
    // An unset variable becomes an empty string, since building a std::string from a null pointer
    // is undefined.
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Returns the command's standard output only. The exit status from pclose is dropped, so a failed
// command shows up as empty or short output, and callers must compare the text.
std::string shell(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[4096];
    size_t n;
    // fread adds no terminating zero, so the count n tells append how much of the buffer is valid.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    pclose(pipe);
    return output;
}

// Each listing test builds a table and hands it to list(), which wraps the table's section in a
// source file and returns what zyrk_cat prints for it. The ZYRBase members set here are static and
// outlive a test, so SetUp sets the host name and platform anew and TearDown resets the platform
// and clears the exception.
class KernelReadsTables : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/zyrdatae2e_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        ZYRBase::cvHostName.clear();
        ZYRBase::cvPlatform = 6;
        fixture_ = env("ZYR_SOURCE_DIR") + "/tests/data/fixed.dat";
        short rc = 0;
        // Columns count from 1 and include both ends: NUM is columns 1 to 5 and CAT 6 to 8, the
        // same ranges the FlatFile test cuts from the fixture.
        fields_["NUM"] = new ZYRFlatFileField(rc, "NUM", 4, {1, 5}, 0);
        fields_["CAT"] = new ZYRFlatFileField(rc, "CAT", 0, {6, 8}, 0);
    }
    void TearDown() override {
        // The fixture owns these fields. The tables that use them are locals of the test bodies,
        // so they are gone before the fields are deleted.
        zyrDeleteFields(fields_);
        ZYRBase::cvPlatform = 0;
        ZYRException::clear(ZYRBase::pcvException);
        std::filesystem::remove_all(dir_);
    }
    // The table's section in the frame, listed by zyrk_cat.
    std::string list(ZYRStaticTable& table) {
        std::ostringstream section;
        ZYRException* exc = nullptr;
        EXPECT_EQ(table.writeStaticTableParameters(section, {}, {}, {}, "", 1, 0, exc), 0);
        const std::string source = dir_ + "/t.src";
        std::ofstream out(source);
        out << "value-mappings 0\ndiscretizations 0\nname-mappings 0\ndata-source\nT\n"
            << section.str() << "computed-fields 0\nrecord-filter-disjunctions 0\n";
        // Closing flushes the text to disk before zyrk_cat, a separate process, opens the file.
        out.close();
        return shell(env("ZYR_BIN_DIR") + "/zyrk_cat -msg " + dir_ + "/m -last " + dir_ + "/l " +
                     source + " 2>/dev/null");
    }
    std::string dir_;
    std::string fixture_;
    ZYRFlatFileFieldSet fields_;
};

TEST_F(KernelReadsTables, FlatFile) {
    std::vector<std::string> files{fixture_};
    short rc = 0;
    ZYRFlatFileTable table(rc, files, 0, fields_);
    ASSERT_EQ(rc, 0);
    // The last field ends at column 8, so the 13 does not follow from the fields. The pipe table
    // below is given the same length as an argument.
    EXPECT_EQ(table.getRecordLength(), 13);
    // CAT, a tab and NUM (the kernel lists its fields in name order), from
    // the fixture's columns.
    const std::string want = shell("bash -c \"paste <(cut -c6-8 " + fixture_ + ") <(cut -c1-5 " +
                                   fixture_ + " | awk '{print \\$1+0}')\"");
    // Without this check a failed cut and a failed listing would both be empty and compare equal.
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(list(table), want);

    // The same records through a command.
    ZYRPipeTable pipe(rc, "cat " + fixture_, 13, fields_);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(list(pipe), want);
}

TEST_F(KernelReadsTables, Matrix) {
    long mrc = 0;
    ZYRStringMatrix m(mrc, 3, 2, "", 0);
    // The second key is quoted and ends in a blank; the listing is expected to show it as b c,
    // without the quotes and without that blank.
    const char* values[3][2] = {{"a", "1.5"}, {"\"b c \"", "2"}, {"d", "-3"}};
    // The matrix counts rows and columns from 1 and the array from 0, hence the minus one on each
    // index.
    for (long r = 1; r <= 3; ++r)
        for (long c = 1; c <= 2; ++c)
            m.setValue(r, c, values[r - 1][c - 1]);
    ZYRMatrixFieldSet fields;
    short rc = 0;
    fields["K"] = new ZYRMatrixField(rc, "K", 0, 1, 0);
    fields["V"] = new ZYRMatrixField(rc, "V", 4, 2, 0);
    ZYRMatrixTable table(rc, m, fields);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(list(table), "a\t1.5\nb c\t2\nd\t-3\n");
    // TearDown deletes only fields_, so this local set is freed here, after the table's last use.
    zyrDeleteFields(fields);
}

TEST_F(KernelReadsTables, ProcessCountRunsZyrfileparts) {
    // A real local job: zyrfileparts counts the partition files.
    std::vector<std::string> files{dir_ + "/a.dat", dir_ + "/b.dat"};
    for (const std::string& f : files)
        std::ofstream(f) << "x\n";
    // The files get different partition counts, 4 for a.dat and 3 for b.dat, and the expected
    // process count is the smaller one, 3.
    for (int i = 0; i < 4; ++i)
        std::ofstream(files[0] + ".I" + std::to_string(i)) << "x\n";
    for (int i = 0; i < 3; ++i)
        std::ofstream(files[1] + ".I" + std::to_string(i)) << "x\n";
    short rc = 0;
    ZYRFlatFileTable table(rc, files);
    ASSERT_EQ(rc, 0);
    long processes = 0;
    ZYR_KernelType kernel = 0;
    EXPECT_EQ(table.determineNbProcesses(dir_ + "/nodes", processes, kernel), 0);
    EXPECT_EQ(processes, 3);
    EXPECT_EQ(kernel, 1);
    // The same count must also stand on the first line of the nodes file whose path was passed in.
    std::ifstream nodes(dir_ + "/nodes");
    std::string line;
    std::getline(nodes, line);
    EXPECT_EQ(line, "3");
}

} // namespace
