// ZYRPWireWriter and ZYRPWireReader: bounded big-endian packing of int32
// and double values at any byte offset, byte by byte.
#include "mining/pmsg/ZYRPWire.h"

#include <cstring>

// Packs and unpacks values through a caller's buffer that is borrowed and never freed here. Each
// operation first claims its bytes through reserve or take, then advances the offset; a null
// buffer or non-positive size counts as no room. Reads must follow the order and types of the
// writes, since no tags are stored.
ZYRPWireWriter::ZYRPWireWriter(char* buffer, long capacity)
    : pivBuffer(buffer), ivCapacity(buffer != nullptr && capacity > 0 ? capacity : 0) {}

short ZYRPWireWriter::reserve(long n) {
    // Comparing n with the remaining bytes, and not offset plus n with the capacity, cannot
    // overflow for a huge n.
    if (ivFailed || n < 0 || n > ivCapacity - ivOffset) {
        ivFailed = 1;
        return -2;
    }
    return 0;
}

short ZYRPWireWriter::putInt32(int32_t value) {
    if (reserve(4) < 0) {
        return -2;
    }
    uint32_t u = static_cast<uint32_t>(value);
    for (int i = 3; i >= 0; --i) {
        // The highest byte goes first: 258 is written as 0, 0, 1, 2 on any machine.
        pivBuffer[ivOffset++] = static_cast<char>((u >> (8 * i)) & 0xffU);
    }
    return 0;
}

short ZYRPWireWriter::putDouble(double value) {
    if (reserve(8) < 0) {
        return -2;
    }
    uint64_t u = 0;
    std::memcpy(&u, &value, sizeof u);
    for (int i = 7; i >= 0; --i) {
        pivBuffer[ivOffset++] = static_cast<char>((u >> (8 * i)) & 0xffU);
    }
    return 0;
}

short ZYRPWireWriter::putBytes(const char* bytes, long n) {
    if (reserve(n) < 0 || (n > 0 && bytes == nullptr)) {
        // Needed for a null source, where reserve has succeeded and not set the flag.
        ivFailed = 1;
        return -2;
    }
    if (n > 0) {
        std::memcpy(pivBuffer + ivOffset, bytes, static_cast<size_t>(n));
        ivOffset += n;
    }
    return 0;
}

ZYRPWireReader::ZYRPWireReader(const char* buffer, long length)
    : pivBuffer(buffer), ivLength(buffer != nullptr && length > 0 ? length : 0) {}

short ZYRPWireReader::take(long n) {
    if (ivFailed || n < 0 || n > ivLength - ivOffset) {
        ivFailed = 1;
        return -2;
    }
    return 0;
}

short ZYRPWireReader::getInt32(int32_t& value) {
    if (take(4) < 0) {
        return -2;
    }
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) {
        // Without the unsigned cast a byte such as 0xff could sign-extend and overwrite the bits
        // already gathered.
        u = (u << 8) | static_cast<unsigned char>(pivBuffer[ivOffset++]);
    }
    value = static_cast<int32_t>(u);
    return 0;
}

short ZYRPWireReader::getDouble(double& value) {
    if (take(8) < 0) {
        return -2;
    }
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) {
        u = (u << 8) | static_cast<unsigned char>(pivBuffer[ivOffset++]);
    }
    std::memcpy(&value, &u, sizeof value);
    return 0;
}

short ZYRPWireReader::getBytes(const char*& bytes, long n) {
    if (take(n) < 0) {
        bytes = nullptr;
        return -2;
    }
    // The pointer leads into the reader's buffer and is valid only while that buffer lives.
    bytes = pivBuffer + ivOffset;
    ivOffset += n;
    return 0;
}
