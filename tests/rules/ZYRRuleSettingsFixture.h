// The fixture of the rule-mining settings tests: a fresh mining base in a
// temporary directory (mining bases, results and HOME), local mode on
// platform 8, the real readers of the classes involved, and helpers that
// make data objects over fixed-width flat files, settings, runs of the
// kernel's parameter reader, and the five baskets of the end-to-end runs.
#ifndef ZYR_TESTS_RULES_ZYRRULESETTINGSFIXTURE_H
#define ZYR_TESTS_RULES_ZYRRULESETTINGSFIXTURE_H

#include "api/core/ZYRAtomicConstraint.h"
#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRUseRel.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataField.h"
#include "api/data/ZYRFieldSet.h"
#include "api/data/ZYRVantraTable.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/models/ZYRSimSeqSettings.h"
#include "api/rules/ZYRAssocSettings.h"
#include "api/rules/ZYRItemCategory.h"
#include "api/rules/ZYRSeqPatternSettings.h"
#include "api/rules/ZYRTaxonomy.h"
#include "api/rules/ZYRTaxonomyRelation.h"
#include "tests/support/api/ZYRMiningObjectsTestSupport.h"
#include "tests/support/api/ZYRRulesTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace zyrtestrules {

namespace fs = std::filesystem;

using Constraints = ZYRItemConstraints;

inline ZYRAtomicConstraint constraint(int kind, const std::string& value) {
    short rc = 0;
    ZYRAtomicConstraint c(rc, kind, ZYR_ConstraintEqual, value);
    EXPECT_EQ(rc, 0);
    return c;
}

