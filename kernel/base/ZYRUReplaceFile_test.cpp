// The removal of stray temporaries when a replacement begins: only the
// unheld ones of the same file, of this host, older than this process.
#include "kernel/base/ZYRUReplaceFile.h"

#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string hostSuffix() {
    char s[16];
    std::snprintf(s, sizeof(s), ".%x",
                  static_cast<unsigned int>(static_cast<std::uint32_t>(gethostid())));
    return s;
}

std::set<std::string> names(const std::string& dir) {
    std::set<std::string> out;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = d != nullptr ? readdir(d) : nullptr) {
        if (e->d_name[0] != '.') {
            out.insert(e->d_name);
        }
    }
    if (d != nullptr) {
        closedir(d);
    }
    return out;
}

// A file with the given age in seconds (negative: from the future).
void make(const std::string& path, long age) {
    std::ofstream(path) << "part";
    timespec t[2];
    clock_gettime(CLOCK_REALTIME, &t[0]);
    t[0].tv_sec -= age;
    t[1] = t[0];
    utimensat(AT_FDCWD, path.c_str(), t, 0);
}

} // namespace

TEST(ZYRUReplaceFile, BeginRemovesOnlyUnheldStraysOfItsOwnFile) {
    char dir[] = "/tmp/replaceXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string d = dir;
    const std::string host = hostSuffix();
    make(d + "/R", 100);
    make(d + "/R.aB3xYz" + host, 100);   // a killed run's: removed
    make(d + "/R.held01" + host, 100);   // a live writer's: kept
    make(d + "/R.young1" + host, -100);  // newer than this run: kept
    make(d + "/R.other1.0", 100);        // another host's: kept
    make(d + "/RX.aB3xYz" + host, 100);  // another file's: kept
    make(d + "/R.toolong1" + host, 100); // not a temporary name: kept
    const int held = open((d + "/R.held01" + host).c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    {
        ZYRUReplaceFile replace;
        std::ofstream out;
        ASSERT_EQ(replace.begin((d + "/R").c_str(), out, ZYRUReplaceFile::KeepPresentMode), 0);
        std::set<std::string> now = names(d);
        EXPECT_EQ(now.count("R.aB3xYz" + host), 0U);
        for (const std::string& n :
             {"R.held01" + host, "R.young1" + host, std::string("R.other1.0"), "RX.aB3xYz" + host,
              "R.toolong1" + host}) {
            EXPECT_EQ(now.count(n), 1U) << n;
        }
        // The writer's own temporary is held: a second writer leaves it.
        ZYRUReplaceFile second;
        ASSERT_EQ(second.begin((d + "/R").c_str()), 0);
        const std::string mine = replace.temporaryName();
        struct stat st;
        EXPECT_EQ(stat(mine.c_str(), &st), 0) << "the first writer's temporary stays";
        out << "whole";
        EXPECT_EQ(replace.commit(out), 0);
    }
    close(held);
    std::ifstream in(d + "/R");
    std::string got;
    in >> got;
    EXPECT_EQ(got, "whole");
    for (const std::string& n : names(d)) {
        std::remove((d + "/" + n).c_str());
    }
    rmdir(dir);
}

// A plain file is replaced only when finished; a pipe is written in place,
// so a reader at its other end gets every byte and no temporary appears.
TEST(ZYRUReplaceFile, BeginOrInPlaceReplacesFilesAndWritesPipesInPlace) {
    char dir[] = "/tmp/replaceXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string d = dir;
    std::ofstream(d + "/F") << "old";
    {
        ZYRUReplaceFile replace;
        std::ofstream out;
        ASSERT_EQ(replace.beginOrInPlace((d + "/F").c_str(), out, ZYRUReplaceFile::KeepPresentMode),
                  0);
        out << "new";
        std::string before;
        std::ifstream(d + "/F") >> before;
        EXPECT_EQ(before, "old") << "the file stays until the end";
        EXPECT_EQ(replace.finish(out), 0);
    }
    std::string after;
    std::ifstream(d + "/F") >> after;
    EXPECT_EQ(after, "new");

    const std::string fifo = d + "/P";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    {
        ZYRUReplaceFile replace;
        std::ofstream out;
        ASSERT_EQ(replace.beginOrInPlace(fifo.c_str(), out, ZYRUReplaceFile::KeepPresentMode), 0);
        EXPECT_EQ(replace.temporaryName(), nullptr);
        out << "piped";
        EXPECT_EQ(replace.finish(out), 0);
    }
    char got[16] = {};
    EXPECT_EQ(read(reader, got, sizeof(got) - 1), 5);
    EXPECT_STREQ(got, "piped");
    close(reader);
    EXPECT_EQ(names(d), (std::set<std::string>{"F", "P"}));
    std::remove((d + "/F").c_str());
    std::remove(fifo.c_str());
    rmdir(dir);
}
