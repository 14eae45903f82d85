// Helpers of the file-stream and remote-file tests: a scratch directory,
// reading files and exception holders, and running a case as the
// unprivileged test user zyrt1 (permissions mean nothing to root).
#ifndef ZYR_TESTS_SUPPORT_API_ZYRFILESTESTHELPERS_H
#define ZYR_TESTS_SUPPORT_API_ZYRFILESTESTHELPERS_H

#include "api/core/ZYRException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <optional>
#include <pwd.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zyrtest {

namespace fs = std::filesystem;

inline long numberOf(const ZYRException* e) {
    if (e == nullptr)
        return 0;
    ZYR_ExceptionType type;
    long number = 0;
    e->get(type, number);
    return number;
}

inline std::string insertOf(const ZYRException* e, int which = 1) {
    std::string inserts[9];
    if (e != nullptr)
        e->getInfo(inserts[0], inserts[1], inserts[2], inserts[3], inserts[4], inserts[5],
                   inserts[6], inserts[7], inserts[8]);
    return inserts[which - 1];
}

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// Names in a directory.
inline std::set<std::string> entries(const fs::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

// A scratch directory, removed with the fixture; TMPDIR points into it so
// that the kernel's temporary files of a case can be seen and counted.
class ScratchDir : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/zyrfiles_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        fs::permissions(dir_, fs::perms(0755));
        fs::create_directory(dir_ / "tmp");
        const char* old = std::getenv("TMPDIR");
        oldTmpdir_ = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
    }
    void TearDown() override {
        if (oldTmpdir_)
            setenv("TMPDIR", oldTmpdir_->c_str(), 1);
        else
            unsetenv("TMPDIR");
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
    std::optional<std::string> oldTmpdir_;
};

// The account of the test user, when it exists.
inline const passwd* testUser() {
    return getpwnam("zyrt1");
}

// Runs a case with the permissions of an ordinary user: as it is when the
// process is not root, else in a child switched to zyrt1. The case returns
// an empty text when it passed, else what failed. nullopt when the case
// cannot be run (root without zyrt1): the caller skips.
inline std::optional<std::string> asOrdinaryUser(const std::function<std::string()>& check,
                                                 const std::vector<fs::path>& ownedPaths = {}) {
    if (geteuid() != 0)
        return check();
    const passwd* user = testUser();
    if (user == nullptr)
        return std::nullopt;
    const uid_t uid = user->pw_uid;
    const gid_t gid = user->pw_gid;
    for (const fs::path& p : ownedPaths)
        if (lchown(p.c_str(), uid, gid) != 0)
            return "cannot hand " + p.string() + " to zyrt1";
    int channel[2];
    if (pipe(channel) != 0)
        return std::string("pipe failed");
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string result;
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
            result = "cannot switch to zyrt1";
        else
            result = check();
        if (!result.empty() && write(channel[1], result.data(), result.size()) < 0)
            _exit(2);
        _exit(0);
    }
    close(channel[1]);
    std::string result;
    char buffer[512];
    ssize_t n;
    while ((n = read(channel[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        result += " (the case's process ended abnormally)";
    return result;
}

#define ZYR_AS_ORDINARY_USER(check, ...)                                                           \
    do {                                                                                           \
        const auto outcome = zyrtest::asOrdinaryUser(check, ##__VA_ARGS__);                        \
        if (!outcome)                                                                              \
            GTEST_SKIP() << "this case needs an unprivileged caller: run it as an ordinary "       \
                            "user, or create the test user zyrt1 (scripts/test-users)";            \
        EXPECT_EQ(*outcome, "");                                                                   \
    } while (0)

// A tiny file system of its own, where writes fail once it is full.
// Mounting needs root; nullopt otherwise.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const fs::path& mountPoint) : mountPoint_(mountPoint) {
        fs::create_directories(mountPoint_);
        if (geteuid() != 0)
            return;
        const std::string command =
            "mount -t tmpfs -o size=64k,mode=0755 tmpfs '" + mountPoint_.string() + "'";
        mounted_ = std::system(command.c_str()) == 0;
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    ~SmallFileSystem() {
        if (mounted_ && std::system(("umount '" + mountPoint_.string() + "'").c_str()) != 0)
            ADD_FAILURE() << "cannot unmount " << mountPoint_;
    }
    bool mounted() const { return mounted_; }

private:
    fs::path mountPoint_;
    bool mounted_ = false;
};

} // namespace zyrtest

#endif
