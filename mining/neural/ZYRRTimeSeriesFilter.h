// ZYRRTimeSeriesFilter: turns the import's per-record units into a sliding
// window for forecasting: the inputs of the W records that end H records
// before the current one, followed by the current record's outputs, so a
// network trained on the window forecasts H records ahead.
#ifndef ZYR_MINING_NEURAL_ZYRRTIMESERIESFILTER_H
#define ZYR_MINING_NEURAL_ZYRRTIMESERIESFILTER_H

#include "mining/neural/KQRObject.h"

#include <vector>

class ZYRRTimeSeriesFilter : public KQRObject {
public:
    explicit ZYRRTimeSeriesFilter(const char* name);

    void setTimeSeriesParams(long windowSize, long horizon, long inputSize, long outputSize);
    long save(std::ostream& out) override;
    long restore(std::istream& in) override;
    long beginEpoch() override { return reset(); }
    // Shifts the window by the record in the link buffer. 0.
    long process() override;
    long endEpoch() override { return 0; }
    // Clears the window and the count, not the history. 0.
    long reset() override;

    long isReady() const { return ivReady; }

    KQRFloatBuffer InputBufferDummy;
    KQRFloatBuffer OutputBuffer;
    // The current record's units, linked to the import's output.
    KQRFloatBuffer InputBufferLink;

private:
    std::vector<double> ivHistory;
    long ivWindowSize = 0;
    long ivHorizon = 0;
    long ivInputSize = 0;
    long ivOutputSize = 0;
    long ivHistoryLength = 0;
    long ivWindowLength = 0;
    long ivRecordsSeen = 0;
    long ivReady = 0;
};

#endif
