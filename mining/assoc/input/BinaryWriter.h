// BinaryWriter: writing of the program's binary files (32-bit big-endian
// integers and raw bytes). A file is either created anew (refused when it
// exists) or a file that this run created is rewritten. A new file is
// written under a temporary name beside it and takes its name only at a
// close after which nothing failed: a run that fails or is killed leaves
// no half-written file under that name.
#ifndef ZYR_MINING_ASSOC_BINARYWRITER_H
#define ZYR_MINING_ASSOC_BINARYWRITER_H

#include "kernel/base/ZYRUReplaceFile.h"

#include <cstdint>
#include <cstdio>
#include <string>

class BinaryWriter {
public:
    BinaryWriter() = default;
    // Closes a rewritten file; a new file that was not closed is dropped.
    ~BinaryWriter();
    BinaryWriter(const BinaryWriter&) = delete;
    BinaryWriter& operator=(const BinaryWriter&) = delete;

    // Creates path as a new file; false when it exists or cannot be created.
    bool create(const std::string& path);
    // Opens path for writing from its start, truncating it.
    bool rewrite(const std::string& path);
    // Closes the file (a new one then takes its name); false when a write,
    // the close or the naming failed, and a new file is then dropped.
    bool close();
    // Drops the file when it is a new one (else closes it).
    void discard();
    bool isOpen() const { return file_ != nullptr; }
    // The file (open or closed) was made by create.
    bool isNew() const { return newFile_; }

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
    // The temporary of a new file.
    ZYRUReplaceFile replace_;
    bool created_ = false;
    bool newFile_ = false;
};

#endif
