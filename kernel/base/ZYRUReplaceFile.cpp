// ZYRUReplaceFile: the replace-on-success sequence of result files.
#include "kernel/base/ZYRUReplaceFile.h"

#include "kernel/base/ZYRUError.h"
#include "kernel/base/ZYRUFile.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

// Builds a file's new contents in a temporary and puts them in place only once they are complete.
// begin resolves the path and picks one of three ways: a nameless file, a named and locked
// temporary, or, for a FIFO or a device, a temporary whose bytes are copied in at commit. The
// commit calls all end in commitClosed, which chooses by ivInto and ivTempFd. A non-null pivTemp
// means that a replacement is pending, and discard is the one way back to the idle state after a
// failure. As discard makes system calls, errno is saved around it where the caller needs the
// reason.
ZYRUReplaceFile::~ZYRUReplaceFile() {
    discard();
}

std::string ZYRUReplaceFile::finalTarget(const std::string& path) {
    std::string current = path;
    // The bound ends a cycle of links; current is then still a link.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            break;
        }
        // A link to a FIFO or a device is written through the link itself:
        // what it names need not be a path ("/dev/stdout" of a pipe).
        struct stat named;
        // stat fails on a dangling link, so such a link is followed and the new file is made where
        // it points.
        if (stat(current.c_str(), &named) == 0 && !S_ISREG(named.st_mode) &&
            !S_ISDIR(named.st_mode)) {
            break;
        }
        char buf[PATH_MAX];
        // readlink adds no terminator, hence the byte kept free for it.
        ssize_t n = readlink(current.c_str(), buf, sizeof(buf) - 1);
        if (n <= 0) {
            break;
        }
        buf[n] = '\0';
        if (buf[0] == '/') {
            current = buf;
        } else {
            // A relative link counts from the directory of the link, not from the working
            // directory: "/a/b/L" naming "../c" gives "/a/b/../c".
            std::string::size_type slash = current.rfind('/');
            current =
                (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + buf;
        }
    }
    return current;
}

std::string ZYRUReplaceFile::directoryOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

mode_t ZYRUReplaceFile::newFileMode() {
    // The mask can only be read by setting it, so it is zero for a moment and then put back. A
    // mask of 022 gives 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

mode_t ZYRUReplaceFile::modeFor(const std::string& target) {
    struct stat st;
    if (stat(target.c_str(), &st) == 0) {
        // Drops the file type and keeps the permission, set-id and sticky bits: 0100640 becomes
        // 0640.
        return st.st_mode & 07777;
    }
    return newFileMode();
}

// For "/out/R" the text given to temporaryPrefix is "R.". begin uses the result both to find
// strays and to name the new temporary, and linkUnnamed builds on it too, so the names must keep
// coming from here.
std::string ZYRUReplaceFile::prefixOf(const std::string& target) {
    const std::string::size_type slash = target.rfind('/');
    return ZYRUFile::temporaryPrefix(
        (slash == std::string::npos ? target : target.substr(slash + 1)) + ".");
}

bool ZYRUReplaceFile::beginUnnamed(const std::string& dir) {
    // A file without a name in the result's directory: nothing of it stays
    // when the process is killed in any way, before its name is given at
    // commit. Its name for the writers is the process's own link to it.
    const int fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const std::string name = "/proc/self/fd/" + std::to_string(fd);
    // The link can be missing although the open worked, for instance where /proc is not mounted;
    // writers could then not reach the file by name.
    if (access(name.c_str(), W_OK) != 0) {
        close(fd);
        return false;
    }
    ivTempFd = fd;
    // Allocated with new[] because discard releases pivTemp with delete[], whichever way it was
    // made.
    pivTemp = new char[name.size() + 1];
    std::memcpy(pivTemp, name.c_str(), name.size() + 1);
    return true;
}

// linkat never overwrites, so a nameless file cannot take the place of an existing one in one
// call; the caller renames the name returned in named.
int ZYRUReplaceFile::linkUnnamed(std::string& named) const {
    // Given a temporary's name beside the result first, which then takes
    // the result's place: the name exists only between the two calls.
    const std::string base =
        directoryOf(ivTarget) + "/" + ZYRUFile::temporaryStem(prefixOf(ivTarget));
    const std::string suffix = ZYRUFile::temporarySuffix();
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
            return -2;
        }
        std::string name = base;
        for (unsigned char r : random) {
            // The array's size counts its terminator, so the divisor is 62: a byte of 65 gives
            // index 3, 'd'.
            name += letters[r % (sizeof letters - 1)];
        }
        name += suffix;
        // Without AT_SYMLINK_FOLLOW the call would act on the /proc link itself and not on the
        // open file.
        if (linkat(AT_FDCWD, pivTemp, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            named = name;
            return 0;
        }
        // Only a name already taken is worth another try with new letters; other errors would come
        // again.
        if (errno != EEXIST) {
            return -2;
        }
    }
    return -2;
}

