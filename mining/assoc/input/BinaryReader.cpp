// Reading of big-endian binary files.
#include "mining/assoc/input/BinaryReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <vector>

// Reads big-endian integers and raw bytes in sequence, checking each request against the size
// taken when the file was opened. The integer readers go through readBytes, which alone moves the
// offset.
bool BinaryReader::open(const std::string& path) {
    close();
    path_ = path;
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) {
        return false;
    }
    struct stat st {};
    // Only a regular file has a size that can bound the reads; a directory, for one, is refused
    // here.
    if (fstat(fileno(file_), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    size_ = st.st_size;
    offset_ = 0;
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
    return true;
}

void BinaryReader::close() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

bool BinaryReader::readBytes(char* buffer, std::size_t n) {
    // Testing the size first means a short request consumes nothing. The null test is needed
    // because close keeps size and offset.
    if (file_ == nullptr || static_cast<int64_t>(n) > bytesLeft()) {
        return false;
    }
    if (n > 0 && std::fread(buffer, 1, n, file_) != n) {
        return false;
    }
    offset_ += static_cast<int64_t>(n);
    return true;
}

bool BinaryReader::readInt32(int32_t& value) {
    unsigned char b[4];
    if (!readBytes(reinterpret_cast<char*>(b), 4)) {
        return false;
    }
    // Shifting unsigned values keeps the top bit out of signed overflow: FF FF FF FE gives -2.
    value = static_cast<int32_t>((uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) |
                                 (uint32_t(b[2]) << 8) | uint32_t(b[3]));
    return true;
}

bool BinaryReader::readInt32s(int32_t* values, std::size_t n) {
    std::vector<unsigned char> raw(n * 4);
    if (!readBytes(reinterpret_cast<char*>(raw.data()), raw.size())) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char* b = &raw[4 * i];
        values[i] = static_cast<int32_t>((uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) |
                                         (uint32_t(b[2]) << 8) | uint32_t(b[3]));
    }
    return true;
}

int32_t maxItemNumber(int64_t fileBytes) {
    constexpr int64_t kFloor = int64_t{1} << 20;
    // Up to 4 MiB the floor of 1048576 applies; 8 MiB gives 2097152. The cap comes before the cast
    // so that the result fits.
    return static_cast<int32_t>(std::min<int64_t>(std::max(kFloor, fileBytes / 4), INT32_MAX));
}
