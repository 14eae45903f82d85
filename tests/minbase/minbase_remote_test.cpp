// Mining bases on a server host: the real daemon on loopback (started by
// scripts/zyrsrvd-test), logged in as the test user zyrt1 of
// scripts/test-users. They need root and a port mapper and skip with the
// reason otherwise.
#include "api/core/ZYRBase.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rpc/ZYRCodePage.h"
#include "api/rpc/ZYRRpcClient.h"
#include "tests/support/api/ZYRDaemonTestHelpers.h"
#include "tests/support/api/ZYRFilesTestHelpers.h"
#include "tests/support/api/ZYRMiningObjectsTestSupport.h"
#include "tests/support/api/ZYRRemoteJobScript.h"
#include "tests/support/api/ZYRRemoteUserTest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

using namespace zyrtest;

namespace {

using Base = ZYRMiningBase;

const std::string cvHost = "127.0.0.1";

// Gives an empty string when the file cannot be examined and the decimal user id when the id has
// no account entry, so a failed comparison still shows what was found.
std::string ownerOf(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return "";
    const passwd* entry = getpwuid(status.st_uid);
    return entry != nullptr ? entry->pw_name : std::to_string(status.st_uid);
}

class RemoteMiningBase : public RemoteUserTest {
protected:
    void SetUp() override {
        RemoteUserTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so this one
        // has to ask for itself before it goes on.
        if (!ready())
            return;

        makeRemote("zyrmnb");
        makeLocal("zyrmnb");

        ASSERT_EQ(ZYRBase::setHostName(cvHost), 0);
        // The server's ZYR_MNB_DIR for this test: the cached value.
        ZYRBase::cvMnbDir = remote_.string();
        // 43 is the number that the first test gives its ZYRTestObject, which has to be loadable
        // when the base is read back.
        zyrTestRegisterLoaders({1, 42, 43});
        zyrTestSetJobScript(ZYRTestJobScript());
    }

    void TearDown() override {
        RemoteUserTest::TearDown();
    }

    // The daemon runs on this same host, so the tests can look at the server's files directly.
    fs::path mnb(const std::string& file) const { return remote_ / "zyrmnb" / file; }

};

TEST_F(RemoteMiningBase, CreateListSaveLoadThroughTheDaemon) {
    // The set starts with an entry so that an empty result proves the call replaces the contents
    // and does not merely add nothing.
    std::set<std::string> names{"x"};
    ASSERT_EQ(Base::getMiningBaseNames(names), 0);
    EXPECT_TRUE(names.empty());
    // Listing alone has already made both files: a registry with only its header line, and an id
    // file at 0. The first base created then gets mnb1.dat.
    EXPECT_EQ(readFile(mnb("mnbases.dat")), "ZYR_TBV6.1\n");
    EXPECT_EQ(readFile(mnb("fileids.dat")), "0\n");

    Base* a = nullptr;
    ASSERT_EQ(Base::createObject("A", "c", a), 0);
    new ZYRTestObject(a, 43, "G", 1.5);
    ASSERT_EQ(a->save(), 0);
    // Kept for the comparison after the reload, where saving an unchanged base must give the same
    // bytes.
    const std::string saved = readFile(mnb("mnb1.dat"));
    // The first line takes 14 characters with its newline and "1\n" takes two, hence 16.
    EXPECT_EQ(saved.substr(0, 16), "Version6.1.00\n1\n");
    ASSERT_EQ(Base::getMiningBaseNames(names), 0);
    EXPECT_EQ(names, std::set<std::string>{"A"});

    // A second client process gets the base read-only.
    closeConnection();
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    // The connection is closed before the fork, so that parent and child do not share one socket
    // and mix their calls on it. The object a stays alive meanwhile and keeps the base locked.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Base* other = nullptr;
        const short rc = Base::load("A", other);
        long n = 0;
        if (ZYRBase::pcvException != nullptr) {
            ZYR_ExceptionType type;
            ZYRBase::pcvException->get(type, n);
        }
        // 9 stands for "no object" and cannot be mistaken for the expected permission 0.
        const char answer[2] = {static_cast<char>(rc),
                                static_cast<char>(other != nullptr ? other->queryPermission() : 9)};
        (void)!write(report[1], answer, 2);
        (void)!write(report[1], &n, sizeof n);
        closeConnection();
        // _exit leaves without running the test framework's or the parent's exit handlers a second
        // time in the child.
        _exit(0);
    }
    // With the parent's write end closed, the reads below meet end of file instead of blocking if
    // the child dies early.
    close(report[1]);
    char answer[2] = {0, 0};
    long n = 0;
    EXPECT_EQ(read(report[0], answer, 2), 2);
    EXPECT_EQ(read(report[0], &n, sizeof n), static_cast<ssize_t>(sizeof n));
    close(report[0]);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(answer[0], 1);
    EXPECT_EQ(answer[1], 0);
    EXPECT_EQ(n, 1009);

    // Deleting the holder removes the lock file, so the next load returns 0 where the child got 1.
    delete a;
    EXPECT_FALSE(fs::exists(mnb("mnb1.lck")));
    Base* back = nullptr;
    ASSERT_EQ(Base::load("A", back), 0);
    EXPECT_EQ(back->getComment(), "c");
    ASSERT_EQ(back->save(), 0);
    EXPECT_EQ(readFile(mnb("mnb1.dat")), saved);

    // Export: the pair reaches the client, no temporary stays.
    EXPECT_EQ(back->exportBase((local_ / "port").string(), "E"), 0);
    EXPECT_EQ(readFile(local_ / "port" / "E.des"), "#zyr-global-reclen-change\n0\n");
    // 1.5 is the value given to the test object, so the exported file carries the object's content
    // and not just a header.
    EXPECT_NE(readFile(local_ / "port" / "E.mnb").find("\n1.5\n"), std::string::npos);
    for (const std::string& name : entries(remote_ / "zyrmnb")) {
        const std::string ext = fs::path(name).extension();
        EXPECT_TRUE(ext != ".mnt" && ext != ".det") << name;
    }
    // The files must belong to the logged-in user, not to the account the daemon was started
    // under.
    for (const std::string& name : entries(remote_ / "zyrmnb"))
        EXPECT_EQ(ownerOf(mnb(name)), "zyrt1") << name;
    delete back;
}

TEST_F(RemoteMiningBase, SaveAsRefusesAResultNameThatSplitsOnTheWire) {
    Base* a = nullptr;
    ASSERT_EQ(Base::createObject("A", a), 0);
    const fs::path file = remote_ / "res with blank";
    // The file really exists, so the refusal below is due to the blanks in its name and not to a
    // missing result.
    writeFile(file, "result");
    new ZYRTestResult(a, "R", file.string());
    ASSERT_EQ(a->save(), 0);
    // The job count is taken before saveAs and compared afterwards: the refusal has to come before
    // a job is created. The plain save above accepts the same name.
    const long before = zyrTestJobsCreated();
    EXPECT_EQ(a->saveAs("B"), -2);
    EXPECT_EQ(numberOf(ZYRBase::pcvException), 1725);
    EXPECT_EQ(insertOf(ZYRBase::pcvException), file.string());
    EXPECT_EQ(zyrTestJobsCreated(), before);
    delete a;
}

} // namespace
