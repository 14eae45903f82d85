// ZYRRTimeSeriesFilter: the sliding window of the forecasting networks.
#include "mining/neural/ZYRRTimeSeriesFilter.h"

#include <algorithm>

// Keeps a sliding window over a stream of records for forecasting. setTimeSeriesParams must run
// before process, because it sizes the buffers and the history. Each process call moves the window
// one record on, passes the inputs through a history that delays them by ivHorizon records, and
// puts the current outputs, undelayed, at the end. ivReady tells when the window holds real
// records only.
ZYRRTimeSeriesFilter::ZYRRTimeSeriesFilter(const char* name)
    : KQRObject(name, 1123),
      InputBufferDummy(KQR_NOT_SAVED, "InputBufferDummy", KQR_READ_WRITE, 1217),
      OutputBuffer(KQR_NOT_SAVED, "OutputBuffer", KQR_READ_ONLY, 0),
      InputBufferLink(KQR_NOT_SAVED, "InputBufferLink", KQR_READ_WRITE, 0) {
    addAttribute(&InputBufferDummy);
    addAttribute(&OutputBuffer);
}

void ZYRRTimeSeriesFilter::setTimeSeriesParams(long windowSize, long horizon, long inputSize,
                                               long outputSize) {
    ivWindowSize = std::max(windowSize, 0L);
    ivHorizon = std::max(horizon, 0L);
    ivInputSize = std::max(inputSize, 0L);
    ivOutputSize = std::max(outputSize, 0L);
    InputBufferLink.setSize(ivInputSize + ivOutputSize);
    // With window 3, 2 inputs and 1 output this is 1 + 2 * 3 = 7 values.
    ivWindowLength = ivOutputSize + ivInputSize * ivWindowSize;
    OutputBuffer.setSize(ivWindowLength);
    ivHistoryLength = ivInputSize * ivHorizon;
    ivHistory.assign(static_cast<size_t>(ivHistoryLength), 0.0);
    ivRecordsSeen = 0;
    ivReady = 0;
}

long ZYRRTimeSeriesFilter::save(std::ostream& out) {
    KQRObject::save(out);
    return 1;
}

long ZYRRTimeSeriesFilter::restore(std::istream& in) {
    return KQRObject::restore(in) != 0 ? 1 : 0;
}

long ZYRRTimeSeriesFilter::process() {
    const double* link = InputBufferLink.values;
    double* window = OutputBuffer.values;
    if (link == nullptr || window == nullptr || ivWindowSize < 1 ||
        InputBufferLink.size < ivInputSize + ivOutputSize) {
        return 0;
    }
    const long I = ivInputSize, W = ivWindowSize;
    double* lastSlot = window + I * (W - 1);
    // The ranges overlap; a forward copy to a lower address is well defined.
    std::copy(window + I, window + I * W, window);
    if (ivHorizon > 0) {
        // The oldest history entry has to leave before the shift overwrites it.
        std::copy(ivHistory.begin(), ivHistory.begin() + I, lastSlot);
        std::copy(ivHistory.begin() + I, ivHistory.end(), ivHistory.begin());
        std::copy(link, link + I, ivHistory.end() - I);
    } else {
        std::copy(link, link + I, lastSlot);
    }
    std::copy(link + I, link + I + ivOutputSize, window + I * W);
    ++ivRecordsSeen;
    // With window 3 and horizon 1 the fourth record completes it: inputs of records 1 to 3,
    // outputs of record 4.
    if (ivRecordsSeen >= W + ivHorizon) {
        ivReady = 1;
    }
    return 0;
}

long ZYRRTimeSeriesFilter::reset() {
    OutputBuffer.initialize();
    ivRecordsSeen = 0;
    ivReady = 0;
    return 0;
}
