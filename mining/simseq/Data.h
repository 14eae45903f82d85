// Data: one window of one time series as the index holds it: the window's
// values scaled into [-1, 1], its series, its start position and the raw
// minimum and maximum the scaling used. Sequence: one time series.
#ifndef ZYR_MINING_SIMSEQ_DATA_H
#define ZYR_MINING_SIMSEQ_DATA_H

#include "mining/simseq/Vector.h"

#include <cstdint>
#include <vector>

namespace zyr::simseq {

// The identity of one window: its series and its start position.
struct SEQIDEntry {
    std::int32_t seqId = 0;
    std::int32_t timeIndex = 0;
};

class Data : public Vector {
public:
    Data() = default;
    Data(long seqIdValue, long w) : Vector(w), seqId(seqIdValue) {}

    // Takes the window of w raw values starting at values, with their
    // minimum and maximum, and scales it: 2 (x - min) / (max - min) - 1, all
    // components 0 for a constant window. seqId stays.
    // Scales the w values into [-1, 1] by their minimum and maximum; false
    // when a scaled value is not a finite number (values too far apart for
    // a double to hold their difference).
    bool setData(long pos, const double* values, long w, double min, double max);
    // A synthetic vector, taken as it is.
    void setDataWOnormalize(const SEQIDEntry& entry, const Vector& v);

    // Stored form: w big-endian doubles, big-endian int32 seqId and
    // position, big-endian doubles min and max (8 w + 24 bytes).
    void copyToBuffer(unsigned char* buffer) const;
    void copyFromBuffer(const unsigned char* buffer, long w);
    static long storedSize(long w) { return 8 * w + 24; }

    long seqId = 0;
    long position = 0;
    double minValue = 0.0;
    double maxValue = 0.0;
};

// One time series: its sequence index, values and times in input order.
struct Sequence {
    long seqId = 0;
    std::vector<double> values;
    std::vector<std::int64_t> times;
    long length() const { return static_cast<long>(values.size()); }
};

} // namespace zyr::simseq

#endif
