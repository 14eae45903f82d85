// Export, import and browsing of results on a server host: the transformer
// and command exports run as jobs of the test user zyrt1 on the daemon of
// scripts/zyrsrvd-test, whose installation directory gets the registration
// file and the recording transformer of tests/api/results; their output is
// fetched and removed, the raw copy and the import go through the text
// transfer. They need root and a port mapper and skip with the reason
// otherwise.
#include "api/core/ZYRBase.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/results/ZYRBrowseFormatDefinitions.h"
#include "api/results/ZYRExportFormatDefinitions.h"
#include "api/results/ZYRExportFormats.h"
#include "api/results/ZYRResult.h"
#include "api/rpc/ZYRCodePage.h"
#include "api/rpc/ZYRRpcClient.h"
#include "tests/support/api/ZYRDaemonTestHelpers.h"
#include "tests/support/api/ZYRFilesTestHelpers.h"
#include "tests/support/api/ZYRMiningObjectsTestSupport.h"
#include "tests/support/api/ZYRRemoteUserTest.h"

#include <gtest/gtest.h>

using namespace zyrtest;

namespace {

const std::string cvHost = "127.0.0.1";
const std::string cvData = "exported text\nline two\n";

void forgetRegistries() {
    delete ZYRExportFormatDefinitions::pivInstance;
    ZYRExportFormatDefinitions::pivInstance = nullptr;
    delete ZYRBrowseFormatDefinitions::pivInstance;
    ZYRBrowseFormatDefinitions::pivInstance = nullptr;
    ZYRResult::pcvZYRExportFormatDefinitions = nullptr;
    ZYRResult::pcvZYRBrowseFormatDefinitions = nullptr;
}

class RemoteResultExport : public RemoteUserTest {
protected:
    void SetUp() override {
        RemoteUserTest::SetUp();
        if (!ready())
            return;

        makeRemote("zyrexp");
        char local[] = "/tmp/zyrexp_local_XXXXXX";
        ASSERT_NE(mkdtemp(local), nullptr);
        local_ = local;

        // The daemon's installation directory gets the transformer and the
        // registration file; the browse-format file is read on this side.
        const fs::path fixtures = fs::path(environment("ZYR_SOURCE_DIR")) / "tests/api/results";
        for (const char* file : {"xform", "zyrcsstr.dat"}) {
            fs::copy_file(fixtures / file, fs::path(daemon_.bin) / file,
                          fs::copy_options::overwrite_existing);
            fs::permissions(fs::path(daemon_.bin) / file, fs::perms(0755));
        }
        fs::remove(fs::path(daemon_.bin) / "xform.exit");
        installed_ = environment("ZYR_BIN_DIR");
        fs::create_directory(local_ / "bin");
        fs::copy_file(fixtures / "zyrcsctr.dat", local_ / "bin/zyrcsctr.dat");
        if (fs::exists(installed_ + "/zyr.cat"))
            fs::copy_file(installed_ + "/zyr.cat", local_ / "bin/zyr.cat");
        setenv("ZYR_BIN_DIR", (local_ / "bin").c_str(), 1);
        fs::create_directory(local_ / "tmp");
        setenv("TMPDIR", (local_ / "tmp").c_str(), 1);

        ASSERT_EQ(ZYRBase::setHostName(cvHost), 0);
        ZYRBase::cvMnbDir = remote_.string();
        ZYRBase::cvResDir = remote_.string();
        ZYRBase::cvBinDir.clear();
        ZYRResult::ncvResults = 0;
        ZYRResult::cvDeletedFileIds.clear();
        forgetRegistries();
        zyrTestRegisterLoaders({1, 43});
        ASSERT_EQ(ZYRMiningBase::createObject("A", base_), 0);
        ASSERT_EQ(ZYRResult::createObject("R", base_, result_, ""), 0);
        result_->setResultType(ZYR_ASS_RESULT);
        serverFile(result_->getFileName(), cvData);
    }

    void TearDown() override {
        forgetRegistries();
        for (auto& [name, format] : ZYRResult::cvExportFormats)
            delete format;
        ZYRResult::cvExportFormats.clear();
        delete base_;
        ZYRBase::cvBinDir.clear();
        ZYRBase::cvDebugMode = -1;
        if (!installed_.empty())
            setenv("ZYR_BIN_DIR", installed_.c_str(), 1);
        std::error_code ignored;
        fs::remove(fs::path(daemon_.bin) / "xform.exit", ignored);
        RemoteUserTest::TearDown();
    }

    void serverFile(const fs::path& path, const std::string& text) {
        writeFile(path, text);
        ASSERT_EQ(chown(path.c_str(), testUser()->pw_uid, testUser()->pw_gid), 0);
    }
    fs::path exported() const {
        return fs::path(remote_) / "zyrres" /
               ("res" + std::to_string(result_->getFileId()) + ".exp");
    }
    ZYRBrowseFormat transformer(const std::string& format = "text") const {
        return ZYRBrowseFormat(0, ZYR_ASS_RESULT, format, "Export", "", "", 0);
    }
    void clientFormat(const std::string& name, const std::string& command) {
        auto* format = new ZYRExportFormats();
        format->ivCommand = command;
        format->ivFormatName = name;
        ZYRResult::cvExportFormats[name] = format;
    }

