// The users' own places under the daemon's directories.
#include "server/job/ZYRUserPlace.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A descriptor closed with its holder.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0)
            close(fd);
    }
};
} // namespace

std::string zyrUserPlace(const char* variable, uid_t uid, gid_t gid, std::string& reason,
                         std::string* ofAnother) {
    errno = 0;
    const passwd* entry = getpwuid(uid);
    if (entry == nullptr) {
        reason = "there is no user of uid " + std::to_string(uid);
        return "";
    }
    const std::string name = entry->pw_name;
    const char* parent = std::getenv(variable);
    if (parent == nullptr || *parent == '\0')
        return entry->pw_dir;
    // A name of the password file is one component; anything else is no
    // name to make a directory of.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        reason = "the user name " + name + " is no directory name";
        return "";
    }
    const std::string place = std::string(parent) + "/" + name;
    const Descriptor directory{open(parent, O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (directory.fd < 0) {
        reason =
            std::string(variable) + " " + parent + " cannot be opened: " + std::strerror(errno);
        return "";
    }
    const bool made = mkdirat(directory.fd, name.c_str(), 0700) == 0;
    if (!made && errno != EEXIST) {
        reason = place + " cannot be made: " + std::strerror(errno);
        return "";
    }
    const Descriptor own{
        openat(directory.fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    struct stat status {};
    if (own.fd < 0 || fstat(own.fd, &status) != 0) {
        reason = place + " is not a directory";
        struct stat entryStatus {};
        if (ofAnother != nullptr &&
            fstatat(directory.fd, name.c_str(), &entryStatus, AT_SYMLINK_NOFOLLOW) == 0 &&
            entryStatus.st_uid != uid) {
            reason = place + " is not a directory and belongs to another user";
            *ofAnother = place;
        }
        return "";
    }
    if (made && status.st_uid == geteuid() && status.st_uid != uid) {
        // Ours, just made: it becomes the user's through the descriptor, so
        // that nothing put in its place meanwhile is given away.
        if (fchown(own.fd, uid, gid) != 0 || fchmod(own.fd, 0700) != 0) {
            reason = place + " cannot be given to " + name + ": " + std::strerror(errno);
            return "";
        }
    } else if (status.st_uid != uid) {
        reason = place + " belongs to another user";
        if (ofAnother != nullptr)
            *ofAnother = place;
        return "";
    }
    return place;
}
