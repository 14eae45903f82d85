// ZYRULineReader: record input from a C stream in large blocks. Lines are
// found with memchr and handed out in place, in the reader's own buffer,
// without a copy per character; fixed-length records likewise. The buffer
// grows for a record longer than one block, so such a record still reads
// whole.
//
// The stream stays the caller's: positioning it (rewind, skipping leading
// lines) is done on the stream, after which reset() drops what the reader
// had read ahead. Read errors stay on the stream (ferror).
#ifndef ZYR_KERNEL_BASE_ZYRULINEREADER_H
#define ZYR_KERNEL_BASE_ZYRULINEREADER_H

#include <cstddef>
#include <cstdio>
#include <memory>

class ZYRULineReader {
public:
    static constexpr std::size_t DefaultBlock = 65536;

    explicit ZYRULineReader(std::size_t block = DefaultBlock);
    ZYRULineReader(const ZYRULineReader&) = delete;
    ZYRULineReader& operator=(const ZYRULineReader&) = delete;

    // Reads f from its current position on (null: nothing to read).
    void reset(std::FILE* f);

    // The next line without its line end, NUL-terminated where the line end
    // was. 1 for a line of 0 to max characters (the last line of the stream
    // may lack its line end); 0 at the end of the stream with nothing read;
    // -1 for a line of more than max characters; -2 on a read error. The
    // line stays valid until the next call.
    int nextLine(const char*& line, long& length, long max);
    // Skips one line; 0 when the stream is at its end, else 1.
    int skipLine();
    // The next n bytes; the count had, below n only at the end of the stream
    // or on a read error. Valid until the next call.
    long nextBytes(const char*& data, long n);

private:
    // Reads more after the unread bytes (moved to the buffer start), growing
    // the buffer when less than half a block is free; false when nothing
    // more came.
    bool fill();

    std::FILE* pivFile = nullptr;
    std::unique_ptr<char[]> pivBuffer;
    std::size_t ivCapacity;
    std::size_t ivBlock;
    std::size_t ivStart = 0;
    std::size_t ivEnd = 0;
    bool ivAtEnd = false;
};

#endif
