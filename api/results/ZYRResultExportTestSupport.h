// The fixture of the export, import and browsing tests: a fresh directory T
// that is the result directory's parent (ZYR_RES_DIR) and holds the
// installation directory T/bin (ZYR_BIN_DIR) with the message catalogue,
// the registration files and the recording transformer and browser of
// tests/api/results; a mining base with a result "R" of type 1 whose data
// file holds a known text; and no registration data read yet.
#ifndef ZYR_API_RESULTS_ZYRRESULTEXPORTTESTSUPPORT_H
#define ZYR_API_RESULTS_ZYRRESULTEXPORTTESTSUPPORT_H

#include "api/minbase/ZYRMiningBase.h"
#include "api/results/ZYRBrowseFormatDefinitions.h"
#include "api/results/ZYRExportFormatDefinitions.h"
#include "api/results/ZYRResult.h"
#include "tests/support/api/ZYRMiningBaseTestDir.h"

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace zyrexporttest {

namespace fs = std::filesystem;

// Forgets the registration data of the process, as if it started anew.
inline void forgetRegistries() {
    delete ZYRExportFormatDefinitions::pivInstance;
    ZYRExportFormatDefinitions::pivInstance = nullptr;
    delete ZYRBrowseFormatDefinitions::pivInstance;
    ZYRBrowseFormatDefinitions::pivInstance = nullptr;
    ZYRResult::pcvZYRExportFormatDefinitions = nullptr;
    ZYRResult::pcvZYRBrowseFormatDefinitions = nullptr;
}

// The lines of a file.
inline std::vector<std::string> lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

inline int modeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}

class ResultExportTest : public ZYRMiningBaseTest {
protected:
    void SetUp() override {
        static const std::string installed =
            std::getenv("ZYR_BIN_DIR") ? std::getenv("ZYR_BIN_DIR") : "";
        ZYRMiningBaseTest::SetUp();
        bin_ = root_ + "/bin";
        fs::create_directories(bin_);
        const std::string fixtures =
            std::string(std::getenv("ZYR_SOURCE_DIR")) + "/tests/api/results";
        for (const char* file : {"zyrcsstr.dat", "zyrcsctr.dat", "xform", "browse", "conv"})
            fs::copy_file(fixtures + "/" + file, bin_ + "/" + file);
        if (fs::exists(installed + "/zyr.cat"))
            fs::copy_file(installed + "/zyr.cat", bin_ + "/zyr.cat");
        ::setenv("ZYR_BIN_DIR", bin_.c_str(), 1);
        ZYRBase::cvBinDir.clear();
        for (const char* variable :
             {"LANG", "ZYR_MAX_EXP_RESULT_SIZE", "XFORM_RECORD", "XFORM_EXIT", "BROWSE_RECORD",
              "BROWSE_EXIT", "CONV_RECORD", "CONV_EXIT"})
            ::unsetenv(variable);
        forgetRegistries();
        ZYRResult::ncvResults = 0;
        ZYRResult::cvDeletedFileIds.clear();
        ASSERT_EQ(ZYRMiningBase::createObject("A", base_), 0);
        ASSERT_EQ(ZYRResult::createObject("R", base_, result_, ""), 0);
        result_->setResultType(ZYR_ASS_RESULT);
        write(result_->getFileName(), cvData);
    }
    void TearDown() override {
        forgetRegistries();
        delete base_;
        ZYRMiningBaseTest::TearDown();
    }

    std::string data() const { return result_->getFileName(); }

    static constexpr const char* cvData = "known data\nsecond line\n";
    std::string bin_;
    ZYRMiningBase* base_ = nullptr;
    ZYRResult* result_ = nullptr;
};

} // namespace zyrexporttest

#endif
