// ZYRUReplaceFile: the replace-on-success sequence of result files.
#include "kernel/base/ZYRUReplaceFile.h"

#include "kernel/base/ZYRUFile.h"

#include <climits>
#include <cstdio>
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

mode_t ZYRUReplaceFile::modeFor(const std::string& target) {
    struct stat st;
    if (stat(target.c_str(), &st) == 0) {
        return st.st_mode & 07777;
    }
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

int ZYRUReplaceFile::begin(const char* path) {
    discard();
    if (path == nullptr || *path == '\0') {
        return -2;
    }
    ivTarget = finalTarget(path);
    ivMode = modeFor(ivTarget);
    pivTemp = ZYRUFile::newTempDirFileName(directoryOf(ivTarget).c_str(), ".zyrres");
    if (pivTemp == nullptr) {
        return -2;
    }
    // A signal during the save must not leave the half-written file behind.
    ZYRUFile::onTriggerRemove(pivTemp, 1);
    return 0;
}

int ZYRUReplaceFile::commit(std::fstream& fs) {
    if (pivTemp == nullptr) {
        return -2;
    }
    bool good = static_cast<bool>(fs);
    if (good) {
        fs.flush();
        good = static_cast<bool>(fs);
    }
    fs.close();
    if (fs.fail()) {
        good = false;
    }
    if (!good || chmod(pivTemp, ivMode) != 0 || std::rename(pivTemp, ivTarget.c_str()) != 0) {
        discard();
        return -2;
    }
    delete[] pivTemp;
    pivTemp = nullptr;
    return 0;
}

void ZYRUReplaceFile::discard() {
    if (pivTemp != nullptr) {
        unlink(pivTemp);
        delete[] pivTemp;
        pivTemp = nullptr;
    }
}
