// The fixture of the run-control tests: a mining base, a result directory
// and a bin directory with the test kernel, the message catalogue, the
// launcher, the gatherer and the partition probes in a temporary directory
// $T, local mode, and the test settings "Settings A" of class 34.
#ifndef ZYR_TESTS_API_RUNCTL_ZYRRUNCONTROLFIXTURE_H
#define ZYR_TESTS_API_RUNCTL_ZYRRUNCONTROLFIXTURE_H

#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYROFStream.h"
#include "api/core/ZYRSettings.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/results/ZYRResult.h"
#include "api/rpc/ZYRRemoteJob.h"
#include "tests/support/api/ZYRMiningObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

// Gives each test a fresh directory tree with a saved mining base and its settings, and removes it
// afterwards. SetUp points the environment at the tree and clears static values of ZYRBase, which
// outlive a test, before it creates the base; TearDown puts the bin directory back. Tests can then
// call header to write a parameter file and keep its path in par_, watch to wait for a run, and
// the static helpers to look at files, modes and the current exception.
class RunControl : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zyrrunXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        t_ = pattern;
        bin_ = t_ + "/bin";
        fs::create_directories(bin_);
        const std::string build = std::getenv("ZYR_BUILD_DIR");
        // Kept before ZYR_BIN_DIR is redirected to the temporary bin; TearDown restores it from
        // here, and the next SetUp reads it again.
        tree_ = std::getenv("ZYR_BIN_DIR");
        const std::string& tree = tree_;
        for (const char* file : {"zyr.cat", "tmrun", "zyrerrgather", "zyrfileparts", "zyrdbparts"})
            if (fs::exists(tree + "/" + file))
                fs::create_symlink(tree + "/" + file, bin_ + "/" + file);
        fs::create_symlink(build + "/tests/zyrt_runkernel", bin_ + "/zyrt_runkernel");
        fs::create_symlink(build + "/tests/zyrt_runkernelp", bin_ + "/zyrt_runkernelp");
        fs::create_symlink(build + "/tests/zyrt_runkernel", bin_ + "/zyrt_other");
        std::ofstream(bin_ + "/zyrassoc").close();
        ::setenv("ZYR_MNB_DIR", t_.c_str(), 1);
        ::setenv("ZYR_BIN_DIR", bin_.c_str(), 1);
        ZYRBase::cvBinDir.clear();
        ZYRBase::cvMnbDir.clear();
        zyrTestSetResultDirectory(t_);
        ZYRBase::cvHostName.clear();
        ZYRBase::cvPlatform = 0;
        ASSERT_EQ(ZYRBase::setHostName(""), 0);
        zyrTestRegisterLoaders({8, 34, 42});
        ASSERT_EQ(ZYRMiningBase::createObject("B", "", base_), 0);
        ASSERT_EQ(base_->save(), 0);
        settings_ = new ZYRTestSettings(base_, 34, "Settings A");
        // Messages from the set-up are dropped, so that number and insert do not report them to
        // the test.
        ZYRException::clear(ZYRBase::pcvException);
    }
    void TearDown() override {
        delete base_;
        ZYRException::clear(ZYRBase::pcvException);
        ::setenv("ZYR_BIN_DIR", tree_.c_str(), 1);
        ZYRBase::cvBinDir.clear();
        // remove_all deletes the links in bin themselves and does not follow them, so the built
        // programs stay.
        fs::remove_all(t_);
    }

    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Blank lines count and a final line break adds none: "a\n\nb\n" gives three lines.
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> all;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            all.push_back(line);
        return all;
    }
    // The default argument is evaluated at each call, so it is the exception current at that
    // moment; null gives 0.
    static long number(const ZYRException* e = ZYRBase::pcvException) {
        if (e == nullptr)
            return 0;
        ZYR_ExceptionType type;
        long n = 0;
        e->get(type, n);
        return n;
    }
    static std::string insert(int which, const ZYRException* e = ZYRBase::pcvException) {
        std::string i[9];
        if (e != nullptr)
            e->getInfo(i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[7], i[8]);
        return i[which - 1];
    }
    // Gives the permission bits as a number, 0644 for a file of mode rw-r--r--, or -1 when stat
    // fails.
    static int mode(const std::string& path) {
        struct stat s;
        return ::stat(path.c_str(), &s) == 0 ? static_cast<int>(s.st_mode & 0777) : -1;
    }
    std::string res(const std::string& file) const { return t_ + "/zyrres/" + file; }

    // Writes the header of the settings into a parameter file of the base's
    // call and returns its text.
    std::string header(ZYR_MiningClass cls = 34) {
        // EXPECT is used, not ASSERT, because gtest's fatal checks need a function that returns
        // void; hence the null test of the stream further down.
        EXPECT_EQ(settings_->checkResultFile(), 0);
        std::string result, par, out, err, lst, trc, sts;
        EXPECT_EQ(
            settings_->getResultPointer()->buildFileNames(result, par, out, err, lst, trc, sts), 0);
        par_ = par;
        ZYROFStream* stream = nullptr;
        EXPECT_EQ(settings_->openParameterFile(par, stream), 0);
        if (stream == nullptr)
            return "";
        ZYROutputInfoSet info;
        EXPECT_EQ(settings_->writeParameterHeader(*stream, "desc-quant-sample", result, err, lst,
                                                  trc, 0, sts, callStack_, "Settings A", cls, info,
                                                  {}, "", nullptr),
                  0);
        stream->close(ZYRBase::pcvException);
        delete stream;
        return read(par);
    }

    // Waits for the watched run to end; getState finishes it.
    short watch(ZYR_JobState& state, long& exitCode, ZYRException*& holder) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        short rc = 0;
        // Asks at least once, then every 20 ms for up to 60 s. On a timeout state is still
        // ZYR_JobRunning and rc is the last answer, so the caller must test state.
        do {
            rc = settings_->getState(state, exitCode, holder);
            if (state != ZYR_JobRunning)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        return rc;
    }

    void writeLast(const std::string& text) {
        // Replaces the former content; the temporary stream closes at the end of the statement, so
        // the text is in the file on return.
        std::ofstream(settings_->getLastMsgFileName()) << text;
    }

    // Platform 8: the parallel association program is installed.
    void parallelPlatform() {
        std::ofstream(bin_ + "/zyrassocp").close();
        // SetUp set the host name before zyrassocp existed. Going back to 0 and setting the host
        // name again lets the platform be found anew, which the last check confirms with 8.
        ZYRBase::cvPlatform = 0;
        ASSERT_EQ(ZYRBase::setHostName(""), 0);
        ASSERT_EQ(ZYRBase::getPlatform(), 8);
    }

    std::string t_, bin_, par_, tree_;
    ZYRMiningBase* base_ = nullptr;
    ZYRTestSettings* settings_ = nullptr;
    std::vector<std::string> callStack_;
};

#endif
