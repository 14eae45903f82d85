// Local directories and the local shell.
#include "api/core/ZYRLocalDir.h"

#include "api/core/ZYRBase.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <iostream>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>

namespace {
std::string strippedOfBlanks(const std::string& text) {
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return std::string();
    const size_t end = text.find_last_not_of(' ');
    return text.substr(begin, end - begin + 1);
}

std::string withSlash(const std::string& directory) {
    if (!directory.empty() && directory.back() == '/')
        return directory;
    return directory + "/";
}

// Owns an open directory stream.
class OpenDir {
public:
    explicit OpenDir(const std::string& name) : pivDir(opendir(name.c_str())) {}
    ~OpenDir() {
        if (pivDir != nullptr)
            closedir(pivDir);
    }
    OpenDir(const OpenDir&) = delete;
    OpenDir& operator=(const OpenDir&) = delete;
    DIR* get() const { return pivDir; }

private:
    DIR* pivDir;
};

void traceStatError(int error) {
    if (ZYRBase::debugMode())
        std::cout << "API zyrListDir -in for loop- stat error: (" << error << ") "
                  << std::strerror(error) << std::endl;
}
} // namespace

long zyrListDir(const std::string& directory, std::set<std::string>& subdirectories,
                std::set<std::string>& files) {
    std::string name = strippedOfBlanks(directory);
    OpenDir dir(name);
    if (dir.get() == nullptr) {
        switch (errno) {
        case ENOENT:
            return ZYR_DIR_NOT_FOUND;
        case EACCES:
            return ZYR_DIR_NO_PERMISSION;
        case ENOTDIR:
            return ZYR_DIR_NOT_A_DIRECTORY;
        default:
            return ZYR_DIR_OTHER_ERROR;
        }
    }
    name = withSlash(name);
    while (struct dirent* entry = readdir(dir.get())) {
        struct stat status;
        if (stat((name + entry->d_name).c_str(), &status) != 0) {
            traceStatError(errno);
            continue;
        }
        if (S_ISDIR(status.st_mode))
            subdirectories.insert(entry->d_name);
        else
            files.insert(entry->d_name);
    }
    return 0;
}

long zyrListFiles(const std::string& directory, const std::string& prefix,
                  std::set<std::string>& files) {
    std::string name = strippedOfBlanks(directory);
    const std::string start = strippedOfBlanks(prefix);
    OpenDir dir(name);
    if (dir.get() == nullptr)
        return ZYR_DIR_NOT_FOUND;
    name = withSlash(name);
    while (struct dirent* entry = readdir(dir.get())) {
        const std::string entryName = entry->d_name;
        if (entryName.compare(0, start.size(), start) != 0)
            continue;
        struct stat status;
        if (stat((name + entryName).c_str(), &status) != 0) {
            traceStatError(errno);
            continue;
        }
        if (!S_ISDIR(status.st_mode))
            files.insert(entryName);
    }
    return 0;
}

short checkDir(const std::string& directory, ZYR_DirectoryAccess& state) {
    OpenDir dir(directory);
    if (dir.get() != nullptr) {
        state = ZYR_DirAccessible;
        return 0;
    }
    switch (errno) {
    case ENOENT:
        state = ZYR_DirNotExisting;
        break;
    case EACCES:
        state = ZYR_DirNoPermission;
        break;
    case ENOTDIR:
        state = ZYR_DirNotADirectory;
        break;
    default:
        state = ZYR_DirOtherError;
        break;
    }
    return -2;
}

short makeDir(const std::string& directory) {
    return makeDir(directory.c_str());
}

short makeDir(const char* directory) {
    if (directory == nullptr || mkdir(directory, 0775) != 0)
        return -2;
    return 0;
}

short makePrivateDir(const std::string& directory) {
    return mkdir(directory.c_str(), 0700) == 0 ? 0 : -2;
}

short emptyDir(const char* directory) {
    if (directory == nullptr)
        return 0;
    OpenDir dir(directory);
    if (dir.get() == nullptr)
        return 0;
    // Only "." and ".." means that a third entry does not exist.
    for (int i = 0; i < 3; ++i)
        if (readdir(dir.get()) == nullptr)
            return -2;
    return 0;
}

int ZYRSystemCall(const std::string& command) {
    // Buffered output must not be lost or doubled around the child.
    std::cout.flush();
    std::cerr.flush();
    const int status = std::system(command.c_str());
    if (status == -1)
        return -1;
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return -1;
}
