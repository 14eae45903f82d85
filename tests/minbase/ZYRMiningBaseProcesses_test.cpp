// Mining bases shared between processes: a base that another process holds
// loaded opens read-only here, and processes that create bases at the same
// moment either succeed or meet a lock, never both or neither.
//
// The other processes are forked drivers that report over pipes; nothing
// waits on time.
#include "api/minbase/ZYRMiningBase.h"

#include "tests/support/api/ZYRMiningBaseTestDir.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Base = ZYRMiningBase;

class Processes : public ZYRMiningBaseTest {};

// A child that loads the base, reports its result, waits for a line on its
// pipe and then destroys its object.
struct Holder {
    pid_t pid = -1;
    int report = -1;
    int release = -1;

    void start(const std::string& name) {
        int up[2], down[2];
        ASSERT_EQ(::pipe(up), 0);
        ASSERT_EQ(::pipe(down), 0);
        pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(up[0]);
            ::close(down[1]);
            Base* base = nullptr;
            const char rc = static_cast<char>(Base::load(name, base));
            (void)!::write(up[1], &rc, 1);
            char go = 0;
            (void)!::read(down[0], &go, 1);
            delete base;
            ::_exit(0);
        }
        ::close(up[1]);
        ::close(down[0]);
        report = up[0];
        release = down[1];
    }
    char loaded() {
        char rc = 99;
        EXPECT_EQ(::read(report, &rc, 1), 1);
        return rc;
    }
    void finish() {
        const char go = 1;
        EXPECT_EQ(::write(release, &go, 1), 1);
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ::close(report);
        ::close(release);
    }
};

TEST_F(Processes, ABaseHeldByAnotherProcessOpensReadOnly) {
    Base* a = nullptr;
    ASSERT_EQ(Base::createObject("A", a), 0);
    ASSERT_EQ(a->save(), 0);
    delete a;

    Holder other;
    other.start("A");
    ASSERT_EQ(other.loaded(), 0);
    EXPECT_TRUE(exists(mnb("mnb1.lck")));

    Base* here = nullptr;
    EXPECT_EQ(Base::load("A", here), 1);
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(here->queryPermission(), 0);
    EXPECT_EQ(number(), 1009);
    EXPECT_EQ(insert(), mnb("mnb1.dat"));
    EXPECT_EQ(here->save(), -2);
    EXPECT_EQ(number(), 1106);
    delete here;
    EXPECT_TRUE(exists(mnb("mnb1.lck")));

    other.finish();
    EXPECT_FALSE(exists(mnb("mnb1.lck")));
}

TEST_F(Processes, ConcurrentCreationsSucceedOrMeetALock) {
    std::set<std::string> names;
    ASSERT_EQ(Base::getMiningBaseNames(names), 0);
    constexpr int cvProcesses = 8;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t pids[cvProcesses];
    for (int i = 0; i < cvProcesses; ++i) {
        pids[i] = ::fork();
        ASSERT_GE(pids[i], 0);
        if (pids[i] == 0) {
            ::close(start[1]);
            char go = 0;
            (void)!::read(start[0], &go, 1);
            Base* base = nullptr;
            const short rc = Base::createObject("P" + std::to_string(i), base);
            long n = 0;
            if (ZYRBase::pcvException != nullptr) {
                ZYR_ExceptionType type;
                ZYRBase::pcvException->get(type, n);
            }
            delete base;
            ::_exit(rc == 0 ? 0 : (n == 1009 ? 1 : 2));
        }
    }
    // One close releases every driver at once.
    ::close(start[0]);
    ::close(start[1]);
    std::set<std::string> created;
    for (int i = 0; i < cvProcesses; ++i) {
        int status = 0;
        ASSERT_EQ(::waitpid(pids[i], &status, 0), pids[i]);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_LE(WEXITSTATUS(status), 1) << i;
        if (WEXITSTATUS(status) == 0)
            created.insert("P" + std::to_string(i));
    }
    ASSERT_EQ(Base::getMiningBaseNames(names), 0);
    EXPECT_EQ(names, created);
    std::set<std::string> files;
    for (const auto& [name, entry] : Base::cvMiningBaseFiles) {
        EXPECT_TRUE(exists(entry.fileName)) << name;
        files.insert(entry.fileName);
    }
    EXPECT_EQ(files.size(), created.size());
    EXPECT_FALSE(exists(mnb("mnbases.lck")));
    EXPECT_FALSE(exists(mnb("fileids.lck")));
}

// On a full file system the registry's rewrite fails and the old registry
// stays whole (as root: a small tmpfs of the test's own).
TEST_F(Processes, AFailedRegistryWriteLeavesTheOldRegistry) {
    if (::getuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    const std::string small = root_ + "/small";
    std::filesystem::create_directory(small);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "tmpfs cannot be mounted here";
    ::setenv("ZYR_MNB_DIR", small.c_str(), 1);
    ZYRBase::cvMnbDir.clear();
    Base* a = nullptr;
    ASSERT_EQ(Base::createObject("A", a), 0);
    const std::string registry = read(small + "/zyrmnb/mnbases.dat");
    {
        const int fd = ::open((small + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        while (::write(fd, block.data(), 1) > 0) {
        }
        ::close(fd);
    }
    EXPECT_LT(a->update(std::string(2000, 'B'), std::string(8000, 'c')), 0);
    EXPECT_EQ(read(small + "/zyrmnb/mnbases.dat"), registry);
    delete a;
    ::umount2(small.c_str(), MNT_DETACH);
}

} // namespace
