// The frame that the tests of the data-preparation settings share: reading
// texts and files, the number and inserts of the last recorded exception,
// and a fixture that gives each test its own mining-base directory and an
// empty mining base, with helpers that create a member, read its part of the
// parameter file and its mining-base text, and save and load it again.
#ifndef ZYR_API_PREP_ZYRPROCESSINGTESTSUPPORT_H
#define ZYR_API_PREP_ZYRPROCESSINGTESTSUPPORT_H

#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/data/ZYRData.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/prep/ZYRProcessingSettings.h"
#include "tests/support/api/ZYRMiningObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zyrprep_test {

using Lines = std::vector<std::string>;

inline Lines lines(const std::string& text) {
    Lines all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    return all;
}

inline std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The number of the session's last exception, 0 when there is none.
inline long number() {
    const ZYRException* e = ZYRBase::pcvException;
    if (e == nullptr)
        return 0;
    ZYR_ExceptionType type;
    long n = 0;
    e->get(type, n);
    return n;
}

// Insert `which` (1 to 9) of the session's last exception.
inline std::string insert(int which = 1) {
    std::string i[9];
    if (ZYRBase::pcvException != nullptr)
        ZYRBase::pcvException->getInfo(i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[7], i[8]);
    return i[which - 1];
}

inline std::string label(const std::string& text) {
    return ZYRProcessingSettings::label(text);
}

// A test derives, names the prefix of its directory and registers the
// readers of the member classes it uses; setUpEnvironment runs once the
// directory exists, before the mining base is made.
class ProcessingFixture : public ::testing::Test {
protected:
    explicit ProcessingFixture(const char* prefix) : prefix_(prefix) {}

    virtual void registerMembers() = 0;
    virtual void setUpEnvironment() {}

    void SetUp() override {
        std::string pattern = std::string("/tmp/") + prefix_ + "XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        t_ = pattern;
        ::setenv("ZYR_MNB_DIR", t_.c_str(), 1);
        setUpEnvironment();
        ZYRBase::cvMnbDir.clear();
        zyrTestSetResultDirectory(t_);
        ZYRBase::cvHostName.clear();
        ZYRBase::cvPlatform = 0;
        ZYRBase::setVantraServerUserPairs({});
        zyrTestRegisterLoaders({42});
        registerMembers();
        ZYRData::registerLoaders();
        ASSERT_EQ(ZYRMiningBase::createObject("B", "", base_), 0);
        ZYRException::clear(ZYRBase::pcvException);
    }
    void TearDown() override {
        delete base_;
        base_ = nullptr;
        ZYRException::clear(ZYRBase::pcvException);
        std::filesystem::remove_all(t_);
    }

    // A member by names (constructor form 4) over ZYRTEST.IN into
    // ZYRTEST.OUT.
    template <class T>
    T* make(const typename T::Own& own, short expect = 0, const std::string& name = "M",
            ZYR_OutputOption option = 0) {
        T* out = nullptr;
        EXPECT_EQ(T::createObject(name, base_, "ZYRDB", "", "", "ZYRTEST", "IN", 0, "ZYRTEST",
                                  "OUT", option, "", own, out),
                  expect)
            << name << " " << number();
        return out;
    }
    // The member part of the parameter file: the lines after the common
    // part (11 header lines and 16 common lines).
    Lines memberPart(ZYRProcessingSettings& s) {
        std::string call, copy;
        ZYROutputInfoSet infos;
        EXPECT_EQ(s.prepareRun(call, copy, infos, 0, 0, {}, "", "", "", 0), 0);
        std::string file;
        s.getParameterFile(file);
        Lines all = lines(read(file));
        EXPECT_GE(all.size(), 27u);
        EXPECT_EQ(call.substr(0, 16), "zyrprepfn -f " + s.usesKey());
        return Lines(all.begin() + 27, all.end());
    }
    // The object's mining-base text.
    template <class T> std::string saved(T& s) {
        std::ostringstream out;
        EXPECT_EQ(s.save(out), 0);
        return out.str();
    }
    // Saves, deletes, loads and saves again; the second text must be the
    // first.
    template <class T> T* roundTrip(T*& s) {
        const std::string name = s->getName();
        const std::string text = saved(*s);
        EXPECT_EQ(s->deleteObject(), 0);
        s = nullptr;
        std::istringstream in(text);
        EXPECT_EQ(T::load(in, base_), 0) << number();
        T* loaded = nullptr;
        EXPECT_EQ(base_->getElement(name, loaded), 0);
        if (loaded != nullptr) {
            EXPECT_EQ(saved(*loaded), text);
        }
        return loaded;
    }
    long count(ZYR_MiningClass cls) { return static_cast<long>(base_->getExtend(cls).size()); }

    std::string t_;
    ZYRMiningBase* base_ = nullptr;

private:
    const char* prefix_;
};

} // namespace zyrprep_test

#endif
