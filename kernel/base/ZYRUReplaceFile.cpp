// ZYRUReplaceFile: the replace-on-success sequence of result files.
#include "kernel/base/ZYRUReplaceFile.h"

#include "kernel/base/ZYRUFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ZYRUReplaceFile::~ZYRUReplaceFile() {
    discard();
}

std::string ZYRUReplaceFile::finalTarget(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            break;
        }
        char buf[PATH_MAX];
        ssize_t n = readlink(current.c_str(), buf, sizeof(buf) - 1);
        if (n <= 0) {
            break;
        }
        buf[n] = '\0';
        if (buf[0] == '/') {
            current = buf;
        } else {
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
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

mode_t ZYRUReplaceFile::modeFor(const std::string& target) {
    struct stat st;
    if (stat(target.c_str(), &st) == 0) {
        return st.st_mode & 07777;
    }
    return newFileMode();
}

int ZYRUReplaceFile::begin(const char* path, ModeRule rule) {
    discard();
    if (path == nullptr || *path == '\0') {
        errno = ENOENT;
        return -2;
    }
    ivTarget = finalTarget(path);
    ivMode = rule == NewFileMode ? newFileMode() : modeFor(ivTarget);
    // Named after the file it replaces, so that a stray one is known.
    const std::string::size_type slash = ivTarget.rfind('/');
    const std::string prefix =
        (slash == std::string::npos ? ivTarget : ivTarget.substr(slash + 1)) + ".";
    pivTemp = ZYRUFile::newTempDirFileName(directoryOf(ivTarget).c_str(), prefix.c_str());
    if (pivTemp == nullptr) {
        return -2;
    }
    // A signal during the write must not leave the half-written file behind.
    if (ZYRUFile::onTriggerRemove(pivTemp, 1) != 0) {
        discard();
        return -2;
    }
    return 0;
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

int ZYRUReplaceFile::commit(std::fstream& fs) {
    bool good = static_cast<bool>(fs);
    if (good) {
        fs.flush();
        good = static_cast<bool>(fs);
    }
    fs.close();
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

int ZYRUReplaceFile::commitClosed(bool written, bool replaceExisting) {
    if (pivTemp == nullptr) {
        return -2;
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
        unlink(pivTemp);
    }
    ZYRUFile::forgetRemove(pivTemp);
    delete[] pivTemp;
    pivTemp = nullptr;
    const int dir = open(directoryOf(ivTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return 0;
}

void ZYRUReplaceFile::discard() {
    if (pivTemp != nullptr) {
        unlink(pivTemp);
        ZYRUFile::forgetRemove(pivTemp);
        delete[] pivTemp;
        pivTemp = nullptr;
    }
}
