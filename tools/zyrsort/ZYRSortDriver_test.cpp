// The sort driver's argument vector, its check of kernel names and of its
// sorted copies.
#include "tools/zyrsort/ZYRSortDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

TEST(ZYRSortDriver, SortArgumentsKeyColumnsOfTheWholeRecord) {
    using V = std::vector<std::string>;
    EXPECT_EQ(ZYRSortArguments("in.dat", "in.srt", V{"1", "8", "20", "25"}),
              (V{"/usr/bin/sort", "-o", "in.srt", "-t", "\\0", "-k", "1.1,1.8", "-k", "1.20,1.25",
                 "in.dat"}));
    EXPECT_EQ(ZYRSortArguments("a", "b", V{"3", "10"}),
              (V{"/usr/bin/sort", "-o", "b", "-t", "\\0", "-k", "1.3,1.10", "a"}));
    EXPECT_EQ(ZYRSortArguments("a", "b", V{"1", "1", "2", "2", "3", "3"}),
              (V{"/usr/bin/sort", "-o", "b", "-t", "\\0", "-k", "1.1,1.1", "-k", "1.2,1.2", "-k",
                 "1.3,1.3", "a"}));
    EXPECT_EQ(ZYRSortArguments("a", "b", V{}), (V{"/usr/bin/sort", "-o", "b", "-t", "\\0", "a"}));
    // A last column ending in "g" orders the key by numeric value.
    EXPECT_EQ(ZYRSortArguments("a", "b", V{"1", "4g", "6", "9"}),
              (V{"/usr/bin/sort", "-o", "b", "-t", "\\0", "-k", "1.1,1.4g", "-k", "1.6,1.9", "a"}));
}

TEST(ZYRSortDriver, OnlyPlainProgramNamesRun) {
    const std::pair<std::string, bool> cases[] = {
        {"zyrassoc", true}, {"zyr.assoc", true}, {"", false},          {".", false},
        {"..", false},      {"../x", false},     {"/bin/true", false}, {"a/b", false},
    };
    for (const auto& [name, ok] : cases) {
        EXPECT_EQ(ZYRSortPlainProgramName(name), ok) << name;
    }
}

// A sorted copy that is no plain file (a FIFO, a device, a directory) is
// refused before the sort runs, and stays as it was.
TEST(ZYRSortDriver, SortedCopiesThatAreNoPlainFilesAreRefused) {
    char dir[] = "/tmp/zyrsortXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string d = dir;
    std::ofstream(d + "/in.dat") << "b\na\n";
    const std::string fifo = d + "/fifo";
    const std::string sub = d + "/sub";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
    for (const std::string& sorted : {fifo, sub, std::string("/dev/null")}) {
        std::istringstream control(d + "/in.dat " + sorted + " 0\n");
        std::string name = "unset";
        EXPECT_EQ(ZYRSortFile(control, name), 120) << sorted;
        EXPECT_EQ(name, "") << sorted;
        struct stat st;
        ASSERT_EQ(stat(sorted.c_str(), &st), 0) << sorted;
        EXPECT_FALSE(S_ISREG(st.st_mode)) << sorted;
    }
    std::remove((d + "/in.dat").c_str());
    std::remove(fifo.c_str());
    rmdir(sub.c_str());
    rmdir(dir);
}
