// BinaryWriter: writing of the program's binary files (32-bit big-endian
// integers and raw bytes). A file is either created anew (refused when it
// exists) or a file that this run created is rewritten.
#ifndef ZYR_MINING_ASSOC_BINARYWRITER_H
#define ZYR_MINING_ASSOC_BINARYWRITER_H

#include <cstdint>
#include <cstdio>
#include <string>

class BinaryWriter {
public:
    BinaryWriter() = default;
    ~BinaryWriter() { close(); }
    BinaryWriter(const BinaryWriter&) = delete;
    BinaryWriter& operator=(const BinaryWriter&) = delete;

    // Creates path as a new file; false when it exists or cannot be created.
    bool create(const std::string& path);
    // Opens path for writing from its start, truncating it.
    bool rewrite(const std::string& path);
    // Closes the file; false when a write or the close failed.
    bool close();
    bool isOpen() const { return file_ != nullptr; }

    void writeInt32(int32_t value);
    void writeInt32s(const int32_t* values, std::size_t n);
    void writeBytes(const char* buffer, std::size_t n);
    // No write has failed so far.
    bool good() const { return file_ != nullptr && !failed_; }
    const std::string& path() const { return path_; }

private:
    FILE* file_ = nullptr;
    std::string path_;
    bool failed_ = false;
};

#endif
