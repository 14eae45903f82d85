// The parameter file of a data-preparation run in server mode: written on
// the server through the real daemon on loopback (scripts/zyrsrvd-test), as
// the test user zyrt1 of scripts/test-users, owner-only. The cases need root
// and a port mapper and skip with the reason otherwise.
#include "api/core/ZYRBase.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/prep/ZYRDiscardRecordsWithMissingValues.h"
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

using DRN = ZYRDiscardRecordsWithMissingValues;

// Gives the account name of the file's owner, the uid as digits when it has no passwd entry, and
// "" when stat fails, so a missing file shows up as a failed comparison.
std::string ownerOf(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return "";
    const passwd* entry = getpwuid(status.st_uid);
    return entry != nullptr ? entry->pw_name : std::to_string(status.st_uid);
}

class RemotePrepSettings : public RemoteUserTest {
protected:
    void SetUp() override {
        RemoteUserTest::SetUp();
        // A return or skip inside the base SetUp ends just that function, so this one has to ask
        // ready() before it touches the directories and the daemon's host name.
        if (!ready())
            return;
        makeRemote("zyrprep");
        makeLocal("zyrprep");
        ASSERT_EQ(ZYRBase::setHostName("127.0.0.1"), 0);
        // Both static directories point at the remote scratch directory; the test builds its
        // expected paths, such as zyrres/res1.par, from the same remote_.
        ZYRBase::cvMnbDir = remote_.string();
        ZYRBase::cvResDir = remote_.string();
        zyrTestRegisterLoaders({42});
        DRN::registerLoaders();
    }

};

TEST_F(RemotePrepSettings, ParameterFileOnTheServer) {
    ZYRMiningBase* base = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("B", "", base), 0);
    DRN* s = nullptr;
    ASSERT_EQ(DRN::createObject("Drop nulls", base, "ZYRDB", "", "", "ZYRTEST", "AIRQ", 0,
                                "ZYRTEST", "AIRQ_DRN", 0, "", {"Ozone", "Solar.R"}, s),
              0);
    std::string call, copy;
    ZYROutputInfoSet infos;
    ASSERT_EQ(s->prepareRun(call, copy, infos, 0, 0, {}, "", "", "", 0), 0);
    const fs::path res = remote_ / "zyrres";
    const fs::path par = res / "res1.par";
    EXPECT_EQ(call, "zyrprepfn -f DRN -p " + par.string());
    // The test process runs as root, so zyrt1 as owner shows that the file was created under the
    // remote user's identity and not by this process.
    EXPECT_EQ(ownerOf(par), "zyrt1");
    struct stat status {};
    ASSERT_EQ(::stat(par.c_str(), &status), 0);
    // The mask drops the file type bits of st_mode; 0600 leaves read and write to the owner.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    const std::string r = res.string() + "/res1.";
    // The whole file is compared, so order and empty lines count too. The 2 near the end is the
    // number of field names that follow it.
    EXPECT_EQ(readFile(par),
              "Version   6.0\nTB-Version  6.1.0\nsettings-name\nDrop nulls\n"
              "algorithm DiscardRecordsWithMissingValues\nmessage-file " +
                  r + "err\nlast-message-file " + r + "lst\ntrace-file " + r +
                  "trc\ntrace-level 0\nstatus-file " + r +
                  "sts\nmining-class-type 21\nBBB2ABB4AFAFB3\nVersion 0.3\n1\nZYRDB\n"
                  "DiscardRecordsWithMissingValues\nZYRTEST\nAIRQ\n0\nZYRTEST\nAIRQ_DRN\n4\n0\n0\n"
                  "\n\n\n2\nOzone\nSolar.R\n");
    delete base;
}

} // namespace
