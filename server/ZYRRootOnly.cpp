// Root-only checks of the daemon's directories and programs.
#include "server/ZYRRootOnly.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace {
// Empty when the status passes; sticky: a root-owned sticky directory passes
// too.
std::string looseness(const struct stat& status, bool sticky) {
    if (status.st_uid != 0)
        return "is owned by uid " + std::to_string(status.st_uid);
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return "";
    if (sticky && S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX) != 0)
        return "";
    return (status.st_mode & S_IWOTH) != 0 ? "may be written by every user"
                                           : "may be written by its group";
}

std::string resolved(const std::string& path, std::string& reason, int& error) {
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    if (real == nullptr) {
        error = errno;
        reason = path + " cannot be resolved: " + std::strerror(error);
        return "";
    }
    return real.get();
}

// The directories from / down to the resolved path's parent.
std::string checkAbove(const std::string& real) {
    std::string prefix = "/";
    size_t at = 1;
    for (;;) {
        struct stat status {};
        if (stat(prefix.c_str(), &status) != 0)
            return prefix + " cannot be examined: " + std::strerror(errno);
        const std::string why = looseness(status, true);
        if (!why.empty())
            return prefix + " " + why;
        const size_t next = real.find('/', at);
        if (next == std::string::npos)
            return "";
        prefix = real.substr(0, next);
        at = next + 1;
    }
}

// Every link on the given (absolute) path is root's: another user could put
// a link of theirs elsewhere.
std::string checkLinks(const std::string& given) {
    size_t at = 1;
    while (at <= given.size()) {
        const size_t next = given.find('/', at);
        const std::string prefix = given.substr(0, next);
        struct stat status {};
        if (lstat(prefix.c_str(), &status) == 0 && S_ISLNK(status.st_mode) && status.st_uid != 0)
            return prefix + " is a link of uid " + std::to_string(status.st_uid);
        if (next == std::string::npos)
            break;
        at = next + 1;
    }
    return "";
}

// The resolved path itself and every directory above it.
std::string checkPath(const std::string& path, bool isDirectory) {
    std::string reason;
    int error = 0;
    const std::string real = resolved(path, reason, error);
    if (real.empty()) {
        // What is not there yet is made by whoever may write where it goes.
        const size_t slash = path.find_last_of('/');
        if (error != ENOENT || slash == std::string::npos)
            return reason;
        return checkPath(slash == 0 ? "/" : path.substr(0, slash), true);
    }
    // A link on the way is changed by whoever may write where it lies.
    std::error_code ignored;
    std::string given = std::filesystem::absolute(path, ignored).lexically_normal().string();
    while (given.size() > 1 && given.back() == '/')
        given.pop_back();
    if (given != real && given.size() > 1) {
        std::string above = checkAbove(given);
        if (above.empty())
            above = checkLinks(given);
        if (!above.empty())
            return above;
    }
    if (real != "/") {
        const std::string above = checkAbove(real);
        if (!above.empty())
            return above;
    }
    struct stat status {};
    if (stat(real.c_str(), &status) != 0)
        return real + " cannot be examined: " + std::strerror(errno);
    if (isDirectory && !S_ISDIR(status.st_mode))
        return real + " is not a directory";
    const std::string why = looseness(status, false);
    return why.empty() ? "" : real + " " + why;
}
} // namespace

std::string zyrOthersMayChangeDirectory(const std::string& path) {
    return checkPath(path, true);
}

std::string zyrOthersMayChangePrograms(const std::string& directory) {
    std::string reason = checkPath(directory, true);
    if (!reason.empty())
        return reason;
    struct CloseDir {
        void operator()(DIR* stream) const { closedir(stream); }
    };
    std::unique_ptr<DIR, CloseDir> stream(opendir(directory.c_str()));
    if (stream == nullptr)
        return directory + " cannot be listed: " + std::strerror(errno);
    while (const dirent* entry = readdir(stream.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = directory + "/" + name;
        struct stat status {};
        // A link that leads nowhere runs nothing.
        if (stat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode))
            continue;
        reason = checkPath(path, false);
        if (!reason.empty())
            return reason;
    }
    return "";
}