int ZYRUReplaceFile::begin(const char* path, ModeRule rule) {
    // Drops a replacement still pending, so one object can serve several files in turn.
    discard();
    if (path == nullptr || *path == '\0') {
        errno = ENOENT;
        return -2;
    }
    ivTarget = finalTarget(path);
    ivInto = false;
    ivRefusal = 0;
    // Comes before any temporary is made or stray removed, so a refused path leaves the directory
    // untouched.
    if (refused(ivTarget.c_str(), path) != 0) {
        ivRefusal = ZYRUError::cvErrorId;
        return -2;
    }
    struct stat st;
    // Sockets and directories are refused by now, so what is not a regular file here is written
    // into. A missing target goes on as a new file.
    if (stat(ivTarget.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        return beginInto();
    }
    // Taken now and applied at commit; setMode can change it in between, but not before begin,
    // which would overwrite it.
    ivMode = rule == NewFileMode ? newFileMode() : modeFor(ivTarget);
    // Named after the file it replaces, so that a stray one is known.
    const std::string prefix = prefixOf(ivTarget);
    ZYRUFile::removeStrayTemporaries(directoryOf(ivTarget).c_str(), prefix.c_str());
    errno = 0;
    if (beginUnnamed(directoryOf(ivTarget))) {
        return 0;
    }
    pivTemp = ZYRUFile::newTempDirFileName(directoryOf(ivTarget).c_str(), prefix.c_str());
    if (pivTemp == nullptr) {
        return -2;
    }
    return holdNamed();
}

int ZYRUReplaceFile::beginInto() {
    // The directory of a device or a FIFO need not take files, and nothing
    // is to be put there: the temporary lives in the temporary directory.
    ivInto = true;
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string dir = tmpdir != nullptr && *tmpdir != '\0' && ZYRUFile::isDirectory(tmpdir)
                                ? std::string(tmpdir)
                                : std::string("/tmp");
    errno = 0;
    if (beginUnnamed(dir)) {
        return 0;
    }
    pivTemp = ZYRUFile::newTempFileName(prefixOf(ivTarget).c_str());
    if (pivTemp == nullptr) {
        // Nothing was begun, so writesInto must not report a pending copy.
        ivInto = false;
        return -2;
    }
    return holdNamed();
}

int ZYRUReplaceFile::holdNamed() {
    // Held until the temporary is renamed or removed; a killed writer's
    // lock goes with it.
    ivLockFd = open(pivTemp, O_RDONLY | O_CLOEXEC);
    // A lock that cannot be had is no failure: the temporary is used without one.
    if (ivLockFd >= 0 && flock(ivLockFd, LOCK_EX | LOCK_NB) != 0) {
        releaseLock();
    }
    // A signal during the write must not leave the half-written file behind.
    if (ZYRUFile::onTriggerRemove(pivTemp, 1) != 0) {
        discard();
        return -2;
    }
    return 0;
}

int ZYRUReplaceFile::refused(const char* target, const char* path) {
    struct stat st;
    // A target that does not exist is not refused, since it may be created.
    if (stat(target, &st) != 0) {
        return 0;
    }
    if (S_ISSOCK(st.st_mode)) {
        // The message names the path as the caller gave it, not the resolved target. errno is set
        // after the call, so the call cannot change it.
        ZYRUError::error(-2, 2258, path);
        errno = ENXIO;
        return -2;
    }
    if (S_ISDIR(st.st_mode)) {
        ZYRUError::error(-2, 2259, path);
        errno = EISDIR;
        return -2;
    }
    return 0;
}

void ZYRUReplaceFile::releaseLock() {
    if (ivLockFd >= 0) {
        close(ivLockFd);
        ivLockFd = -1;
    }
}

int ZYRUReplaceFile::begin(const char* path, std::ofstream& out, ModeRule rule) {
    if (begin(path, rule) != 0) {
        return -2;
    }
    out.open(pivTemp, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!out) {
        const int error = errno;
        discard();
        errno = error;
        return -2;
    }
    return 0;
}

bool ZYRUReplaceFile::replaceable(const char* path) {
    struct stat st;
    if (stat(path, &st) != 0) {
        // Only a missing file counts as new. Any other failure of stat, such as a directory that
        // may not be searched, gives false.
        return errno == ENOENT;
    }
    return S_ISREG(st.st_mode);
}

int ZYRUReplaceFile::beginOrInPlace(const char* path, std::ofstream& out, ModeRule rule) {
    // Also leaves pivTemp null, which is how finish later knows that the stream was opened on the
    // path itself.
    discard();
    errno = 0;
    if (path != nullptr && refused(finalTarget(path).c_str(), path) != 0) {
        return -2;
    }
    if (replaceable(path)) {
        return begin(path, out, rule);
    }
    out.open(path, std::ios::out | std::ios::trunc);
    return out ? 0 : -2;
}

int ZYRUReplaceFile::finish(std::ofstream& out) {
    if (!out) {
        // The failed write's reason stays for the caller.
        const int error = errno;
        out.close();
        discard();
        errno = error;
        return -2;
    }
    errno = 0;
    if (pivTemp != nullptr) {
        return commit(out);
    }
    const bool good = static_cast<bool>(out);
    out.close();
    // close writes out what is still buffered, so the stream is tested again after it.
    return good && !out.fail() ? 0 : -2;
}

int ZYRUReplaceFile::commit(std::fstream& fs) {
    bool good = static_cast<bool>(fs);
    if (good) {
        fs.flush();
        good = static_cast<bool>(fs);
    }
    fs.close();
    // Called also when the stream failed, because commitClosed is what then removes the temporary.
    return commitClosed(good && !fs.fail());
}

int ZYRUReplaceFile::commit(std::ofstream& out) {
    bool good = static_cast<bool>(out);
    if (good) {
        out.flush();
        good = static_cast<bool>(out);
    }
    out.close();
    return commitClosed(good && !out.fail());
}

int ZYRUReplaceFile::commitUnnamed(bool written, bool replaceExisting) {
    // Mode and contents are settled while the file has no name, so it never appears under one
    // half-written or with the mode 0600 it was created with.
    bool good = written && fchmod(ivTempFd, ivMode) == 0 && fsync(ivTempFd) == 0;
    if (good && replaceExisting) {
        std::string named;
        good = linkUnnamed(named) == 0;
        if (good && std::rename(named.c_str(), ivTarget.c_str()) != 0) {
            const int error = errno;
            // The file has a real name by now, so closing its descriptor would no longer remove
            // it.
            unlink(named.c_str());
            errno = error;
            good = false;
        }
    } else if (good) {
        // linkat fails with EEXIST when the target exists, which makes the check and the creation
        // one step.
        good = linkat(AT_FDCWD, pivTemp, AT_FDCWD, ivTarget.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }
    const int error = errno;
    // Closes the descriptor after success too; the file then lives on through its new name.
    discard();
    errno = error;
    if (!good) {
        return -2;
    }
    // Syncing the directory makes the new name last through a crash. The file is already in place,
    // so a failure here does not change the result.
    const int dir = open(directoryOf(ivTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return 0;
}

int ZYRUReplaceFile::writeWhole(const char* path, const std::string& data, mode_t newMode,
                                bool refuseLink) {
    struct stat st;
    // lstat looks at the link itself, so a link counts as present even when what it names is
    // missing.
    const bool present = path != nullptr && lstat(path, &st) == 0;
    if (refuseLink && present && S_ISLNK(st.st_mode)) {
        errno = ELOOP;
        return 1;
    }
    ZYRUReplaceFile replace;
    errno = 0;
    if (replace.begin(path, KeepPresentMode) != 0) {
        return 1;
    }
    if (!present) {
        // Must follow begin, which sets the mode by its rule.
        replace.setMode(newMode);
    }
    // If this open fails, the stream is bad and commit returns -2, so the result is 2.
    std::ofstream out(replace.temporaryName(), std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    errno = 0;
    return replace.commit(out) == 0 ? 0 : 2;
}

bool ZYRUReplaceFile::writesInPlace(const char* path) {
    struct stat st;
    return path != nullptr && stat(path, &st) == 0 &&
           (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode));
}

// from must be seekable, as the copy starts with a rewind; the caller keeps it and closes it.
int ZYRUReplaceFile::copyInto(int from, const char* target) {
    bool good = from >= 0 && lseek(from, 0, SEEK_SET) == 0;
    int error = 0;
    // A FIFO's open waits for its reader, as any writer of a pipe does.
    const int to = good ? open(target, O_WRONLY | O_NOCTTY | O_CLOEXEC) : -1;
    good = good && to >= 0;
    char buffer[65536];
    while (good) {
        const ssize_t n = read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            good = n == 0;
            break;
        }
        // A write may take less than asked: if 4096 of 65536 bytes go out, the next call offers
        // the other 61440.
        for (ssize_t done = 0; good && done < n;) {
            const ssize_t w = write(to, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) {
                continue;
            }
            good = w > 0;
            // A write of nothing sets no errno, so a reason is supplied and the loop ends.
            if (w == 0) {
                errno = EIO;
            }
            done += w > 0 ? w : 0;
        }
    }
    if (!good) {
        error = errno;
    }
    // A close error counts only when the copy went well, so the first reason is the one reported.
    if (to >= 0 && close(to) != 0 && good) {
        error = errno;
        good = false;
    }
    errno = error;
    return good ? 0 : -2;
}

int ZYRUReplaceFile::commitInto(bool written) {
    // A separate open gives its own read position. With written false nothing is opened, and the
    // target gets no byte.
    const int from = written ? open(pivTemp, O_RDONLY | O_CLOEXEC) : -1;
    int rc = from >= 0 ? copyInto(from, ivTarget.c_str()) : -2;
    const int error = errno;
    if (from >= 0) {
        close(from);
    }
    // Must come after the copy, since pivTemp may be a link to the descriptor that this closes.
    discard();
    errno = error;
    return rc;
}

int ZYRUReplaceFile::commitClosed(bool written, bool replaceExisting) {
    // Nothing is pending: begin failed, or the replacement was already committed or discarded.
    if (pivTemp == nullptr) {
        return -2;
    }
    if (ivInto) {
        if (!replaceExisting) {
            // The file was to be a new one.
            discard();
            errno = EEXIST;
            return -2;
        }
        return commitInto(written);
    }
    if (ivTempFd >= 0) {
        return commitUnnamed(written, replaceExisting);
    }
    bool good = written;
    if (good) {
        // On disk before the rename, so that a crash cannot leave an empty
        // file in place of the old one.
        const int fd = open(pivTemp, O_RDONLY | O_CLOEXEC);
        good = fd >= 0 && fchmod(fd, ivMode) == 0 && fsync(fd) == 0;
        if (fd >= 0) {
            close(fd);
        }
    }
    if (good) {
        // rename takes the place of an existing file, while link fails with EEXIST if there is
        // one.
        good = replaceExisting ? std::rename(pivTemp, ivTarget.c_str()) == 0
                               : link(pivTemp, ivTarget.c_str()) == 0;
    }
    if (!good) {
        const int error = errno;
        discard();
        errno = error;
        return -2;
    }
    if (!replaceExisting) {
        // link leaves the file under both names, so the temporary one is dropped.
        unlink(pivTemp);
    }
    // The release is done here and not by discard, which would unlink a name no longer ours.
    // forgetRemove still reads pivTemp, so it comes before the delete.
    ZYRUFile::forgetRemove(pivTemp);
    delete[] pivTemp;
    pivTemp = nullptr;
    releaseLock();
    const int dir = open(directoryOf(ivTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return 0;
}

// May be called at any time, also twice, as each member is reset once released. The nameless case
// comes first and clears pivTemp, so the /proc path never reaches unlink or forgetRemove.
void ZYRUReplaceFile::discard() {
    releaseLock();
    ivInto = false;
    if (ivTempFd >= 0) {
        // The file goes with its last descriptor.
        close(ivTempFd);
        ivTempFd = -1;
        delete[] pivTemp;
        pivTemp = nullptr;
    }
    if (pivTemp != nullptr) {
        unlink(pivTemp);
        ZYRUFile::forgetRemove(pivTemp);
        delete[] pivTemp;
        pivTemp = nullptr;
    }
}
