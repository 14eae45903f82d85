// Copy records to file through the real zyrprepfn on flat files only: the
// connection block names a data source that does not exist, so a run that
// works has made no connection. A byte-for-byte copy, an empty input, an
// output in a missing directory, a write that fails part way.
#include "tests/prep/PrepParamFile.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class PrepCopyRecords : public ::testing::Test {
protected:
    void SetUp() override {
        char d[] = "/tmp/zyrpcrfXXXXXX";
        dir = mkdtemp(d);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The parameter file: header, data-source part over data (fields A in
    // columns 1-4 and B in 5-7), output part into out, common part.
    void write(const std::string& data, const std::string& out, int traceLevel = 1,
               const std::string& typeOfB = "cat") {
        {
            std::ofstream f(dir + "/in.dat");
            f << data;
        }
        ParamFile p(dir, "");
        p.useFunction("CopyRecordsToFile", "");
        p.header[8] = "trace-level " + std::to_string(traceLevel);
        p.common[3] = "NODB";
        p.common[5] = "unused"; // the credential line, never used

        for (const std::string& l : {std::string("value-mappings 0"),
                                     std::string("discretizations 0"),
                                     std::string("name-mappings 0"),
                                     std::string("data-source"),
                                     std::string("IN"),
                                     std::string("datatype UVXFILE"),
                                     std::string("datafiles 1"),
                                     dir + "/in.dat",
                                     std::string("recllen 8"),
                                     std::string("datafields 2"),
                                     std::string("A"),
                                     std::string("cat single 1 1 4"),
                                     std::string("B"),
                                     typeOfB + " single 1 5 7",
                                     std::string("computed-fields 0"),
                                     std::string("record-filter-disjunctions 0"),
                                     std::string("output"),
                                     std::string("OUT"),
                                     std::string("datatype UVXFILE"),
                                     "output-parameter-file " + dir + "/out.par",
                                     out}) {
            p.header.push_back(l);
        }
        p.write(dir + "/params");
    }
    int run(const std::string& prefix = "") {
        std::string cmd = prefix + std::string(std::getenv("ZYR_BIN_DIR")) +
                          "/zyrprepfn -f CRF -p " + dir + "/params >" + dir + "/stdout 2>&1";
        int status = std::system(("bash -c '" + cmd + "'").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string lastNumber() {
        std::istringstream in(readFile(dir + "/last"));
        std::string n;
        in >> n;
        return n;
    }
    std::string dir;
};

TEST_F(PrepCopyRecords, CopiesAFixedWidthFileByteForByte) {
    const std::string data = "abcdXYZ\nef  UVW\n    RST\n";
    write(data, dir + "/out.dat");
    ASSERT_EQ(run(), 0) << readFile(dir + "/msg") << readFile(dir + "/stdout");
    EXPECT_EQ(readFile(dir + "/out.dat"), data);
    const std::string trace = readFile(dir + "/trc");
    EXPECT_NE(trace.find("Connection = (IGNORED)"), std::string::npos);
    EXPECT_NE(trace.find("Field #1 = B"), std::string::npos);
    EXPECT_NE(readFile(dir + "/out.par").find("datatype UVXFILE"), std::string::npos);
}

TEST_F(PrepCopyRecords, AnEmptyInputGivesAnEmptyFile) {
    write("", dir + "/out.dat");
    ASSERT_EQ(run(), 0) << readFile(dir + "/msg");
    ASSERT_TRUE(std::filesystem::exists(dir + "/out.dat"));
    EXPECT_EQ(std::filesystem::file_size(dir + "/out.dat"), 0u);
}

TEST_F(PrepCopyRecords, AnOutputInAMissingDirectoryGives4781) {
    write("abcdXYZ\n", dir + "/nosuch/out.dat");
    EXPECT_EQ(run(), 254);
    EXPECT_EQ(lastNumber(), "4781") << readFile(dir + "/msg");
}

// The file may grow to 4 KiB only: the run reports 4782, and the output of
// an earlier copy stays as it was.
TEST_F(PrepCopyRecords, AWriteFailureKeepsTheEarlierOutput) {
    std::string data;
    for (int i = 0; i < 100000; ++i) {
        data += "abcdXYZ\n";
    }
    write(data, dir + "/out.dat", 0);
    const std::string earlier = "the output of an earlier copy\n";
    {
        std::ofstream f(dir + "/out.dat");
        f << earlier;
    }
    EXPECT_EQ(run("ulimit -f 4; trap \"\" XFSZ; "), 254) << readFile(dir + "/msg");
    EXPECT_EQ(lastNumber(), "4782") << readFile(dir + "/msg");
    EXPECT_EQ(readFile(dir + "/out.dat"), earlier);
    EXPECT_NE(readFile(dir + "/msg").find("File too large"), std::string::npos)
        << readFile(dir + "/msg");
}

// A value that is not valid leaves its width blank: a blank or unreadable
// number is never written as 0.
TEST_F(PrepCopyRecords, ANumberThatIsNotValidStaysBlank) {
    const std::string data = "abcd1.5\nef     \ngh  x.y\n";
    write(data, dir + "/out.dat", 1, "cont");
    ASSERT_EQ(run(), 0) << readFile(dir + "/msg") << readFile(dir + "/stdout");
    EXPECT_EQ(readFile(dir + "/out.dat"), "abcd1.5\nef     \ngh     \n");
}

} // namespace
