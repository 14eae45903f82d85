// Local directories and the local shell.
#include "api/core/ZYRLocalDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class LocalDir : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/zyrapi_dir_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void touch(const std::string& name) { std::ofstream(dir_ / name) << "x"; }

    fs::path dir_;
};

TEST_F(LocalDir, ListingSortsEntriesByKind) {
    touch("data.txt");
    touch("mnb1.dat");
    fs::create_directory(dir_ / "sub");
    std::set<std::string> subdirectories{"kept"}, files;
    EXPECT_EQ(zyrListDir("  " + dir_.string() + "/ ", subdirectories, files), 0);
    EXPECT_EQ(subdirectories, (std::set<std::string>{".", "..", "kept", "sub"}));
    EXPECT_EQ(files, (std::set<std::string>{"data.txt", "mnb1.dat"}));

    std::set<std::string> matching{"kept"};
    EXPECT_EQ(zyrListFiles(dir_.string(), " mnb ", matching), 0);
    EXPECT_EQ(matching, (std::set<std::string>{"kept", "mnb1.dat"}));
    matching.clear();
    EXPECT_EQ(zyrListFiles(dir_.string(), "", matching), 0);
    EXPECT_EQ(matching, (std::set<std::string>{"data.txt", "mnb1.dat"}));
    EXPECT_EQ(zyrListFiles(path("missing"), "", matching), 1018);
}

TEST_F(LocalDir, ListingFailuresLeaveTheSetsAlone) {
    touch("plain");
    std::set<std::string> subdirectories{"s"}, files{"f"};
    EXPECT_EQ(zyrListDir(path("plain"), subdirectories, files), 1021);
    EXPECT_EQ(zyrListDir(path("missing"), subdirectories, files), 1018);
    EXPECT_EQ(subdirectories, (std::set<std::string>{"s"}));
    EXPECT_EQ(files, (std::set<std::string>{"f"}));
}

TEST_F(LocalDir, CheckMakeAndEmpty) {
    touch("plain");
    const std::pair<std::string, ZYR_DirectoryAccess> cases[] = {
        {path("missing"), ZYR_DirNotExisting},
        {path("plain"), ZYR_DirNotADirectory},
        {path("plain") + "/below", ZYR_DirNotADirectory}};
    for (const auto& [name, expected] : cases) {
        ZYR_DirectoryAccess state = ZYR_DirAccessible;
        EXPECT_EQ(checkDir(name, state), -2) << name;
        EXPECT_EQ(state, expected) << name;
    }
    ZYR_DirectoryAccess state = ZYR_DirOtherError;
    EXPECT_EQ(checkDir(dir_.string(), state), 0);
    EXPECT_EQ(state, ZYR_DirAccessible);

    const mode_t mask = umask(022);
    EXPECT_EQ(makeDir(path("new")), 0);
    struct stat status;
    ASSERT_EQ(stat(path("new").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0755u);
    umask(mask);
    EXPECT_EQ(makeDir(path("new")), -2);
    EXPECT_EQ(makeDir(path("missing/new").c_str()), -2);

    EXPECT_EQ(emptyDir(path("new").c_str()), -2);
    EXPECT_EQ(emptyDir(dir_.c_str()), 0);
}

TEST(SystemCall, ExitCodesAndSignals) {
    EXPECT_EQ(ZYRSystemCall("true"), 0);
    EXPECT_EQ(ZYRSystemCall("exit 3"), 3);
    EXPECT_EQ(ZYRSystemCall("kill -9 $$"), 137);
    EXPECT_EQ(ZYRSystemCall("no_such_command_zyr 2>/dev/null"), 127);
}

} // namespace
