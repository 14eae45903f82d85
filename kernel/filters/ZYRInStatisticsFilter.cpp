// ZYRInStatisticsFilter: records pass through; the statistics follow them.
#include "kernel/filters/ZYRInStatisticsFilter.h"

// Joins the record forwarding of the base filter to the statistics methods. open settles the
// fields and starts the statistics before the lower input is opened, and rewind and close share
// the same end-of-pass step before they act on the lower input.
ZYRInStatisticsFilter::ZYRInStatisticsFilter(ZYRDataInput* lower) : ZYRInputFilter(lower) {}

ZYRInStatisticsFilter::~ZYRInStatisticsFilter() = default;

void ZYRInStatisticsFilter::setWithStatistics(const ZYRArray<char*>* names) {
    ivWithStatistics = 1;
    if (names == nullptr) {
        defineStatsFields(getContinuousFields(), getDiscreteFields());
        return;
    }
    defineStatsFields(getContinuousFields(*names), getDiscreteFields(*names));
}

short ZYRInStatisticsFilter::open() {
    if (!ivFieldsDefined) {
        defineStatsFields(getContinuousFields(), getDiscreteFields());
    }
    initStatistics();
    return ZYRInputFilter::open();
}

int ZYRInStatisticsFilter::getNextRecord() {
    if (!ZYRInputFilter::getNextRecord()) {
        // After the last record the fields hold nothing new, and an update here could count a
        // record twice.
        return 0;
    }
    updateStatistics();
    return 1;
}

int ZYRInStatisticsFilter::skipRecord(long n) {
    return ZYRInputFilter::skipRecord(n);
}

short ZYRInStatisticsFilter::rewind() {
    gatherStats();
    return ZYRInputFilter::rewind();
}

void ZYRInStatisticsFilter::close() {
    gatherStats();
    ZYRInputFilter::close();
}
