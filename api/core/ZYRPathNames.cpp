// Names of local files and directories.
#include "api/core/ZYRPathNames.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sys/random.h>

namespace {
// The "." is looked for in the last path component only, so that a dot in a
// directory name never moves a companion file out of its directory.
void companionName(const std::string& name, const char* suffix, std::string& result) {
    const size_t slash = name.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = name.rfind('.');
    // The suffix replaces only the last extension of the last component: "/a/x.tar.gz" gives
    // "/a/x.tar.srt". In "/a.b/data" the dot at 2 lies before start 5, so the whole name is kept
    // and becomes "/a.b/data.srt".
    const size_t keep = dot == std::string::npos || dot < start ? name.size() : dot;
    result.assign(name, 0, keep);
    result.push_back('.');
    result.append(suffix);
}
} // namespace

short ZYRSortFileName(const std::string& name, std::string& result) {
    companionName(name, "srt", result);
    return 0;
}

short ZYRParFileName(const std::string& name, std::string& result) {
    companionName(name, "par", result);
    return 0;
}

short ZYRLockFileName(const std::string& name, std::string& result) {
    companionName(name, "lck", result);
    return 0;
}

short ZYRSplitPath(const std::string& path, std::string& directory, std::string& file) {
    // "a/b/c" splits into "a/b" and "c", a bare "c" into "." and "c"; a trailing slash leaves the
    // file part empty.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        directory = ".";
        file = path;
    } else {
        directory = path.substr(0, slash);
        file = path.substr(slash + 1);
    }
    return 0;
}

short ZYRJoinPath(const std::string& directory, const std::string& file, std::string& path) {
    // An empty directory keeps the file relative instead of rooting it.
    path = directory;
    // Adds a separator only where one is lacking, so "d" and "d/" both give "d/f" for the file
    // "f".
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += file;
    return 0;
}

short getPath(const char* variable, const std::string& file, std::string& path) {
    const char* value = std::getenv(variable);
    // An unset variable is a failure that leaves path unchanged, whereas one set to nothing means
    // the current directory.
    if (value == nullptr)
        return -2;
    if (*value == '\0') {
        path = "./" + file;
        return 0;
    }
    ZYRJoinPath(value, file, path);
    return 0;
}

short getPath(const char* file, char*& path) {
    std::string joined;
    if (getPath("ZYR_MNB_DIR", file != nullptr ? file : "", joined) != 0)
        return -2;
    // The buffer comes from malloc and passes to the caller, who must release it with free; on
    // failure path keeps its old value.
    char* buffer = static_cast<char*>(std::malloc(joined.size() + 1));
    if (buffer == nullptr)
        return -2;
    std::memcpy(buffer, joined.c_str(), joined.size() + 1);
    path = buffer;
    return 0;
}

std::string zyrRandomHex() {
    uint64_t value = 0;
    // A short read counts as a failure too. The fallback joins two 32-bit draws, one shifted into
    // the upper half.
    if (::getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
        std::random_device device;
        value = (static_cast<uint64_t>(device()) << 32) ^ device();
    }
    // Sixteen digits and the terminating zero. The padding keeps the length fixed: 255 becomes
    // "00000000000000ff".
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}
