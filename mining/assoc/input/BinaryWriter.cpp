// Writing of big-endian binary files.
#include "mining/assoc/input/BinaryWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Writes big-endian integers through stdio, into a temporary for a new file or straight into the
// target for a rewrite. The first failure is remembered and stops later writes, so a caller can
// write freely and test the result of close. What close and discard do with the file depends on
// created_, which is set once the temporary is open.
BinaryWriter::~BinaryWriter() {
    discard();
}

bool BinaryWriter::create(const std::string& path) {
    close();
    path_ = path;
    failed_ = false;
    newFile_ = false;
    struct stat status;
    // lstat does not follow links, so a dangling symbolic link counts as existing too.
    if (::lstat(path.c_str(), &status) == 0) {
        errno = EEXIST;
        return false;
    }
    if (replace_.begin(path.c_str(), ZYRUReplaceFile::NewFileMode) != 0) {
        return false;
    }
    file_ = std::fopen(replace_.temporaryName(), "wb");
    if (file_ == nullptr) {
        replace_.discard();
        return false;
    }
    created_ = true;
    newFile_ = true;
    return true;
}

bool BinaryWriter::rewrite(const std::string& path) {
    close();
    path_ = path;
    failed_ = false;
    newFile_ = false;
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr;
}

bool BinaryWriter::close() {
    if (file_ == nullptr) {
        return !failed_;
    }
    // Buffered data may reach the disk only here, so a full disk can first show up in fclose. The
    // naming must come after it.
    if (std::fclose(file_) != 0) {
        failed_ = true;
    }
    file_ = nullptr;
    if (created_) {
        // Cleared first, so that the destructor's discard does not touch a file already handed
        // over; newFile_ stays set for isNew.
        created_ = false;
        if (replace_.commitClosed(!failed_, false) != 0) {
            failed_ = true;
        }
    }
    return !failed_;
}

void BinaryWriter::discard() {
    if (!created_) {
        close();
        return;
    }
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    created_ = false;
    replace_.discard();
}

void BinaryWriter::writeBytes(const char* buffer, std::size_t n) {
    if (file_ == nullptr || failed_) {
        // Writing without an open file counts as a failure, which a following close reports.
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
