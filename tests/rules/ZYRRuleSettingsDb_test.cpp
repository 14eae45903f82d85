// Sequential-pattern settings over a relational table of the database
// stand-in: no sort step in front of the run whatever the sort flag and the
// process count, the parameter file read back by the kernel, and a real
// run of the association program over the table.
#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRVantraTable.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rules/ZYRSeqPatternSettings.h"
#include "api/rules/ZYRTaxonomy.h"
#include "tests/support/api/ZYRMiningObjectsTestSupport.h"
#include "tests/vantra/VantraTestDb.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

long number() {
    ZYR_ExceptionType type;
    long n = 0;
    if (ZYRBase::pcvException == nullptr)
        return 0;
    ZYRBase::pcvException->get(type, n);
    return n;
}

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RuleSettingsDb : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loadEnvironment()) << "the cluster is not running";
        char pattern[] = "/tmp/zyrrulesetdbXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        t_ = pattern;
        ::setenv("ZYR_MNB_DIR", t_.c_str(), 1);
        ::setenv("HOME", t_.c_str(), 1);
        zyrTestSetResultDirectory(t_);
        ZYRBase::cvMnbDir.clear();
        ZYRBase::cvBinDir.clear();
        ZYRBase::cvHostName.clear();
        ZYRBase::cvPlatform = 8;
        ZYRBase::cvVantraUserId = "ZYRTEST";
        ZYRBase::cvVantraPassword = vantraPassword();
        zyrTestRegisterLoaders({});
        ZYRData::registerLoaders();
        zyrRegisterRuleLoaders();
        ZYRSeqPatternSettings::registerLoaders();
        ASSERT_TRUE(db_.connect("ZYRDB").ok());
        db_.exec("DROP TABLE \"ZYRTEST\".\"RSEQ\"");
        db_.commit();
        run("CREATE TABLE \"ZYRTEST\".\"RSEQ\" (\"CUST\" VARCHAR(4), \"T\" VARCHAR(4), "
            "\"ITEM\" VARCHAR(4))");
        for (const char* row :
             {"'c1', '1', 'a'", "'c2', '2', 'c'", "'c1', '2', 'a'", "'c1', '1', 'b'"})
            run(std::string("INSERT INTO \"ZYRTEST\".\"RSEQ\" VALUES (") + row + ")");
        ASSERT_TRUE(db_.commit().ok());
        ASSERT_EQ(ZYRMiningBase::createObject("B", base_), 0);
        ZYRException::clear(ZYRBase::pcvException);
    }
    void TearDown() override {
        delete base_;
        db_.exec("DROP TABLE \"ZYRTEST\".\"RSEQ\"");
        db_.commit();
        ZYRException::clear(ZYRBase::pcvException);
        ZYRBase::cvPlatform = 0;
        ZYRBase::cvVantraPassword.clear();
        fs::remove_all(t_);
    }
    void run(const std::string& sql) {
        VantraResult r = db_.exec(sql);
        ASSERT_TRUE(r.ok()) << sql << ": " << r.message;
    }
    int spawn(std::vector<std::string> all) {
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
        int status = 0;
        if (started != 0 || waitpid(pid, &status, 0) != pid)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string parOf(const std::string& call) {
        const size_t at = call.find(" -par ");
        return at == std::string::npos ? "" : call.substr(at + 6);
    }

    std::string t_;
    ZYRMiningBase* base_ = nullptr;
    VantraTestConnection db_;
};

TEST_F(RuleSettingsDb, NoSortStepAndARunOverTheTable) {
    short rc = 0;
    ZYRVantraTable table(rc, "ZYRDB", "ZYRTEST", "RSEQ", "", "");
    ASSERT_EQ(rc, 0) << number();
    ZYRDataTable t(rc, &table, {});
    ZYRData* d = nullptr;
    ASSERT_EQ(ZYRData::createObject("Seq", base_, t, 0, d), 0) << number();
    ZYRSeqPatternSettings* s = nullptr;
    ASSERT_EQ(ZYRSeqPatternSettings::createObject("S", base_, d, nullptr, {}, {}, "ITEM", "CUST",
                                                  "T", "simpleInteger", 50, 0, s),
              0)
        << number();
    // The sort flag comes only from the text: read the object back with 1.
    std::ostringstream text;
    ASSERT_EQ(s->save(text), 0);
    std::string saved = text.str();
    const size_t at = saved.find("simpleInteger\n0\n");
    ASSERT_NE(at, std::string::npos) << saved;
    saved[at + 14] = '1';
    ASSERT_EQ(s->deleteObject(), 0);
    std::istringstream in(saved);
    ASSERT_EQ(ZYRSeqPatternSettings::load(in, base_), 0) << number();
    ZYRGetElement(base_, "S", s);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->getSortInput(), 1);

    std::string call, copy;
    ZYROutputInfoSet info;
    ASSERT_EQ(s->prepareRun(call, copy, info, 0, 0, {}, "", "", "", 0), 0) << number();
    const std::string par = parOf(call);
    EXPECT_EQ(call, "zyrassoc -par " + par);
    for (const auto& entry : fs::recursive_directory_iterator(t_))
        EXPECT_NE(entry.path().extension(), ".srt") << entry.path();
    EXPECT_EQ(spawn({std::string(ZYRK_PARAMS), "assoc-seqpat", par}), 0) << read(t_ + "/out.txt");
    // More processes are the run control's to refuse for a table; the sort
    // refusal never comes.
    for (long requested : {-2L, 4L}) {
        ZYRException::clear(ZYRBase::pcvException);
        s->prepareRun(call, copy, info, requested, 0, {}, "", "", "", 0);
        EXPECT_NE(number(), 1513) << requested;
    }

    ASSERT_EQ(s->start(1, 0, 0), 0) << number();
    const std::string result = read(s->getResult()->getFileName());
    for (const char* line :
         {"ZYR-RESULT-TYPE 2", "Number of Customers = 2", "Number of Transactions = 3"})
        EXPECT_NE(result.find(line), std::string::npos) << line << "\n" << result;
}

} // namespace