    std::string installed_;
    ZYRMiningBase* base_ = nullptr;
    ZYRResult* result_ = nullptr;
};

TEST_F(RemoteResultExport, TheTransformerRunsOnTheServer) {
    const fs::path target = local_ / "out.txt";
    EXPECT_EQ(result_->exportResult(target.string(), transformer()), 0)
        << numberOf(ZYRBase::pcvException) << " " << insertOf(ZYRBase::pcvException);
    EXPECT_EQ(readFile(target), cvData);
    EXPECT_FALSE(fs::exists(exported()));

    // Into a temporary file: the fetch keeps it the caller's alone.
    std::string name;
    EXPECT_EQ(result_->exportToTmpfile(transformer(), name), 0);
    EXPECT_EQ(readFile(name), cvData);
    EXPECT_EQ(fs::status(name).permissions() & fs::perms::all, fs::perms(0600));

    writeFile(fs::path(daemon_.bin) / "xform.exit", "3\n");
    EXPECT_EQ(result_->exportResult((local_ / "failed.txt").string(), transformer()), -2);
    EXPECT_EQ(numberOf(ZYRBase::pcvException), 1704);
    EXPECT_FALSE(fs::exists(local_ / "failed.txt"));
    EXPECT_TRUE(fs::exists(exported()));
    fs::remove(fs::path(daemon_.bin) / "xform.exit");

    // The registration data read first stays when the session's host changes.
    writeFile(fs::path(daemon_.bin) / "zyrcsstr.dat", "header only\n");
    ASSERT_EQ(ZYRBase::setHostName("localhost"), 0) << numberOf(ZYRBase::pcvException);
    ZYRException::clear(ZYRBase::pcvException);
    std::set<std::string> names;
    EXPECT_EQ(ZYRResult::getExportFormats(names), 0);
    EXPECT_EQ(names, (std::set<std::string>{"elsewhere", "text", "twice"}));
}

TEST_F(RemoteResultExport, CommandsRawCopiesAndFetchFailures) {
    // A template that begins with a blank finds its program all the same.
    clientFormat("copy", " xform %in %out");
    clientFormat("nothing", "xform %in /dev/null %out");
    const fs::path target = local_ / "cmd.txt";
    EXPECT_EQ(result_->exportResult(target.string(), "copy", ""), 0)
        << numberOf(ZYRBase::pcvException) << " " << insertOf(ZYRBase::pcvException);
    EXPECT_EQ(readFile(target), cvData);
    EXPECT_FALSE(fs::exists(exported()));

    // The command wrote no output: the fetch names the server's file.
    EXPECT_EQ(result_->exportResult((local_ / "none.txt").string(), "nothing", ""), -2);
    EXPECT_EQ(numberOf(ZYRBase::pcvException), 217);
    EXPECT_EQ(insertOf(ZYRBase::pcvException), exported().string());

    const fs::path raw = local_ / "raw.txt";
    EXPECT_EQ(result_->exportResult(raw.string()), 0);
    EXPECT_EQ(readFile(raw), cvData);
    EXPECT_EQ(readFile(result_->getFileName()), cvData);
    EXPECT_EQ(result_->exportResult((local_ / "no dir/raw.txt").string()), -2);
    EXPECT_EQ(numberOf(ZYRBase::pcvException), 214);
    EXPECT_EQ(insertOf(ZYRBase::pcvException), (local_ / "no dir/raw.txt").string());
    fs::remove(result_->getFileName());
    EXPECT_EQ(result_->exportResult(raw.string()), -2);
    EXPECT_EQ(numberOf(ZYRBase::pcvException), 217);
    EXPECT_EQ(insertOf(ZYRBase::pcvException), result_->getFileName());
}

TEST_F(RemoteResultExport, ImportPutsTheFileOntoTheDataFile) {
    const fs::path outside = local_ / "outside.txt";
    writeFile(outside, "ZYR-RESULT-TYPE       7\nimported\n");
    result_->setFileMissing(1);
    EXPECT_EQ(result_->import(outside.string()), 0) << numberOf(ZYRBase::pcvException);
    EXPECT_EQ(readFile(result_->getFileName()), "ZYR-RESULT-TYPE       7\nimported\n");
    EXPECT_EQ(result_->getResultType(), 7);
    EXPECT_EQ(result_->getFileMissing(), 0);

    // A data file that the server cannot write: type and mark stay.
    writeFile(outside, "ZYR-RESULT-TYPE       9\n");
    result_->setFileName((remote_ / "missing/res9.dat").string());
    result_->setFileMissing(1);
    EXPECT_EQ(result_->import(outside.string()), -2);
    EXPECT_EQ(numberOf(ZYRBase::pcvException), 217);
    EXPECT_EQ(insertOf(ZYRBase::pcvException), (remote_ / "missing/res9.dat").string());
    EXPECT_EQ(result_->getResultType(), 7);
    EXPECT_EQ(result_->getFileMissing(), 1);
}

TEST_F(RemoteResultExport, NoDebugLineShowsThePassword) {
    const std::string password = testPasswords()["zyrt1"];
    ASSERT_FALSE(password.empty());
    ZYRBase::cvDebugMode = 1;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const short rc = result_->exportResult((local_ / "out.txt").string(), transformer());
    writeFile(local_ / "outside.txt", "plain\n");
    const short imported = result_->import((local_ / "outside.txt").string());
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    ZYRBase::cvDebugMode = -1;
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(imported, 0);
    EXPECT_NE(out.find("  UserID         = zyrt1"), std::string::npos) << out;
    EXPECT_EQ(out.find(password), std::string::npos);
    EXPECT_EQ(err.find(password), std::string::npos);
}

} // namespace
