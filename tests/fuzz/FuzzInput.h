// Helpers of the fuzz targets: the bytes of one input as a file that the
// readers open by name (an anonymous memory file, so that no run touches
// the disk), and the entry point that every target defines.
#ifndef ZYR_TESTS_FUZZ_FUZZINPUT_H
#define ZYR_TESTS_FUZZ_FUZZINPUT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace zyrfuzz {

// The input's bytes under a path of /proc/self/fd; closed with the object.
class MemFile {
public:
    MemFile(const uint8_t* data, size_t size) : fd_(memfd_create("zyrfuzz", 0)) {
        size_t done = 0;
        while (fd_ >= 0 && done < size) {
            ssize_t n = write(fd_, data + done, size - done);
            if (n <= 0) {
                break;
            }
            done += static_cast<size_t>(n);
        }
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemFile() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    MemFile(const MemFile&) = delete;
    MemFile& operator=(const MemFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    const char* c_str() const { return path_.c_str(); }

private:
    int fd_;
    std::string path_;
};

} // namespace zyrfuzz

#endif
