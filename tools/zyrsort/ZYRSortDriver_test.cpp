// The sort driver's argument vector and its check of kernel names.
#include "tools/zyrsort/ZYRSortDriver.h"

#include <gtest/gtest.h>

#include <string>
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
