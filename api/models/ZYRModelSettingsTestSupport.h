// Test fixture of the classification and prediction settings: local mode
// on the Linux platform, a mining base and the result directory in a fresh
// temporary directory, the real readers of the classes the tests store,
// a flat-file data object D with the numeric fields A, B, C and the
// categorical field K, and helpers for the parameter files, the kernel's
// reader (zyrk_params) and the session's exception.
#ifndef ZYR_API_MODELS_ZYRMODELSETTINGSTESTSUPPORT_H
#define ZYR_API_MODELS_ZYRMODELSETTINGSTESTSUPPORT_H

#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRValueMapping.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/results/ZYRResult.h"
#include "tests/support/api/ZYRMiningObjectsTestSupport.h"
#include "tests/support/api/ZYRRulesTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

class ZYRModelSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zyrmodXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        ::setenv("ZYR_MNB_DIR", root_.c_str(), 1);
        ZYRBase::cvHostName.clear();
        ZYRBase::cvMnbDir.clear();
        ZYRBase::cvBinDir.clear();
        ASSERT_EQ(ZYRBase::setHostName(""), 0) << "the association program in ZYR_BIN_DIR";
        // Linux with MPI, whatever programs the build has.
        ZYRBase::cvPlatform = 8;
        zyrTestSetResultDirectory(root_);
        ZYRException::clear(ZYRBase::pcvException);
        ASSERT_EQ(ZYRMiningBase::createObject("M", "", base_), 0);
        data_ = dataObject("D", root_ + "/d.dat");
        ZYRException::clear(ZYRBase::pcvException);
    }
    // The run preparation of settings s on the given number of processes,
    // with no trace, call stack or named message and status files; a
    // prepared run copies nothing.
    template <class S> short prepare(S& s, std::string& call, long processes = 0) {
        std::string copy = "unchanged";
        ZYROutputInfoSet info;
        ZYRException::clear(ZYRBase::pcvException);
        const short rc = s.prepareRun(call, copy, info, processes, 0, {}, "", "", "", 0);
        if (rc >= 0) {
            EXPECT_EQ(copy, "");
        }
        return rc;
    }
    void TearDown() override {
        delete base_;
        ZYRException::clear(ZYRBase::pcvException);
        ZYRBase::cvPlatform = 0;
        std::filesystem::remove_all(root_);
    }

    // A data object over a flat file of records "A B C K" (columns 1-3,
    // 5-7, 9-11, 13-15).
    ZYRData* dataObject(const std::string& name, const std::string& path) {
        ZYRDataTable table =
            zyrTestFlatTable(path, "1.0 2.0 3.0 yes\n2.0 1.0 0.5 no \n3.0 3.0 1.0 yes\n",
                             {{"A", 1, 1, 3}, {"B", 1, 5, 7}, {"C", 1, 9, 11}, {"K", 0, 13, 15}});
        ZYRData* data = nullptr;
        EXPECT_EQ(ZYRData::createObject(name, base_, table, 0, data), 0) << name;
        return data;
    }
    // A data object over two hundred records "A B C K": K is "yes" exactly
    // when A is above 4; C follows A and B.
    ZYRData* trainingData(const std::string& name, const std::string& file) {
        std::string records;
        for (int i = 0; i < 200; ++i) {
            const int a = i % 10;
            const int b = (i * 7) % 10;
            const double c = a + b / 2.0;
            char line[32];
            std::snprintf(line, sizeof line, "%d.0 %d.0 %4.1f %s\n", a, b, c,
                          a > 4 ? "yes" : "no ");
            records += line;
        }
        ZYRDataTable table =
            zyrTestFlatTable(root_ + "/" + file, records,
                             {{"A", 1, 1, 3}, {"B", 1, 5, 7}, {"C", 1, 9, 12}, {"K", 0, 14, 16}});
        ZYRData* data = nullptr;
        EXPECT_EQ(ZYRData::createObject(name, base_, table, 0, data), 0) << name;
        return data;
    }
    // A value mapping EW over argument fields of the given count.
    ZYRValueMapping* valueMapping(const std::string& name, int arguments) {
        std::vector<ZYRTestColumn> columns = {
            {"P", 0, 1, 1}, {"Q", 0, 3, 3}, {"R", 0, 5, 5}, {"W", 1, 7, 9}};
        ZYRDataTable table =
            zyrTestFlatTable(root_ + "/" + name + ".vmp", "a b c 1.0\nb a c 2.0\n", columns);
        std::vector<std::string> args = {"P", "Q", "R"};
        args.resize(arguments);
        ZYRValueMapping* vmp = nullptr;
        EXPECT_EQ(ZYRValueMapping::createObject(name, base_, table, args, "W", vmp), 0);
        return vmp;
    }
    // A registered result of the given type with its own (empty) data file.
    ZYRTestResult* result(const std::string& name, ZYR_ResultType type) {
        const std::string file = root_ + "/" + name + ".res";
        std::ofstream(file).close();
        auto* r = new ZYRTestResult(base_, name, file);
        r->setResultType(type);
        return r;
    }

    // A file of tests/models.
    static std::string fixture(const std::string& name) {
        const char* source = std::getenv("ZYR_SOURCE_DIR");
        return std::string(source != nullptr ? source : ".") + "/tests/models/" + name;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    static int mode(const std::string& path) {
        struct stat s;
        return ::stat(path.c_str(), &s) == 0 ? static_cast<int>(s.st_mode & 0777) : -1;
    }
    // The function part: from the "use-mode" line to the end.
    static std::string functionPart(const std::string& parameterFile) {
        const std::string text = read(parameterFile);
        const size_t at = text.find("\nuse-mode ");
        return at == std::string::npos ? text : text.substr(at + 1);
    }
    // The parameter file of a call line: its last word not starting with "-".
    static std::string parameterFileOf(const std::string& call) {
        std::istringstream words(call);
        std::string file;
        for (std::string w; words >> w;)
            if (w[0] != '-' && w.find('/') != std::string::npos)
                file = w;
        return file;
    }

    // The parameter files in the result directory.
    int parFiles() const {
        int count = 0;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root_ + "/zyrres", ec))
            if (entry.path().extension() == ".par")
                ++count;
        return count;
    }

    static long number() {
        const ZYRException* e = ZYRBase::pcvException;
        if (e == nullptr)
            return 0;
        ZYR_ExceptionType type;
        long n = 0;
        e->get(type, n);
        return n;
    }
    static short severity() {
        return ZYRBase::pcvException != nullptr ? ZYRBase::pcvException->getSeverity() : 0;
    }
    static std::string insert(int which) {
        std::string i[9];
        if (ZYRBase::pcvException != nullptr)
            ZYRBase::pcvException->getInfo(i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[7], i[8]);
        return i[which - 1];
    }

    // Runs program with args in the test directory, standard output and
    // error into out.txt; the exit status (-1 when it did not end normally).
    int run(std::vector<std::string> all) {
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string out = root_ + "/out.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addchdir_np(&actions, root_.c_str());
        pid_t pid = 0;
        const int started =
            posix_spawn(&pid, all[0].c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (started != 0)
            return -1;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The kernel's reader on a parameter file; its listing.
    std::string readBack(const std::string& algorithm, const std::string& parameterFile,
                         int expectedExit = 0) {
        EXPECT_EQ(run({std::string(ZYRK_PARAMS), algorithm, parameterFile}), expectedExit)
            << read(root_ + "/out.txt") << read(parameterFile);
        return read(root_ + "/out.txt");
    }

    std::string root_;
    ZYRMiningBase* base_ = nullptr;
    ZYRData* data_ = nullptr;
};

#endif
