// Writing of big-endian binary files.
#include "mining/assoc/input/BinaryWriter.h"

#include <fcntl.h>
#include <unistd.h>
#include <vector>

bool BinaryWriter::create(const std::string& path) {
    close();
    path_ = path;
    failed_ = false;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
        return false;
    }
    file_ = fdopen(fd, "wb");
    if (file_ == nullptr) {
        ::close(fd);
        return false;
    }
    return true;
}

bool BinaryWriter::rewrite(const std::string& path) {
    close();
    path_ = path;
    failed_ = false;
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr;
}

bool BinaryWriter::close() {
    if (file_ == nullptr) {
        return !failed_;
    }
    if (std::fclose(file_) != 0) {
        failed_ = true;
    }
    file_ = nullptr;
    return !failed_;
}

void BinaryWriter::writeBytes(const char* buffer, std::size_t n) {
    if (file_ == nullptr || failed_) {
        failed_ = true;
        return;
    }
    if (n > 0 && std::fwrite(buffer, 1, n, file_) != n) {
        failed_ = true;
    }
}

void BinaryWriter::writeInt32(int32_t value) {
    writeInt32s(&value, 1);
}

void BinaryWriter::writeInt32s(const int32_t* values, std::size_t n) {
    std::vector<unsigned char> raw(n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        uint32_t v = static_cast<uint32_t>(values[i]);
        raw[4 * i] = static_cast<unsigned char>(v >> 24);
        raw[4 * i + 1] = static_cast<unsigned char>(v >> 16);
        raw[4 * i + 2] = static_cast<unsigned char>(v >> 8);
        raw[4 * i + 3] = static_cast<unsigned char>(v);
    }
    writeBytes(reinterpret_cast<const char*>(raw.data()), raw.size());
}
