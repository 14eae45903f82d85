// The removal of stray temporaries when a replacement begins: only the
// unheld ones of the same file, of this host, older than this process; and
// the paths that are no plain files, written into and never replaced.
#include "kernel/base/ZYRUReplaceFile.h"

#include "kernel/base/ZYRUError.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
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

// The id of a process that has ended.
pid_t goneProcess() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

} // namespace

TEST(ZYRUReplaceFile, BeginRemovesOnlyUnheldStraysOfItsOwnFile) {
    char dir[] = "/tmp/replaceXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string d = dir;
    const std::string host = hostSuffix();
    const std::string gone = "p" + std::to_string(goneProcess()) + "-";
    make(d + "/R", 100);
    make(d + "/R." + gone + "aB3xYz" + host, 100);   // a killed run's: removed
    make(d + "/R." + gone + "held01" + host, 100);   // a live writer's: kept
    make(d + "/R." + gone + "young1" + host, -100);  // newer than this run: kept
    make(d + "/R." + gone + "other1.0", 100);        // another host's: kept
    make(d + "/RX." + gone + "aB3xYz" + host, 100);  // another file's: kept
    make(d + "/R." + gone + "toolong1" + host, 100); // not a temporary name: kept
    make(d + "/R.p1-aB3xYz" + host, 100);            // a process that lives: kept
    make(d + "/R.aB3xYz" + host, 100);               // its writer unknown: kept
    const int held = open((d + "/R." + gone + "held01" + host).c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    {
        ZYRUReplaceFile replace;
        std::ofstream out;
        ASSERT_EQ(replace.begin((d + "/R").c_str(), out, ZYRUReplaceFile::KeepPresentMode), 0);
        std::set<std::string> now = names(d);
        EXPECT_EQ(now.count("R." + gone + "aB3xYz" + host), 0U);
        for (const std::string& n :
             {"R." + gone + "held01" + host, "R." + gone + "young1" + host,
              "R." + gone + "other1.0", "RX." + gone + "aB3xYz" + host,
              "R." + gone + "toolong1" + host, "R.p1-aB3xYz" + host, "R.aB3xYz" + host}) {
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

// A path that names a FIFO, a device or a link to one is written into at
// commit, whole or not at all, and stays what it was; a socket is refused.
TEST(ZYRUReplaceFile, SpecialFilesAreWrittenIntoNeverReplaced) {
    char dir[] = "/tmp/replaceXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string d = dir;
    const std::string fifo = d + "/P";
    const std::string link = d + "/L";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink("P", link.c_str()), 0);
    struct Case {
        const char* path;
        bool written;
        const char* got;
    };
    for (const Case& c : {Case{"/P", true, "whole result"}, Case{"/L", true, "whole result"},
                          Case{"/P", false, ""}}) {
        const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        {
            ZYRUReplaceFile replace;
            ASSERT_EQ(replace.begin((d + c.path).c_str()), 0);
            EXPECT_TRUE(replace.writesInto());
            // The temporary lives elsewhere: nothing reaches the reader
            // before the commit.
            std::fstream fs(replace.temporaryName(), std::ios::in | std::ios::out);
            fs << "whole ";
            fs << "header";
            fs.seekp(6);
            fs << "result";
            char early[4];
            EXPECT_EQ(read(reader, early, sizeof early), 0) << c.path;
            if (c.written) {
                EXPECT_EQ(replace.commit(fs), 0) << c.path;
            } else {
                fs.close();
                EXPECT_EQ(replace.commitClosed(false), -2);
            }
        }
        char got[32] = {};
        const ssize_t n = read(reader, got, sizeof(got) - 1);
        EXPECT_STREQ(n > 0 ? got : "", c.got) << c.path;
        close(reader);
        struct stat st;
        ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        ASSERT_EQ(lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_EQ(names(d), (std::set<std::string>{"L", "P"}));
    }

    const std::string sock = d + "/S";
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", sock.c_str());
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    {
        ZYRUReplaceFile replace;
        errno = 0;
        EXPECT_EQ(replace.begin(sock.c_str()), -2);
        EXPECT_EQ(errno, ENXIO);
        EXPECT_EQ(ZYRUError::cvErrorId, 2258);
        EXPECT_STREQ(ZYRUError::cvErrorArg1, sock.c_str());
        EXPECT_EQ(replace.temporaryName(), nullptr);
    }
    struct stat st;
    ASSERT_EQ(lstat(sock.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    close(s);
    for (const char* name : {"/P", "/L", "/S"}) {
        std::remove((d + name).c_str());
    }
    rmdir(dir);
}

// Sockets and directories are refused with a numbered reason that names the
// path; a pipe reached through the process's own link to it ("/dev/stdout")
// is written into; names up to the longest the system takes are replaced
// whole.
TEST(ZYRUReplaceFile, RefusalsPipesThroughLinksAndLongNames) {
    char dir[] = "/tmp/replaceXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string d = dir;
    const std::string sub = d + "/D";
    ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
    struct Refusal {
        std::string path;
        long number;
        int error;
    };
    for (const Refusal& r : {Refusal{sub, 2259, EISDIR}}) {
        ZYRUReplaceFile replace;
        std::ofstream out;
        errno = 0;
        EXPECT_EQ(replace.begin(r.path.c_str()), -2) << r.path;
        EXPECT_EQ(errno, r.error) << r.path;
        EXPECT_EQ(ZYRUError::cvErrorId, r.number) << r.path;
        EXPECT_STREQ(ZYRUError::cvErrorArg1, r.path.c_str());
        EXPECT_EQ(replace.beginOrInPlace(r.path.c_str(), out, ZYRUReplaceFile::NewFileMode), -2);
        EXPECT_EQ(ZYRUError::cvErrorId, r.number) << r.path;
    }

    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const std::string self = "/proc/self/fd/" + std::to_string(pipeEnds[1]);
    const std::string alias = d + "/stdout";
    ASSERT_EQ(symlink(self.c_str(), alias.c_str()), 0);
    {
        ZYRUReplaceFile replace;
        std::ofstream out;
        ASSERT_EQ(replace.begin(alias.c_str(), out, ZYRUReplaceFile::NewFileMode), 0);
        EXPECT_TRUE(replace.writesInto());
        out << "through the link";
        EXPECT_EQ(replace.commit(out), 0);
    }
    close(pipeEnds[1]);
    char got[64] = {};
    EXPECT_EQ(read(pipeEnds[0], got, sizeof(got) - 1), 16);
    EXPECT_STREQ(got, "through the link");
    close(pipeEnds[0]);

    for (std::size_t length : {241UL, 242UL, 250UL, 255UL}) {
        const std::string name = d + "/" + std::string(length, 'r');
        std::ofstream(name) << "old";
        ZYRUReplaceFile replace;
        std::ofstream out;
        ASSERT_EQ(replace.begin(name.c_str(), out, ZYRUReplaceFile::KeepPresentMode), 0) << length;
        out << "new";
        EXPECT_EQ(replace.commit(out), 0) << length;
        std::string now;
        std::ifstream(name) >> now;
        EXPECT_EQ(now, "new") << length;
        std::remove(name.c_str());
    }
    EXPECT_EQ(names(d), (std::set<std::string>{"D", "stdout"}));
    std::remove(alias.c_str());
    rmdir(sub.c_str());
    rmdir(dir);
}
