// The flat-file table on a server host: the real daemon on loopback
// (started by scripts/zyrsrvd-test), logged in as the test user zyrt1 of
// scripts/test-users: partition counts, existence checks and listings.
// They need root and a port mapper and skip with the reason otherwise.
#include "api/data/ZYRFlatFileTable.h"
#include "api/rpc/ZYRCodePage.h"
#include "api/rpc/ZYRRpcClient.h"
#include "tests/support/api/ZYRDaemonTestHelpers.h"
#include "tests/support/api/ZYRFilesTestHelpers.h"
#include "tests/support/api/ZYRRemoteUserTest.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace zyrtest;

namespace {

const std::string cvHost = "127.0.0.1";

// The number of the pending exception, or 0 when there is none, so it can be streamed into any
// failure message.
long number() {
    if (ZYRBase::pcvException == nullptr)
        return 0;
    ZYR_ExceptionType type;
    long n = 0;
    ZYRBase::pcvException->get(type, n);
    return n;
}

// getInfo fills nine strings and the tests need just the first, which they compare with a file
// path. With no pending exception the result is empty.
std::string insert() {
    std::string i[9];
    if (ZYRBase::pcvException != nullptr)
        ZYRBase::pcvException->getInfo(i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[7], i[8]);
    return i[0];
}

// The tests put their files in remote_ and reach them through the host name set in SetUp. Files
// are written by the test process and then handed to zyrt1, the user the daemon acts for.
class RemoteFlatFileTable : public RemoteUserTest {
protected:
    void SetUp() override {
        RemoteUserTest::SetUp();
        // When the base class is not ready, neither the directory nor the host name is set up.
        if (!ready())
            return;
        makeRemote("zyrdata");
        ASSERT_EQ(ZYRBase::setHostName(cvHost), 0);
        // Relative file names resolve against this directory: ExistenceAndListings passes a.dat
        // and expects the full path under remote_.
        ZYRBase::cvMnbDir = remote_.string();
    }
    // A data file with its partition files, owned by the test user.
    std::string dataFile(const std::string& name, int partitions) {
        const std::string path = (remote_ / name).string();
        writeFile(path, "x\n");
        for (int i = 0; i < partitions; ++i)
            writeFile(path + ".I" + std::to_string(i), "x\n");
        // The echo runs only if chown succeeded, so the output stands in for the exit status. Each
        // call changes the owner of the whole directory again, which covers the files just
        // written.
        EXPECT_EQ(shell("chown -R zyrt1 " + remote_.string() + " && echo ok"), "ok\n");
        return path;
    }
};

TEST_F(RemoteFlatFileTable, PartitionCounts) {
    std::vector<std::string> files{dataFile("a.dat", 4), dataFile("b.dat", 3),
                                   dataFile("c.dat", 8)};
    short rc = 0;
    ZYRFlatFileTable table(rc, files);
    ASSERT_EQ(rc, 0) << number();
    long processes = 0;
    ZYR_KernelType kernel = 0;
    EXPECT_EQ(table.determineNbProcesses("", processes, kernel), 0) << number();
    // The files have 4, 3 and 8 partitions. The smallest count wins, whatever its position in the
    // list.
    EXPECT_EQ(processes, 3);
    EXPECT_EQ(kernel, 1);

    // A single partition file and no partition file at all are both refused with -2 but under
    // different numbers, 1225 and 1226. The second also names the data file.
    std::vector<std::string> one{dataFile("one.dat", 1)};
    ZYRFlatFileTable single(rc, one);
    EXPECT_EQ(single.determineNbProcesses("", processes, kernel), -2);
    EXPECT_EQ(number(), 1225);
    std::vector<std::string> none{dataFile("none.dat", 0)};
    ZYRFlatFileTable unpartitioned(rc, none);
    EXPECT_EQ(unpartitioned.determineNbProcesses("", processes, kernel), -2);
    EXPECT_EQ(number(), 1226);
    EXPECT_EQ(insert(), none[0]);
}

TEST_F(RemoteFlatFileTable, ExistenceAndListings) {
    const std::string a = dataFile("a.dat", 0);
    std::vector<std::string> files{"a.dat", "gone.dat"};
    short rc = 0;
    ZYRFlatFileTable table(rc, files);
    // A missing file gives a positive rc, unlike the negative codes of the refusals elsewhere in
    // these tests, and the message carries its full path.
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(number(), 1221);
    EXPECT_EQ(insert(), (remote_ / "gone.dat").string());
    // The constructor rewrites the caller's vector, so the relative a.dat has become the absolute
    // path that dataFile returned.
    EXPECT_EQ(files[0], a);

    std::set<std::string> dirs, names;
    EXPECT_EQ(ZYRFlatFileTable::listDir(remote_.string(), dirs, names), 0) << number();
    EXPECT_EQ(names.count("a.dat"), 1u);
    // Here a regular file is passed where a directory is expected. Either of two message numbers
    // is accepted, but the path must be the one passed.
    EXPECT_EQ(ZYRFlatFileTable::listDir(a, dirs, names), -2);
    EXPECT_TRUE(number() == 224 || number() == 217) << number();
    EXPECT_EQ(insert(), a);
}

TEST_F(RemoteFlatFileTable, RecordLengthProbeRunsOnTheServer) {
    std::string text;
    // Each record is 100 equal letters and a newline, 101 bytes, with a different letter per
    // record so that a sample taken from the wrong place would not match.
    for (int i = 0; i < 5; ++i)
        text += std::string(100, static_cast<char>('a' + i)) + "\n";
    const std::string path = (remote_ / "h.dat").string();
    writeFile(path, text);
    EXPECT_EQ(shell("chown -R zyrt1 " + remote_.string() + " && echo ok"), "ok\n");
    // The daemon runs the probe from its installation directory, and the
    // result file goes to the server's ZYR_RES_DIR (the cached value).
    const std::string program = daemon_.bin + "/zyrreclen";
    fs::copy_file(environment("ZYR_BIN_DIR") + "/zyrreclen", program,
                  fs::copy_options::overwrite_existing);
    ZYRBase::cvResDir = remote_.string();
    long length = 0;
    std::string sample;
    ASSERT_EQ(ZYRFlatFileTable::getFileInfo(length, sample, path, 200, 3), 0) << number();
    EXPECT_EQ(length, 101);
    // Three records were asked for, so the sample is the first 3 * 101 = 303 bytes, newlines
    // included.
    EXPECT_EQ(sample, text.substr(0, 303));
    // A path that does not exist must fail with its own number and, as the loop below checks,
    // leave no result file either.
    EXPECT_EQ(ZYRFlatFileTable::getFileInfo(length, sample, path + ".none", 0, 0), -2);
    EXPECT_EQ(number(), 1019);
    // The result file is gone.
    for (const auto& entry : fs::directory_iterator(remote_))
        EXPECT_EQ(entry.path().filename().string().find("zyrreclen."), std::string::npos);
    fs::remove(program);
}

} // namespace
