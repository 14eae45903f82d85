// The partition count of a relational table without a server host, with a
// scripted job standing for the partition-count program: the parameter
// file it is given, the kept answer, an answer of 0, a failed program with
// and without a last-message file, and the files left behind.
#include "api/core/ZYRBase.h"
#include "api/data/ZYRVantraTable.h"

#include "tests/support/api/ZYRRemoteJobScript.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// Returns the number of the pending exception, or 0 when none is pending; get also fills in a
// type, which is dropped here.
long number() {
    ZYR_ExceptionType type;
    long n = 0;
    if (ZYRBase::pcvException != nullptr)
        ZYRBase::pcvException->get(type, n);
    return n;
}

class VantraPartitions : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the template has to be a writable array
        // and not a string constant.
        char templ[] = "/tmp/zyrpartsXXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        root = templ;
        resDir = root + "/zyrres";
        ASSERT_EQ(mkdir(resDir.c_str(), 0700), 0);
        setenv("ZYR_RES_DIR", root.c_str(), 1);
        // An empty host name sends determineNbProcesses down its local branch, which runs the
        // scripted job instead of asking a server.
        ZYRBase::cvHostName.clear();
        ZYRBase::cvResDir.clear();
        ZYRBase::cvVantraUserId = "ZYRTEST";
        // A recognisable password, so that the first test can search the parameter file for it.
        ZYRBase::cvVantraPassword = "secret";
        short rc = 0;
        table = new ZYRVantraTable(rc, "ZYRDB", "ZYRTEST", "T1", ZYRDataFieldSet{});
        ASSERT_EQ(rc, 0);
    }
    void TearDown() override {
        delete table;
        // Counted before rmdir, which removes nothing but empty directories; a file left behind
        // fails the test here.
        EXPECT_EQ(leftFiles(), 0);
        rmdir(resDir.c_str());
        rmdir(root.c_str());
        unsetenv("ZYR_RES_DIR");
        ZYRException::clear(ZYRBase::pcvException);
    }
    int leftFiles() const {
        int n = 0;
        DIR* d = opendir(resDir.c_str());
        if (d == nullptr)
            return 0;
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                ++n;
        closedir(d);
        return n;
    }
    static ZYRTestJobScript answer(const std::string& text, int exitCode = 0) {
        ZYRTestJobScript script;
        // Exit code 0 scripts a written count; any other code scripts a job that leaves the result
        // unwritten.
        script.writeResult = exitCode == 0;
        script.resultText = text;
        script.exitCode = exitCode;
        return script;
    }

    std::string root, resDir;
    ZYRVantraTable* table = nullptr;
};

TEST_F(VantraPartitions, CountIsKeptAndTheFileCarriesNoCredential) {
    zyrTestSetJobScript(answer("4\n"));
    int partitioned = 0;
    long count = 0;
    ASSERT_EQ(table->isPartitionedVantraTable(partitioned, count), 0);
    EXPECT_EQ(partitioned, 1);
    EXPECT_EQ(count, 4);
    const ZYRTestJobRecord job = zyrTestLastJob();
    EXPECT_EQ(job.program, "zyrdbparts");
    ASSERT_TRUE(job.resultFileExisted);
    EXPECT_EQ(job.resultFileMode, 0600u);
    const std::string prefix = resDir + "/partres.";
    ASSERT_EQ(job.parameters.rfind(prefix, 0), 0u) << job.parameters;
    // The random part has 16 hex digits, and ".dat" adds 4 characters.
    EXPECT_EQ(job.parameters.size(), prefix.size() + 16 + 4);
    const std::string& text = job.resultFileText;
    const std::string messageFile = text.substr(0, text.find('\n'));
    EXPECT_EQ(messageFile.rfind(resDir + "/partmsg.", 0), 0u);
    // Six lines: message file, database, schema, table and two empty ones where credentials could
    // stand.
    EXPECT_EQ(text, messageFile + "\nZYRDB\nZYRTEST\nT1\n\n\n");
    EXPECT_EQ(text.find("secret"), std::string::npos);
    // The second call answers from memory.
    zyrTestSetJobScript(answer("7\n"));
    // The script now offers 7, so a repeated 4 shows that the kept count was used.
    ASSERT_EQ(table->isPartitionedVantraTable(partitioned, count), 0);
    EXPECT_EQ(partitioned, 1);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(zyrTestJobsCreated(), 0);
}

TEST_F(VantraPartitions, FailuresOfTheProgram) {
    int partitioned = 0;
    long count = 0;
    // A count of 0 is an error and is not kept, so the later calls in this test run the job again.
    zyrTestSetJobScript(answer("0\n"));
    EXPECT_EQ(table->isPartitionedVantraTable(partitioned, count), -2);
    EXPECT_EQ(number(), 1289);
    EXPECT_EQ(leftFiles(), 0);

    ZYRTestJobScript failed = answer("", 5);
    // The exception read from the message file is the one reported, so its number 4799 appears and
    // not 1287.
    failed.messageText = "4799 -2 4\nZYRTEST.T1\n";
    zyrTestSetJobScript(failed);
    EXPECT_EQ(table->isPartitionedVantraTable(partitioned, count), -2);
    EXPECT_EQ(number(), 4799);
    EXPECT_EQ(partitioned, 0);
    EXPECT_EQ(leftFiles(), 0);

    // With no message text to read, the general number 1287 is raised, and count keeps the 1 set
    // on entry.
    zyrTestSetJobScript(answer("", 5));
    EXPECT_EQ(table->isPartitionedVantraTable(partitioned, count), -2);
    EXPECT_EQ(number(), 1287);
    EXPECT_EQ(count, 1);

    // A blank in the result directory is refused before any job.
    const std::string blank = root + "/with blank";
    ASSERT_EQ(mkdir(blank.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((blank + "/zyrres").c_str(), 0700), 0);
    setenv("ZYR_RES_DIR", blank.c_str(), 1);
    ZYRBase::cvResDir.clear();
    zyrTestSetJobScript(answer("4\n"));
    EXPECT_EQ(table->isPartitionedVantraTable(partitioned, count), -2);
    EXPECT_EQ(number(), 1287);
    EXPECT_EQ(zyrTestJobsCreated(), 0);
    // The inner directory goes first, and both must go before TearDown can remove root.
    rmdir((blank + "/zyrres").c_str());
    rmdir(blank.c_str());
}

} // namespace
