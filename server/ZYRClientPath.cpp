// Opening of client paths without magic links and off procfs.
#include "server/ZYRClientPath.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <linux/openat2.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// Opens a path with openat2 and gives back a descriptor only after checking what was reached. The
// public functions build on this one helper to return a plain descriptor, a status or a regular
// file. Checks are made on the open descriptor, so renaming the path meanwhile cannot change their
// result.
int openat2Path(const char* path, int flags, mode_t mode, bool noFollow) {
    open_how how{};
    how.flags = static_cast<unsigned long long>(flags | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0));
    // openat2, unlike open, fails with EINVAL on a nonzero mode when no file is to be created.
    how.mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? mode : 0;
    how.resolve = RESOLVE_NO_MAGICLINKS;
    long fd;
    do {
        fd = syscall(SYS_openat2, AT_FDCWD, path, &how, sizeof how);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A magic link met on the way is refused like any path on procfs.
        if (errno == ELOOP)
            errno = EACCES;
        return -1;
    }
    struct statfs fs {};
    int error = 0;
    if (fstatfs(static_cast<int>(fd), &fs) != 0)
        error = errno;
    else if (fs.f_type == PROC_SUPER_MAGIC)
        error = EACCES;
    if (error != 0) {
        close(static_cast<int>(fd));
        errno = error;
        return -1;
    }
    return static_cast<int>(fd);
}
} // namespace

int zyrOpenClientPath(const char* path, int flags, mode_t mode) {
    return openat2Path(path, flags, mode, false);
}

int zyrStatClientPath(const char* path, struct stat& status, bool noFollow) {
    // O_PATH needs no read permission on the file and does not wait on a FIFO.
    const int fd = openat2Path(path, O_PATH, 0, noFollow);
    if (fd < 0)
        return -1;
    const int rc = fstat(fd, &status);
    // close may overwrite errno, so the value from fstat is kept across it.
    const int error = errno;
    close(fd);
    errno = error;
    return rc;
}

int zyrOpenRegularFile(const char* path, int flags, mode_t mode) {
    const int fd = openat2Path(path, flags | O_NONBLOCK | O_NOCTTY, mode, false);
    if (fd < 0)
        return -1;
    struct stat status {};
    int error = 0;
    if (fstat(fd, &status) != 0)
        error = errno;
    else if (!S_ISREG(status.st_mode))
        error = EINVAL;
    if (error != 0) {
        close(fd);
        errno = error;
        return -1;
    }
    // O_NONBLOCK served only the open; it is removed even when the caller passed it.
    const int fileFlags = fcntl(fd, F_GETFL);
    if (fileFlags < 0 || fcntl(fd, F_SETFL, fileFlags & ~O_NONBLOCK) != 0) {
        error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

void zyrCloseInheritedDescriptors() {
    // Must run before the daemon opens descriptors of its own, as everything from 3 up is closed.
    close_range(3, ~0U, 0);
}
