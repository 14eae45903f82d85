// ZYRPWireWriter and ZYRPWireReader: the byte codec of the payloads that the
// descriptive-statistics and clustering tasks exchange. Integers are signed
// 32-bit and reals IEEE doubles, both big-endian, packed without gaps, so a
// value may sit at any byte offset. Every write and read is checked against
// the bytes that remain: a writer never passes its capacity and a reader
// never passes the received length; both then fail with -2 and stay failed.
#ifndef ZYR_MINING_PMSG_ZYRPWIRE_H
#define ZYR_MINING_PMSG_ZYRPWIRE_H

#include <cstdint>

class ZYRPWireWriter {
public:
    ZYRPWireWriter(char* buffer, long capacity);

    short putInt32(int32_t value);
    short putDouble(double value);
    short putBytes(const char* bytes, long n);

    long offset() const { return ivOffset; }
    long remaining() const { return ivCapacity - ivOffset; }
    int failed() const { return ivFailed; }

private:
    short reserve(long n);

    char* pivBuffer;
    long ivCapacity;
    long ivOffset = 0;
    int ivFailed = 0;
};

class ZYRPWireReader {
public:
    ZYRPWireReader(const char* buffer, long length);

    short getInt32(int32_t& value);
    short getDouble(double& value);
    // Points `bytes` at the next n bytes of the buffer (no copy).
    short getBytes(const char*& bytes, long n);

    long offset() const { return ivOffset; }
    long remaining() const { return ivLength - ivOffset; }
    int failed() const { return ivFailed; }

private:
    short take(long n);

    const char* pivBuffer;
    long ivLength;
    long ivOffset = 0;
    int ivFailed = 0;
};

#endif
