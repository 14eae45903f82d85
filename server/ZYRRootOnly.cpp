// Root-only checks of the daemon's directories and programs.
#include "server/ZYRRootOnly.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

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

// Every link on the given (absolute) path is root's and lies in a directory
// that only root may change: another user could put a link of theirs
// elsewhere. Each prefix is looked at as the kernel finds it, so that a ".."
// after a link leads where the link does.
std::string checkLinks(const std::string& given) {
    size_t at = 1;
    while (at <= given.size()) {
        const size_t next = given.find('/', at);
        const std::string prefix = given.substr(0, next);
        struct stat status {};
        if (lstat(prefix.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
            if (status.st_uid != 0)
                return prefix + " is a link of uid " + std::to_string(status.st_uid);
            const size_t slash = prefix.find_last_of('/');
            std::string reason;
            int error = 0;
            const std::string where =
                resolved(slash == 0 ? "/" : prefix.substr(0, slash), reason, error);
            if (where.empty())
                return reason;
            const std::string why = checkAbove((where == "/" ? "" : where) + prefix.substr(slash));
            if (!why.empty())
                return why;
        }
        if (next == std::string::npos)
            break;
        at = next + 1;
    }
    return "";
}

std::string absoluteText(const std::string& path) {
    std::error_code ignored;
    std::string given = std::filesystem::absolute(path, ignored).string();
    while (given.size() > 1 && given.back() == '/')
        given.pop_back();
    return given;
}

// The resolved path itself and every directory above it; depth counts the
// links followed to a missing target.
std::string checkPath(const std::string& path, bool isDirectory, int depth = 0) {
    const std::string given = absoluteText(path);
    // A link on the way is changed by whoever may write where it lies.
    if (given.size() > 1) {
        const std::string above = checkLinks(given);
        if (!above.empty())
            return above;
    }
    std::string reason;
    int error = 0;
    const std::string real = resolved(given, reason, error);
    if (real.empty()) {
        if (error != ENOENT)
            return reason;
        // A link whose target is missing: the target is made later by
        // whoever may write where it would be.
        struct stat link {};
        const size_t slash = given.find_last_of('/');
        if (lstat(given.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            if (depth >= 40)
                return given + " cannot be resolved: too many links";
            std::string target(static_cast<size_t>(link.st_size) + 1, '\0');
            const ssize_t n = readlink(given.c_str(), target.data(), target.size());
            if (n < 0 || static_cast<size_t>(n) >= target.size())
                return given + " cannot be read as a link";
            target.resize(static_cast<size_t>(n));
            if (target.empty() || target[0] != '/')
                target = (slash == 0 ? std::string() : given.substr(0, slash)) + "/" + target;
            const std::string why = checkPath(target, isDirectory, depth + 1);
            return why.empty() ? "" : given + " leads to the missing " + target + ", and " + why;
        }
        // What is not there yet is made by whoever may write where it goes.
        if (slash == std::string::npos || given == "/")
            return reason;
        return checkPath(slash == 0 ? "/" : given.substr(0, slash), true, depth);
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
        // A link whose target is missing is judged by where that target
        // would be made.
        if (stat(path.c_str(), &status) == 0 ? S_ISDIR(status.st_mode)
                                             : lstat(path.c_str(), &status) != 0)
            continue;
        reason = checkPath(path, false);
        if (!reason.empty())
            return reason;
    }
    return "";
}
