// The result checker: byte comparison of a result with the files of a
// directory.
#include "tools/zyrcheckresult/ZYRCheckResult.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Looks through one directory for a file with the same bytes as a result and returns at the first
// match. The result is opened once and its descriptor serves every comparison, so sameBytes moves
// it back to the start each time. Candidates first pass cheap tests on type, size and identity,
// and only then are opened and read in blocks. A result or directory that cannot be opened gives
// cvUnreadable, while a candidate that cannot be examined is passed over.
struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

class Fd {
public:
    explicit Fd(int fd) : ivFd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (ivFd >= 0)
            close(ivFd);
    }
    int get() const { return ivFd; }

private:
    int ivFd;
};

// Reads up to n bytes; fewer only at the end of the file; -1 on error.
ssize_t readFully(int fd, char* buffer, size_t n) {
    size_t done = 0;
    while (done < n) {
        // One read may return less than asked, so the loop goes on until the block is full.
        // Otherwise equal files could yield blocks of different lengths and seem to differ.
        const ssize_t got = read(fd, buffer + done, n - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

// 1 when both descriptors, read from their start, give the same bytes; 0
// when not; -1 when the first cannot be read.
int sameBytes(int result, int candidate) {
    if (lseek(result, 0, SEEK_SET) != 0)
        return -1;
    char a[65536], b[65536];
    while (true) {
        const ssize_t n = readFully(result, a, sizeof a);
        if (n < 0)
            return -1;
        const ssize_t m = readFully(candidate, b, sizeof b);
        // A candidate that fails to read gives m = -1, which differs from n and so counts as no
        // match.
        if (m != n)
            return 0;
        if (n == 0)
            return 1;
        if (std::memcmp(a, b, static_cast<size_t>(n)) != 0)
            return 0;
    }
}

} // namespace

int ZYRCheckResult::check(const std::string& result, const std::string& directory,
                          std::ostream& err) {
    Fd in(open(result.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat own;
    if (in.get() < 0 || fstat(in.get(), &own) != 0 || !S_ISREG(own.st_mode)) {
        err << "zyrCheckResult: cannot read the result " << result
            << (in.get() < 0 ? std::string(": ") + std::strerror(errno) : std::string()) << '\n';
        return cvUnreadable;
    }
    const int dirFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // On success the DIR owns dirFd and closedir releases both; if fdopendir fails, dirFd is still
    // ours and is closed below.
    std::unique_ptr<DIR, DirCloser> dir(dirFd >= 0 ? fdopendir(dirFd) : nullptr);
    if (!dir) {
        err << "zyrCheckResult: cannot read the directory " << directory << ": "
            << std::strerror(errno) << '\n';
        if (dirFd >= 0)
            close(dirFd);
        return cvUnreadable;
    }
    while (const dirent* entry = readdir(dir.get())) {
        struct stat status;
        // With flags 0 a symbolic link is followed, so a link to a regular file is a candidate
        // too.
        if (fstatat(dirfd(dir.get()), entry->d_name, &status, 0) != 0 || !S_ISREG(status.st_mode) ||
            status.st_size != own.st_size)
            continue;
        // The result itself, placed in the directory, is no expected result.
        if (status.st_dev == own.st_dev && status.st_ino == own.st_ino)
            continue;
        Fd candidate(openat(dirfd(dir.get()), entry->d_name, O_RDONLY | O_CLOEXEC));
        if (candidate.get() < 0)
            continue;
        const int same = sameBytes(in.get(), candidate.get());
        if (same < 0) {
            err << "zyrCheckResult: cannot read the result " << result << ": "
                << std::strerror(errno) << '\n';
            return cvUnreadable;
        }
        if (same == 1)
            return cvMatch;
    }
    err << "zyrCheckResult: no file of " << directory << " holds the same bytes as " << result
        << '\n';
    return cvNoMatch;
}
