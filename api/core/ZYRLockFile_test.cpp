// Lock files in local mode: one lock file per name without extension, no
// counting, no owner, and exactly one winner among racing processes.
#include "api/core/ZYRLockFile.h"
#include "tests/support/api/ZYRFilesTestHelpers.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <vector>

using namespace zyrtest;

namespace {

class LockFiles : public ScratchDir {
protected:
    void TearDown() override {
        ZYRException::clear(holder_);
        ScratchDir::TearDown();
    }
    ZYRException* holder_ = nullptr;
};

TEST_F(LockFiles, LockAndUnlock) {
    std::string locked;
    EXPECT_EQ(ZYRLockFile(path("x.dat"), "", locked, holder_), 0);
    EXPECT_EQ(locked, path("x.dat"));
    ASSERT_TRUE(fs::exists(path("x.lck")));
    EXPECT_EQ(fs::file_size(path("x.lck")), 0u);

    // Same name, other extension: the same lock. Twice in one process too.
    for (const char* name : {"x.par", "x.dat"}) {
        EXPECT_EQ(ZYRLockFile(path(name), "", locked, holder_), -2) << name;
        EXPECT_EQ(numberOf(holder_), 1009) << name;
        EXPECT_EQ(insertOf(holder_), path(name));
    }

    EXPECT_EQ(ZYRUnlockFile(path("x.par"), "", holder_), 0);
    EXPECT_EQ(holder_, nullptr);
    EXPECT_FALSE(fs::exists(path("x.lck")));

    // Not locked: 1011 when the file exists, 1012 when it does not.
    writeFile(path("x.dat"), "data");
    EXPECT_EQ(ZYRUnlockFile(path("x.dat"), "", holder_), -2);
    EXPECT_EQ(numberOf(holder_), 1011);
    EXPECT_EQ(ZYRUnlockFile(path("y.dat"), "", holder_), -2);
    EXPECT_EQ(numberOf(holder_), 1012);
    EXPECT_EQ(insertOf(holder_), path("y.dat"));

    // A lock beside a directory name with a dot stays in its directory.
    fs::create_directory(dir_ / "a.b");
    EXPECT_EQ(ZYRLockFile(path("a.b/file"), "", locked, holder_), 0);
    EXPECT_TRUE(fs::exists(path("a.b/file.lck")));

    EXPECT_EQ(ZYRLockFile(path("missing/z.dat"), "", locked, holder_), -2);
    EXPECT_EQ(numberOf(holder_), 1010);

    // An empty name does nothing.
    const auto before = entries(dir_);
    EXPECT_EQ(ZYRLockFile("", "", locked, holder_), 0);
    EXPECT_EQ(ZYRUnlockFile("", "", holder_), 0);
    EXPECT_EQ(holder_, nullptr);
    EXPECT_EQ(entries(dir_), before);
}

TEST_F(LockFiles, ExactlyOneOfRacingProcessesGetsTheLock) {
    constexpr int processes = 8;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < processes; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(go[1]);
            char start;
            // Every process waits until all are there.
            if (read(go[0], &start, 1) < 0)
                _exit(3);
            ZYRException* holder = nullptr;
            std::string locked;
            const short rc = ZYRLockFile(path("shared.dat"), "", locked, holder);
            const long number = numberOf(holder);
            _exit(rc == 0 ? 0 : (number == 1009 ? 1 : 2));
        }
        children.push_back(child);
    }
    close(go[0]);
    close(go[1]);
    int winners = 0, losers = 0;
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 0)
            ++winners;
        else if (WEXITSTATUS(status) == 1)
            ++losers;
    }
    EXPECT_EQ(winners, 1);
    EXPECT_EQ(losers, processes - 1);
}

} // namespace
