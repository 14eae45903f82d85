// Copying one file whole into place.
#include "tools/zyrfilecopy/ZYRFileCopy.h"

#include "kernel/base/ZYRUReplaceFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor when it goes out of scope.
struct Descriptor {
    // -1 means nothing to close; code that closes the descriptor itself must set it back.
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Takes the reason from errno, so call it before anything else can change errno.
std::string failure(const std::string& what, const std::string& name) {
    return what + " " + name + ": " + std::strerror(errno);
}

// A write may take fewer bytes than asked: if 40000 of 65536 go out, the loop advances the pointer
// and writes the remaining 25536.
bool writeAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

// Returns 0, or 1 with the reason in error; error is left untouched on success.
int zyrCopyFileWhole(const std::string& source, const std::string& target, std::string& error) {
    Descriptor in;
    in.fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0) {
        error = failure("cannot open", source);
        return 1;
    }
    // The mode is read from the open descriptor, so it belongs to the very file being copied even
    // if the name changes meanwhile.
    struct stat status {};
    if (::fstat(in.fd, &status) != 0) {
        error = failure("cannot examine", source);
        return 1;
    }

    // Through the kernel's replacing writer: a link keeps its link, a FIFO
    // or a device is written into, a socket or a directory is refused.
    ZYRUReplaceFile replace;
    // Cleared first so that a refusal that sets no errno is told from a system error; EIO then
    // stands in, as the text for 0 would not describe a failure.
    errno = 0;
    if (replace.begin(target.c_str(), ZYRUReplaceFile::NewFileMode) != 0) {
        if (errno == 0)
            errno = EIO;
        error = failure("cannot create a file for", target);
        return 1;
    }
    replace.setMode(status.st_mode);
    const std::string temporary = replace.temporaryName();
    Descriptor out;
    // Without O_CREAT the open relies on begin having provided the file.
    out.fd = ::open(temporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (out.fd < 0) {
        error = failure("cannot create a file for", target);
        return 1;
    }

    bool good = true;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in.fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = failure("cannot read", source);
            good = false;
            break;
        }
        if (!writeAll(out.fd, buffer, got)) {
            error = failure("cannot write", temporary);
            good = false;
            break;
        }
    }
    // Closed by hand because close can report a late write error, and before commitClosed; the -1
    // keeps the destructor from closing it again.
    const int closed = ::close(out.fd);
    out.fd = -1;
    // An earlier read or write error keeps its own message.
    if (good && closed != 0) {
        error = failure("cannot close", temporary);
        good = false;
    }
    if (!good) {
        return 1;
    }
    errno = 0;
    if (replace.commitClosed(true) != 0) {
        if (errno == 0)
            errno = EIO;
        error = failure("cannot write", target);
        return 1;
    }
    return 0;
}
