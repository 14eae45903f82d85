// Data: window scaling and the stored form of window records.
#include "mining/simseq/Data.h"

#include <bit>
#include <cmath>

namespace zyr::simseq {

namespace {

// Scales windows of values to the range -1 to 1 and converts window records to and from bytes. The
// helpers write the most significant byte first by shifting, so the stored form does not depend on
// the machine's byte order. copyToBuffer and copyFromBuffer share one layout and must change
// together.
void putDouble(unsigned char* p, double v) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    for (int k = 7; k >= 0; --k) {
        p[k] = static_cast<unsigned char>(bits & 0xff);
        bits >>= 8;
    }
}

void putInt(unsigned char* p, std::int32_t v) {
    std::uint32_t bits = static_cast<std::uint32_t>(v);
    for (int k = 3; k >= 0; --k) {
        p[k] = static_cast<unsigned char>(bits & 0xff);
        bits >>= 8;
    }
}

double getDouble(const unsigned char* p) {
    std::uint64_t bits = 0;
    for (int k = 0; k < 8; ++k) {
        bits = (bits << 8) | p[k];
    }
    return std::bit_cast<double>(bits);
}

std::int32_t getInt(const unsigned char* p) {
    std::uint32_t bits = 0;
    for (int k = 0; k < 4; ++k) {
        bits = (bits << 8) | p[k];
    }
    return static_cast<std::int32_t>(bits);
}

} // namespace

// Maps min to -1 and max to 1: with limits 10 and 20, 15 becomes 10/10 - 1 = 0. seqId is not set
// here.
bool Data::setData(long pos, const double* values, long w, double min, double max) {
    minValue = min;
    maxValue = max;
    position = pos;
    double d = max - min;
    bool finite = true;
    for (long i = 0; i < w; ++i) {
        double x = values[i] - min;
        // A constant window has no range to divide by and becomes all zeros.
        double v = d == 0.0 ? 0.0 : (x + x) / d + (-1.0);
        (*this)[i] = v;
        finite = finite && std::isfinite(v);
    }
    return finite;
}

// minValue and maxValue keep their former contents.
void Data::setDataWOnormalize(const SEQIDEntry& entry, const Vector& v) {
    seqId = entry.seqId;
    position = entry.timeIndex;
    static_cast<Vector&>(*this) = v;
}

// Needs 8 * w + 24 bytes: for w = 4 the ids lie at 32 and 36, the limits at 40 and 48.
void Data::copyToBuffer(unsigned char* buffer) const {
    long w = dimension();
    for (long i = 0; i < w; ++i) {
        putDouble(buffer + 8 * i, (*this)[i]);
    }
    // seqId and position are stored in 32 bits each.
    putInt(buffer + 8 * w, static_cast<std::int32_t>(seqId));
    putInt(buffer + 8 * w + 4, static_cast<std::int32_t>(position));
    putDouble(buffer + 8 * w + 8, minValue);
    putDouble(buffer + 8 * w + 16, maxValue);
}

// The record does not contain w, so the caller must pass the length it was written with.
void Data::copyFromBuffer(const unsigned char* buffer, long w) {
    setVector(buffer, w);
    seqId = getInt(buffer + 8 * w);
    position = getInt(buffer + 8 * w + 4);
    minValue = getDouble(buffer + 8 * w + 8);
    maxValue = getDouble(buffer + 8 * w + 16);
}

} // namespace zyr::simseq
