// Removal of the mining-base files of one directory.
#include "tools/zyrmbwipe/ZYRMbWipe.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool allDigits(const std::string& text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

} // namespace

bool ZYRMbWipe::isMiningBaseFile(const std::string& name) {
    for (const char* suffix : {".dat", ".lck"}) {
        const size_t n = std::strlen(suffix);
        if (name.size() <= n || name.compare(name.size() - n, n, suffix) != 0)
            continue;
        const std::string stem = name.substr(0, name.size() - n);
        if (stem == "mnbases" || stem == "fileids")
            return true;
        if (stem.size() > 3 && stem.compare(0, 3, "mnb") == 0 && allDigits(stem.substr(3)))
            return true;
    }
    return false;
}

std::string ZYRMbWipe::baseDirectory(const char* argument) {
    if (argument != nullptr)
        return *argument != '\0' ? std::string(argument) : std::string(".");
    if (const char* mnb = std::getenv("ZYR_MNB_DIR"))
        return *mnb != '\0' ? std::string(mnb) : std::string(".");
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    return "";
}

int ZYRMbWipe::wipe(const std::string& directory, std::ostream& err) {
    std::string folder = directory;
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    folder += "zyrmnb";
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return 0;
        err << "zyrmbwipe: cannot open " << folder << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    std::unique_ptr<DIR, DirCloser> dir(fdopendir(fd));
    if (!dir) {
        err << "zyrmbwipe: cannot read " << folder << ": " << std::strerror(errno) << '\n';
        close(fd);
        return 1;
    }
    // The names first: removing while reading may skip entries.
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = readdir(dir.get())) {
        if (isMiningBaseFile(entry->d_name))
            names.emplace_back(entry->d_name);
        errno = 0;
    }
    int rc = 0;
    if (errno != 0) {
        err << "zyrmbwipe: cannot read " << folder << ": " << std::strerror(errno) << '\n';
        rc = 1;
    }
    for (const std::string& name : names) {
        struct stat status;
        if (fstatat(dirfd(dir.get()), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                continue;
        } else if (S_ISDIR(status.st_mode)) {
            continue;
        }
        if (unlinkat(dirfd(dir.get()), name.c_str(), 0) != 0 && errno != ENOENT) {
            err << "zyrmbwipe: cannot remove " << folder << '/' << name << ": "
                << std::strerror(errno) << '\n';
            rc = 1;
        }
    }
    return rc;
}