class RuleSettings : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zyrrulesetXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        t_ = pattern;
        ::setenv("ZYR_MNB_DIR", t_.c_str(), 1);
        ::setenv("HOME", t_.c_str(), 1);
        zyrTestSetResultDirectory(t_);
        ZYRBase::cvMnbDir.clear();
        ZYRBase::cvBinDir.clear();
        ZYRBase::cvHostName.clear();
        ZYRBase::cvPlatform = 8;
        // The stand-ins off (results keep their real readers), the real
        // readers of the classes here on.
        zyrTestRegisterLoaders({});
        ZYRData::registerLoaders();
        zyrRegisterRuleLoaders();
        ZYRAssocSettings::registerLoaders();
        ZYRSeqPatternSettings::registerLoaders();
        ZYRSimSeqSettings::registerLoaders();
        ZYRItemCategory::cvCounter = 0;
        ASSERT_EQ(ZYRMiningBase::createObject("B", base_), 0);
        ZYRException::clear(ZYRBase::pcvException);
    }
    void TearDown() override {
        delete base_;
        ZYRException::clear(ZYRBase::pcvException);
        ZYRBase::cvPlatform = 0;
        fs::remove_all(t_);
    }

    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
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
    static std::string insert(int which = 1) {
        std::string i[9];
        if (ZYRBase::pcvException != nullptr)
            ZYRBase::pcvException->getInfo(i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[7], i[8]);
        return i[which - 1];
    }
    static int mode(const std::string& path) {
        struct stat s;
        return ::stat(path.c_str(), &s) == 0 ? static_cast<int>(s.st_mode & 0777) : -1;
    }
    // The text from the line "sequential-patterns" (or the given key) on.
    static std::string functionPart(const std::string& text,
                                    const std::string& key = "sequential-patterns") {
        const size_t at = text.find("\n" + key);
        return at == std::string::npos ? "" : text.substr(at + 1);
    }

    // Runs program with args in the test directory; output in out.txt.
    int run(std::vector<std::string> all) {
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string out = t_ + "/out.txt";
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
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The reader's listing of a parameter file; its exit code in rc.
    std::string listing(const std::string& algorithm, const std::string& par, int& rc) {
        rc = run({std::string(ZYRK_PARAMS), algorithm, par});
        return read(t_ + "/out.txt");
    }
    static std::string optionsLine(const std::string& listing) {
        const size_t at = listing.find("Options:");
        if (at == std::string::npos)
            return "<none>";
        const size_t begin = listing.find_first_not_of(' ', at + 8);
        const size_t end = listing.find('\n', at);
        return begin >= end ? "" : listing.substr(begin, end - begin);
    }

    // Each line padded with blanks to the last column's end.
    static std::string fixed(const std::string& text, long width) {
        std::istringstream in(text);
        std::string out;
        for (std::string line; std::getline(in, line);)
            out += line + std::string(width - std::min<long>(width, line.size()), ' ') + "\n";
        return out;
    }
    // A data object over a fixed-width flat file.
    ZYRData* data(const std::string& name, const std::string& text,
                  const std::vector<ZYRTestColumn>& columns) {
        ZYRDataTable table =
            zyrTestFlatTable(t_ + "/" + name + ".dat", fixed(text, columns.back().last), columns);
        ZYRData* d = nullptr;
        EXPECT_EQ(ZYRData::createObject(name, base_, table, 0, d), 0);
        return d;
    }
    // Transactions (TID, ITEM) one a line.
    ZYRData* baskets(const std::string& text = "t1 bread\nt1 milk\n") {
        return data("Baskets", text, {{"TID", 0, 1, 2}, {"ITEM", 0, 4, 10}});
    }
    // Sequences (CUST, T, ITEM).
    ZYRData* sequences(const std::string& name, const std::string& text) {
        return data(name, text, {{"CUST", 0, 1, 2}, {"T", 0, 4, 5}, {"ITEM", 0, 7, 8}});
    }
    ZYRAssocSettings* assoc(ZYRData* d, double confidence = 62.5, double support = 5,
                            const Constraints& constraints = {}, ZYRTaxonomy* tax = nullptr) {
        ZYRAssocSettings* s = nullptr;
        EXPECT_EQ(ZYRAssocSettings::createObject("A", base_, d, tax, {}, constraints, "ITEM", "TID",
                                                 confidence, support, 0, s),
                  0)
            << number();
        return s;
    }
    ZYRSeqPatternSettings* seqpat(ZYRData* d, const std::string& format, double support,
                                  const std::string& name = "S") {
        ZYRSeqPatternSettings* s = nullptr;
        EXPECT_EQ(ZYRSeqPatternSettings::createObject(name, base_, d, nullptr, {}, {}, "ITEM",
                                                      "CUST", "T", format, support, 0, s),
                  0)
            << number();
        return s;
    }
    short prepare(ZYRSettings& s, std::string& call, long requested = 0,
                  ZYROutputInfoSet info = {}) {
        std::string copy = "x";
        const short rc = s.prepareRun(call, copy, info, requested, 0, {}, "", "", "", 0);
        if (rc >= 0) {
            EXPECT_EQ(copy, "");
        }
        return rc;
    }
    // The number of files below the test directory.
    long files() const {
        long n = 0;
        for (const auto& entry : fs::recursive_directory_iterator(t_))
            n += entry.is_regular_file() ? 1 : 0;
        return n;
    }
    // The parameter file of a call line: the word after "-par".
    static std::string parOf(const std::string& call) {
        std::istringstream in(call);
        for (std::string w; in >> w;)
            if (w == "-par" && in >> w)
                return w;
        return "";
    }
    // A settings object read back from its own text with the sort flag
    // line set to 1 (the line after the time format).
    template <class T> T* withSortFlag(T* s, const std::string& marker) {
        std::ostringstream text;
        EXPECT_EQ(s->save(text), 0);
        std::string saved = text.str();
        const size_t at = saved.find(marker + "\n0\n");
        EXPECT_NE(at, std::string::npos) << saved;
        saved.replace(at + marker.size() + 1, 1, "1");
        EXPECT_EQ(s->deleteObject(), 0);
        std::istringstream in(saved);
        EXPECT_EQ(T::load(in, base_), 0) << number();
        T* back = nullptr;
        ZYRGetElement(base_, "S", back);
        EXPECT_NE(back, nullptr);
        return back;
    }

    std::string t_;
    ZYRMiningBase* base_ = nullptr;
};

// The five baskets; four pairs reach 3 of 5, no triple does.
inline const char* cvBaskets = "t1 bread\nt1 milk\n"
                               "t2 bread\nt2 diapers\nt2 beer\nt2 eggs\n"
                               "t3 milk\nt3 diapers\nt3 beer\nt3 cola\n"
                               "t4 bread\nt4 milk\nt4 diapers\nt4 beer\n"
                               "t5 bread\nt5 milk\nt5 diapers\nt5 cola\n";

} // namespace zyrtestrules

#endif
