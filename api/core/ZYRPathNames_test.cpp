// Companion file names, splitting and joining paths, and paths from local
// environment variables.
#include "api/core/ZYRPathNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

TEST(PathNames, CompanionFileNames) {
    struct Case {
        short (*function)(const std::string&, std::string&);
        const char* name;
        const char* expected;
    } cases[] = {{ZYRSortFileName, "data.txt", "data.srt"},
                 {ZYRSortFileName, "a.b.c", "a.b.srt"},
                 {ZYRParFileName, "/u/zyrres/res3.dat", "/u/zyrres/res3.par"},
                 {ZYRLockFileName, "/u/zyrmnb/mnb3.dat", "/u/zyrmnb/mnb3.lck"},
                 {ZYRLockFileName, "/u/a.b/file", "/u/a.b/file.lck"},
                 {ZYRLockFileName, "f", "f.lck"},
                 {ZYRLockFileName, "f.", "f.lck"}};
    for (const Case& c : cases) {
        std::string result;
        EXPECT_EQ(c.function(c.name, result), 0);
        EXPECT_EQ(result, c.expected) << c.name;
    }
}

TEST(PathNames, SplitAndJoin) {
    struct Split {
        const char* path;
        const char* directory;
        const char* file;
    } splits[] = {
        {"/f", "", "f"}, {"a/b/", "a/b", ""}, {"f", ".", "f"}, {"/u/a/f.x", "/u/a", "f.x"}};
    for (const Split& s : splits) {
        std::string directory, file;
        EXPECT_EQ(ZYRSplitPath(s.path, directory, file), 0);
        EXPECT_EQ(directory, s.directory) << s.path;
        EXPECT_EQ(file, s.file) << s.path;
    }
    const std::pair<const char*, const char*> joins[] = {
        {"dir/", "dir/f"}, {"dir", "dir/f"}, {"/", "/f"}, {"", "f"}};
    for (const auto& [directory, expected] : joins) {
        std::string path;
        EXPECT_EQ(ZYRJoinPath(directory, "f", path), 0);
        EXPECT_EQ(path, expected) << directory;
    }
}

TEST(PathNames, PathsFromEnvironmentVariables) {
    const char* old = std::getenv("ZYR_MNB_DIR");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    const std::pair<const char*, const char*> cases[] = {
        {"", "./f"}, {"/m", "/m/f"}, {"/m/", "/m/f"}};
    for (const auto& [value, expected] : cases) {
        setenv("ZYR_MNB_DIR", value, 1);
        std::string path;
        EXPECT_EQ(getPath("ZYR_MNB_DIR", "f", path), 0);
        EXPECT_EQ(path, expected);
        char* buffer = nullptr;
        EXPECT_EQ(getPath("f", buffer), 0);
        ASSERT_NE(buffer, nullptr);
        EXPECT_STREQ(buffer, expected);
        std::free(buffer);
    }
    unsetenv("ZYR_MNB_DIR");
    std::string path = "kept";
    EXPECT_EQ(getPath("ZYR_MNB_DIR", "f", path), -2);
    EXPECT_EQ(path, "kept");
    char* buffer = nullptr;
    EXPECT_EQ(getPath("f", buffer), -2);
    EXPECT_EQ(buffer, nullptr);
    if (saved)
        setenv("ZYR_MNB_DIR", saved->c_str(), 1);
}

} // namespace
