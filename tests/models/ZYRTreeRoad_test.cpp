// The road from a CSV file to a trained tree, locally: the CSV converter
// and the mining-base load tool make the mining base IRIS with the data
// object Iris, the example client defines the tree classification settings
// "Iris tree" in it, and the runner finds the settings in the mining base
// and runs the tree program, whose exported result holds the unpruned and the
// pruned tree.
#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/models/ZYRClassifySettings.h"
#include "tests/support/api/ZYRMiningObjectsTestSupport.h"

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

// Handed to posix_spawn so that variables set here with setenv reach the programs started.
extern char** environ;

namespace {

class TreeRoad : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/zyrroadXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        t_ = pattern;
        ::setenv("ZYR_MNB_DIR", t_.c_str(), 1);
        zyrTestSetResultDirectory(t_);
        // These statics outlive a single test. Emptying them keeps a directory or host cached by
        // an earlier test from being used in place of this test's own.
        ZYRBase::cvMnbDir.clear();
        ZYRBase::cvBinDir.clear();
        ZYRBase::cvHostName.clear();
        ZYRBase::cvPlatform = 0;
    }
    void TearDown() override {
        ZYRException::clear(ZYRBase::pcvException);
        std::filesystem::remove_all(t_);
    }
    // A file that cannot be opened reads as an empty string, so a missing output shows up as a
    // failed search.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs a program of the build with args, output into out.txt; its exit
    // status.
    int run(std::vector<std::string> all) {
        // The pointers lead into the strings of all, which is taken by value and not changed
        // again, so they stay valid through the spawn.
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string out = t_ + "/out.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // O_TRUNC leaves only the latest program's output in the file, so a failure message shows
        // the step that failed.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        // File actions run in the order they were added: descriptor 1 must already be the file
        // when 2 is made a copy of it.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        // posix_spawn does not search PATH, so all[0] has to be a path. It returns an error number
        // instead of setting errno.
        const int started =
            posix_spawn(&pid, all[0].c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (started != 0)
            return -1;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid)
            return -1;
        // An exit status lies between 0 and 255, so -1 is free to mean that the program did not
        // start, could not be waited for or was ended by a signal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string t_;
};

TEST_F(TreeRoad, FromTheCsvFileToTheTrainedTree) {
    // All three variables must be set, since a std::string cannot be built from a null pointer.
    const std::string bin = std::getenv("ZYR_BIN_DIR");
    const std::string source = std::getenv("ZYR_SOURCE_DIR");
    const std::string build = std::getenv("ZYR_BUILD_DIR");
    ASSERT_EQ(run({bin + "/zyrcsv", source + "/tests/tree/iris.csv", t_ + "/iris.txt",
                   t_ + "/iris.desc"}),
              0)
        << read(t_ + "/out.txt");
    ::setenv("ZYR_DESC_FILE", (t_ + "/iris.desc").c_str(), 1);
    ::setenv("ZYR_MNB_NAME", "IRIS", 1);
    ::setenv("ZYR_DATA_TABLE_NAME", "Iris", 1);
    // The load tool gets no arguments and takes its input from the environment. The status is kept
    // first and checked after the variables are removed, because a failing ASSERT leaves the test
    // at once and they would stay set.
    const int loaded = run({bin + "/zyrmbload"});
    ::unsetenv("ZYR_DESC_FILE");
    ::unsetenv("ZYR_MNB_NAME");
    ::unsetenv("ZYR_DATA_TABLE_NAME");
    ASSERT_EQ(loaded, 0) << read(t_ + "/out.txt");
    ASSERT_EQ(run({build + "/examples/zyrexample-tree", "IRIS", "Iris", "Iris tree", "class",
                   "Iris tree result"}),
              0)
        << read(t_ + "/out.txt");

    ASSERT_EQ(ZYRBase::setHostName(""), 0);
    ZYRMiningBase* base = nullptr;
    ASSERT_EQ(ZYRMiningBase::load("IRIS", base), 0);
    ASSERT_NE(base, nullptr);
    ZYRClassifySettings* settings = nullptr;
    ASSERT_EQ(ZYRGetElement(base, "Iris tree", settings), 0);
    ASSERT_NE(settings, nullptr);
    // This is the last argument the example client was given, so the settings it stored are read
    // back from the saved base.
    EXPECT_EQ(settings->getResultName(), "Iris tree result");
    // A base that is held loaded opens only read-only in another process, so it is let go before
    // the runner starts.
    delete base;

    const std::string exported = t_ + "/tree.res";
    ASSERT_EQ(run({bin + "/zyrrunner", "-v", "-result", exported, "IRIS", "Iris tree"}), 0)
        << read(t_ + "/out.txt");
    const std::string log = read(t_ + "/out.txt");
    EXPECT_NE(log.find("ZYRClassifySettings:\n\t\"Iris tree\"\n"), std::string::npos) << log;
    EXPECT_NE(log.find("run Settings:Iris tree"), std::string::npos) << log;
    const std::string tree = read(exported);
    // Both labels are searched with their exact blanks, one here and two in the next. A search for
    // "pruned.tree" alone would also match inside "unpruned.tree" and prove nothing about the
    // second tree.
    EXPECT_NE(tree.find("ZYRSLIQLABEL___ unpruned.tree"), std::string::npos) << tree;
    EXPECT_NE(tree.find("ZYRSLIQLABEL___  pruned.tree"), std::string::npos) << tree;
    EXPECT_NE(tree.find("petal"), std::string::npos) << tree;
}

} // namespace
