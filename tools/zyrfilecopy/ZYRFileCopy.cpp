// Copying one file whole into place.
#include "tools/zyrfilecopy/ZYRFileCopy.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

std::string failure(const std::string& what, const std::string& name) {
    return what + " " + name + ": " + std::strerror(errno);
}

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

int zyrCopyFileWhole(const std::string& source, const std::string& target, std::string& error) {
    Descriptor in;
    in.fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0) {
        error = failure("cannot open", source);
        return 1;
    }
    struct stat status {};
    if (::fstat(in.fd, &status) != 0) {
        error = failure("cannot examine", source);
        return 1;
    }

    const size_t slash = target.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    std::random_device random;
    std::string temporary;
    Descriptor out;
    for (int attempt = 0; attempt < 100 && out.fd < 0; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".zyrfilecopy.%08x%08x", random(), random());
        const std::string name = target.substr(slash == std::string::npos ? 0 : slash + 1);
        temporary = (slash == std::string::npos ? "" : directory) + "." + name + suffix;
        out.fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (out.fd < 0 && errno != EEXIST) {
            error = failure("cannot create a file beside", target);
            return 1;
        }
    }
    if (out.fd < 0) {
        error = failure("cannot create a file beside", target);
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
    if (good && ::fchmod(out.fd, status.st_mode & 07777) != 0) {
        error = failure("cannot set the mode of", temporary);
        good = false;
    }
    if (good && ::fsync(out.fd) != 0) {
        error = failure("cannot sync", temporary);
        good = false;
    }
    const int closed = ::close(out.fd);
    out.fd = -1;
    if (good && closed != 0) {
        error = failure("cannot close", temporary);
        good = false;
    }
    if (good && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = failure("cannot rename into", target);
        good = false;
    }
    if (!good) {
        ::unlink(temporary.c_str());
        return 1;
    }
    return 0;
}
