// Results on a server host: the id file of the result directory, copies of
// data files by zyrfilecopy as a daemon job, a result directory whose name
// would split on the wire, and the data files of an export and an import,
// all through the real daemon on loopback (started by
// scripts/zyrsrvd-test), logged in as the test user zyrt1 of
// scripts/test-users. They need root and a port mapper and skip with the
// reason otherwise.
#include "api/core/ZYRBase.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/results/ZYRResult.h"
#include "api/results/ZYRResultSet.h"
#include "api/rpc/ZYRCodePage.h"
#include "api/rpc/ZYRRpcClient.h"
#include "tests/support/api/ZYRDaemonTestHelpers.h"
#include "tests/support/api/ZYRFilesTestHelpers.h"
#include "tests/support/api/ZYRMiningObjectsTestSupport.h"
#include "tests/support/api/ZYRRemoteUserTest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zyrtest;

namespace {

const std::string cvHost = "127.0.0.1";

// Gives an empty name when the file cannot be looked up, so a comparison with zyrt1 also fails for
// a file that was never made. A uid without an account entry comes back as its number in text.
std::string ownerOf(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return "";
    const passwd* entry = getpwuid(status.st_uid);
    return entry != nullptr ? entry->pw_name : std::to_string(status.st_uid);
}

class RemoteResults : public RemoteUserTest {
protected:
    void SetUp() override {
        RemoteUserTest::SetUp();
        if (!ready())
            return;

        makeRemote("zyrres");
        makeLocal("zyrres");

        ASSERT_EQ(ZYRBase::setHostName(cvHost), 0);
        // The server's ZYR_MNB_DIR and ZYR_RES_DIR for this test: the cached
        // values.
        ZYRBase::cvMnbDir = remote_.string();
        ZYRBase::cvResDir = remote_.string();
        // Static members outlive a single test, so they are reset here; the tests below count on
        // ids starting at 1 in a new result directory.
        ZYRResult::ncvResults = 0;
        ZYRResult::cvDeletedFileIds.clear();
        zyrTestRegisterLoaders({1, 43});
        // The daemon runs the copy program from its installation directory.
        const fs::path copier = fs::path(daemon_.bin) / "zyrfilecopy";
        fs::copy_file(environment("ZYR_BIN_DIR") + "/zyrfilecopy", copier,
                      fs::copy_options::overwrite_existing);
        // Mode 0755 lets the copy job, which runs as the test user, execute the program.
        fs::permissions(copier, fs::perms(0755));
        ASSERT_EQ(ZYRMiningBase::createObject("A", base_), 0);
    }

    void TearDown() override {
        // When SetUp stopped early, base_ is still null, and deleting null does nothing.
        delete base_;
        RemoteUserTest::TearDown();
    }

    fs::path res(const std::string& file) const { return remote_ / "zyrres" / file; }
    std::string ids() const { return readFile(res("fileids.dat")); }
    // Writes a file on the server as the test user would.
    void serverFile(const fs::path& path, const std::string& text) {
        // The test runs as root, so a new file would belong to root; handing it to zyrt1 lets the
        // daemon work on it under that login. A failing ASSERT here leaves only this helper, not
        // the calling test.
        writeFile(path, text);
        ASSERT_EQ(chown(path.c_str(), testUser()->pw_uid, testUser()->pw_gid), 0);
    }
    size_t logSize() const { return readFile(daemon_.log).size(); }
    std::string logSince(size_t offset) const { return readFile(daemon_.log).substr(offset); }
    // Takes the next id through a temporary ZYRResult and returns the file name built from it.
    // Callers that expect an error ignore the name and look at the exception and the unchanged id
    // file instead.
    std::string allocate(short expected = 0) {
        ZYRResult result;
        std::string name;
        EXPECT_EQ(result.buildFileName(name), expected);
        return name;
    }

