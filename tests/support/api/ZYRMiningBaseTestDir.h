// A GoogleTest fixture for mining-base tests: a fresh ZYR_MNB_DIR in a
// temporary directory, local mode, the stand-in readers of a few classes,
// and helpers to read and write whole files.
#ifndef ZYR_TESTS_SUPPORT_API_ZYRMININGBASETESTDIR_H
#define ZYR_TESTS_SUPPORT_API_ZYRMININGBASETESTDIR_H

#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "tests/support/api/ZYRMiningObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

class ZYRMiningBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zyrmnbXXXXXX";
        // mkdtemp fills in the X characters in place, so the pattern has to be a writable array.
        // On failure the assertion leaves SetUp at once.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        ::setenv("ZYR_MNB_DIR", root_.c_str(), 1);
        // These statics outlive a test, so values left by an earlier case are dropped here.
        ZYRBase::cvHostName.clear();
        ZYRBase::cvPlatform = 0;
        ZYRBase::cvMnbDir.clear();
        zyrTestRegisterLoaders({1, 2, 6, 8, 17, 27, 42, 43});
        zyrTestSetResultDirectory(root_);
    }
    void TearDown() override {
        ZYRException::clear(ZYRBase::pcvException);
        std::filesystem::remove_all(root_);
    }

    std::string mnb(const std::string& file) const { return root_ + "/zyrmnb/" + file; }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void write(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }
    static long number() {
        const ZYRException* e = ZYRBase::pcvException;
        if (e == nullptr)
            return 0;
        ZYR_ExceptionType type;
        long n = 0;
        e->get(type, n);
        return n;
    }
    static std::string insert(int which = 1) {
        std::string i[9];
        if (ZYRBase::pcvException != nullptr)
            ZYRBase::pcvException->getInfo(i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[7], i[8]);
        // Inserts count from 1 to 9: insert(2) returns i[1]. Without an exception the text is
        // empty.
        return i[which - 1];
    }

    std::string root_;
};

#endif
