// RealTime: a wall-clock time point or span (seconds and microseconds, as
// gettimeofday fills them), with carry and borrow arithmetic and the printed
// form of the timing blocks.
#ifndef ZYR_MINING_PARALLEL_REALTIME_H
#define ZYR_MINING_PARALLEL_REALTIME_H

#include <iosfwd>
#include <sys/time.h>

class RealTime : public timeval {
public:
    RealTime() { clear(); }
    RealTime(long seconds, long microseconds) {
        tv_sec = seconds;
        tv_usec = microseconds;
    }

    // Takes the current wall-clock time.
    void mark();
    void clear() {
        tv_sec = 0;
        tv_usec = 0;
    }

    RealTime operator+=(const RealTime& other);
    RealTime operator-=(const RealTime& other);

    // The value as seconds, formed in single precision as printed.
    float seconds() const;
};

// "  Real: <seconds> sec.   " in fixed notation with 2 digits; the stream is
// left at precision 0 without fixed notation.
std::ostream& operator<<(std::ostream& out, const RealTime& t);

#endif
