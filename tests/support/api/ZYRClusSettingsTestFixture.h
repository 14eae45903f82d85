// A GoogleTest fixture for the model settings: a fresh mining base in a
// temporary directory (local mode, platform 8), a flat-file input "In" with
// the fields A, B and C, an output data object "Out", a value mapping "VM",
// and helpers that read parameter files and run the kernel's reader on them.
#ifndef ZYR_TESTS_SUPPORT_API_ZYRCLUSSETTINGSTESTFIXTURE_H
#define ZYR_TESTS_SUPPORT_API_ZYRCLUSSETTINGSTESTFIXTURE_H

#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRUseRel.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRValueMapping.h"
#include "api/minbase/ZYRMiningBase.h"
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

class ZYRClusSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zyrmodXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        t_ = pattern;
        ::setenv("ZYR_MNB_DIR", t_.c_str(), 1);
        // An installation directory of the MPI builds (platform 8), so that
        // runs may use several processes.
        tree_ = std::getenv("ZYR_BIN_DIR");
        const std::string bin = t_ + "/bin";
        std::filesystem::create_directories(bin);
        std::filesystem::create_symlink(tree_ + "/zyr.cat", bin + "/zyr.cat");
        std::ofstream(bin + "/zyrassocp").close();
        ::setenv("ZYR_BIN_DIR", bin.c_str(), 1);
        ZYRBase::cvMnbDir.clear();
        ZYRBase::cvHostName.clear();
        ZYRBase::cvPlatform = 0;
        ASSERT_EQ(ZYRBase::setHostName(""), 0);
        ASSERT_EQ(ZYRBase::cvPlatform, 8);
        zyrTestSetResultDirectory(t_);
        ASSERT_EQ(ZYRMiningBase::createObject("B", "", base_), 0);
        ZYRDataTable in = zyrTestFlatTable(t_ + "/in.dat", "a1 b1 c1\na2 b2 c2\n",
                                           {{"A", 0, 1, 2}, {"B", 0, 4, 5}, {"C", 0, 7, 8}});
        ASSERT_EQ(ZYRData::createObject("In", base_, in, 0, input_), 0);
        ZYRDataTable out = zyrTestFlatTable(t_ + "/out.dat", "k1\n", {{"K", 0, 1, 2}});
        ASSERT_EQ(ZYRData::createObject("Out", base_, out, 0, output_), 0);
        ZYRDataTable sim = zyrTestFlatTable(t_ + "/sim.dat", "b1 b1 1.0\nb1 b2 0.2\n",
                                            {{"X", 0, 1, 2}, {"Y", 0, 4, 5}, {"S", 1, 7, 9}});
        ASSERT_EQ(ZYRValueMapping::createObject("VM", base_, sim, {"X", "Y"}, "S", vm_), 0);
        ZYRException::clear(ZYRBase::pcvException);
    }
    void TearDown() override {
        delete base_;
        ZYRException::clear(ZYRBase::pcvException);
        ::setenv("ZYR_BIN_DIR", tree_.c_str(), 1);
        ZYRBase::cvBinDir.clear();
        std::filesystem::remove_all(t_);
    }

    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }
    static int mode(const std::string& path) {
        struct stat s;
        return ::stat(path.c_str(), &s) == 0 ? static_cast<int>(s.st_mode & 0777) : -1;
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
    // The parameter file named last in a call line.
    static std::string parameterFileOf(const std::string& call) {
        std::istringstream words(call);
        std::vector<std::string> all;
        for (std::string w; words >> w;)
            all.push_back(w);
        return all.size() >= 2 ? all[1] : "";
    }
    // The file's text from the line that starts with key on.
    static std::string from(const std::string& text, const std::string& key) {
        const size_t at = text.find("\n" + key);
        return at == std::string::npos ? "" : text.substr(at + 1);
    }
    // Runs a program with its arguments (no shell), standard output and
    // error into output; its exit status, -1 when it did not end normally.
    int runTool(std::vector<std::string> all, std::string& output) {
        const std::string out = t_ + "/tool.txt";
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        const int started =
            posix_spawn(&pid, all[0].c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (started != 0)
            return -1;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid)
            return -1;
        output = read(out);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Runs the kernel's reader on a parameter file; its exit status and
    // listing.
    int readBack(const std::string& algorithm, const std::string& file, std::string& listing) {
        return runTool({ZYRK_PARAMS, algorithm, file}, listing);
    }

    std::string t_;
    std::string tree_;
    ZYRMiningBase* base_ = nullptr;
    ZYRData* input_ = nullptr;
    ZYRData* output_ = nullptr;
    ZYRValueMapping* vm_ = nullptr;
};

#endif