    ZYRMiningBase* base_ = nullptr;
};

TEST_F(RemoteResults, TheIdFileThroughTheDaemon) {
    ZYRResult* first = nullptr;
    ASSERT_EQ(ZYRResult::createObject("r1", base_, first, ""), 0);
    EXPECT_EQ(first->getFileName(), res("res1.dat").string());
    EXPECT_EQ(ids(), "1\n1\n");
    EXPECT_EQ(ownerOf(res("fileids.dat")), "zyrt1");
    EXPECT_EQ(ownerOf(remote_ / "zyrres"), "zyrt1");

    // The first line counts the lines after it, the second is the highest id given out, and the
    // rest are freed ids. Freed ids are used first, front to back: 3 goes out and leaves 9 and 5,
    // then 5 goes out and leaves 9. With none left the next id is 9 + 1 = 10, which becomes the
    // new highest.
    serverFile(res("fileids.dat"), "3\n9\n3\n5\n");
    for (auto [file, after] : std::initializer_list<std::pair<const char*, const char*>>{
             {"res3.dat", "2\n9\n5\n"}, {"res5.dat", "1\n9\n"}, {"res10.dat", "1\n10\n"}}) {
        EXPECT_EQ(allocate(), res(file).string());
        EXPECT_EQ(ids(), after);
    }
    serverFile(res("res4.dat"), "data");
    // Deleting a data file also frees its id: the count rises from 1 to 2 and 4 is listed after
    // the highest id, 10.
    EXPECT_EQ(ZYRResult::deleteResultFile(res("res4.dat").string()), 0);
    EXPECT_FALSE(fs::exists(res("res4.dat")));
    EXPECT_EQ(ids(), "2\n10\n4\n");

    // While the lock file exists no id is handed out. It has to be removed before the next case,
    // or that one would fail for the lock and not for its content.
    serverFile(res("fileids.lck"), "");
    allocate(-2);
    EXPECT_EQ(numberOf(ZYRBase::pcvException), 1009);
    EXPECT_EQ(ids(), "2\n10\n4\n");
    fs::remove(res("fileids.lck"));

    // The count promises two lines but only the 9 follows, so the allocation fails and leaves the
    // file as it was.
    serverFile(res("fileids.dat"), "2\n9\n");
    allocate(-2);
    EXPECT_EQ(numberOf(ZYRBase::pcvException), 1701);
    EXPECT_EQ(ids(), "2\n9\n");
}

TEST_F(RemoteResults, CopiesRunAsJobsOfTheUser) {
    ZYRResultSet* set = nullptr;
    ASSERT_EQ(ZYRResultSet::createObject("S", base_, set), 0);
    ZYRResult* r = nullptr;
    ASSERT_EQ(ZYRResult::createObject("r", base_, r, "S"), 0);
    // The length is passed because a string built from the bare literal would end at its zero
    // byte: 5 letters, the zero, 10 characters and the newline make 17 bytes.
    serverFile(r->getFileName(), std::string("bytes\0and a line\n", 17));
    EXPECT_EQ(set->copyResult("r", "c", "S"), 0) << numberOf(ZYRBase::pcvException);
    ZYRResult* copy = set->getResults().at("c");
    EXPECT_EQ(copy->getFileName(), res("res2.dat").string());
    EXPECT_EQ(readFile(res("res2.dat")), readFile(r->getFileName()));
    EXPECT_EQ(ownerOf(res("res2.dat")), "zyrt1");

    // A source the user cannot read: the copy program fails, nothing stays.
    ASSERT_EQ(chmod(r->getFileName().c_str(), 0), 0);
    // Mode 0 shuts out the owner but would not stop root, so the failure also shows that the job
    // has the user's rights. The exception names res3.dat, the target that was next in line, yet
    // the id file ends exactly as before: a failed copy uses up no id.
    const std::string before = ids();
    EXPECT_EQ(set->copyResult("r", "d", "S"), -3);
    EXPECT_EQ(numberOf(ZYRBase::pcvException), 1004);
    EXPECT_EQ(insertOf(ZYRBase::pcvException), res("res3.dat").string());
    EXPECT_EQ(set->getResults().count("d"), 0u);
    EXPECT_EQ(ids(), before);
    EXPECT_FALSE(fs::exists(res("res3.dat")));
}

TEST_F(RemoteResults, ABlankInTheResultDirectoryStartsNoJob) {
    // SetUp has already set the result directory, so the test replaces the cached value before the
    // first result is made. The new directory must belong to zyrt1, because zyrres is created in
    // it under that login.
    ZYRBase::cvResDir = (remote_ / "with blank").string();
    fs::create_directory(remote_ / "with blank");
    ASSERT_EQ(chown((remote_ / "with blank").c_str(), testUser()->pw_uid, testUser()->pw_gid), 0);
    ZYRResultSet* set = nullptr;
    ASSERT_EQ(ZYRResultSet::createObject("S", base_, set), 0);
    ZYRResult* r = nullptr;
    ASSERT_EQ(ZYRResult::createObject("r", base_, r, "S"), 0);
    serverFile(r->getFileName(), "data");
    const std::string before = readFile(remote_ / "with blank" / "zyrres" / "fileids.dat");
    // Taken after the results are created, so that only log lines written by copyResult itself are
    // searched for a started job.
    const size_t log = logSize();
    EXPECT_EQ(set->copyResult("r", "c", "S"), -2);
    EXPECT_EQ(numberOf(ZYRBase::pcvException), 1725);
    EXPECT_EQ(insertOf(ZYRBase::pcvException), r->getFileName());
    EXPECT_EQ(countOf(logSince(log), "rpc_startjob() called..."), 0);
    EXPECT_EQ(set->getResults().size(), 1u);
    EXPECT_EQ(readFile(remote_ / "with blank" / "zyrres" / "fileids.dat"), before);
}

TEST_F(RemoteResults, ExportAndImportCarryTheDataFile) {
    ZYRResult* r = nullptr;
    ASSERT_EQ(ZYRResult::createObject("R", base_, r, ""), 0);
    serverFile(r->getFileName(), "payload\n");
    const fs::path port = local_ / "port";
    ASSERT_EQ(base_->exportBase(port.string(), "E"), 0);
    EXPECT_EQ(readFile(port / "E.1"), "payload\n");

    ZYRMiningBase* b = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("B", b), 0);
    // Both mining bases use the same result directory, where R of the first still holds id 1. The
    // imported result therefore gets id 2 and its own file, filled from E.1.
    ASSERT_EQ(b->import(port.string(), "E"), 0);
    ZYRResult* imported = nullptr;
    ZYRResult::getElement(b, "R", imported);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->getFileName(), res("res2.dat").string());
    EXPECT_EQ(imported->getFileId(), 2);
    EXPECT_EQ(readFile(res("res2.dat")), "payload\n");
    EXPECT_EQ(ownerOf(res("res2.dat")), "zyrt1");
    // TearDown frees only base_, so the second mining base is deleted here.
    delete b;
}

} // namespace
