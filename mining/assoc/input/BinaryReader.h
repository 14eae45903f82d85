// BinaryReader: sequential reading of the program's binary files (32-bit
// big-endian integers and raw bytes) with the byte offset and the bytes left,
// so that damaged records can be refused before they are used.
#ifndef ZYR_MINING_ASSOC_BINARYREADER_H
#define ZYR_MINING_ASSOC_BINARYREADER_H

#include <cstdint>
#include <cstdio>
#include <string>

class BinaryReader {
public:
    BinaryReader() = default;
    ~BinaryReader() { close(); }
    BinaryReader(const BinaryReader&) = delete;
    BinaryReader& operator=(const BinaryReader&) = delete;

    // Opens path for reading; false when it cannot be opened.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return file_ != nullptr; }

    // False when fewer than 4 bytes are left (nothing is consumed then).
    bool readInt32(int32_t& value);
    // False when fewer than n bytes are left.
    bool readBytes(char* buffer, std::size_t n);
    // Reads n big-endian integers into values.
    bool readInt32s(int32_t* values, std::size_t n);

    int64_t offset() const { return offset_; }
    int64_t size() const { return size_; }
    int64_t bytesLeft() const { return size_ - offset_; }
    const std::string& path() const { return path_; }

private:
    FILE* file_ = nullptr;
    std::string path_;
    int64_t offset_ = 0;
    int64_t size_ = 0;
};

// The highest item number that a binary file of the given size may hold.
// The passes keep per-item arrays indexed by item number, so a number that
// the file's size cannot account for (a densely numbered file of that size
// never reaches it) would make a damaged file cost gigabytes of memory.
// Sparse numbers stay allowed up to a floor whose arrays are small.
int32_t maxItemNumber(int64_t fileBytes);

#endif
