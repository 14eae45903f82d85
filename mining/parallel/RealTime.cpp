// Wall-clock marks and spans of the timers.
#include "mining/parallel/RealTime.h"

#include <ostream>

// Takes wall-clock marks and adds or subtracts them, keeping microseconds within 0 to 999999.
void RealTime::mark() {
    timeval now{};
    gettimeofday(&now, nullptr);
    tv_sec = now.tv_sec;
    tv_usec = now.tv_usec;
}

RealTime RealTime::operator+=(const RealTime& other) {
    tv_sec += other.tv_sec;
    tv_usec += other.tv_usec;
    // One carry is enough for two normalised values: 1.7 s + 2.6 s gives 3 s 1300000, then 4 s
    // 300000.
    if (tv_usec >= 1000000) {
        tv_usec -= 1000000;
        tv_sec += 1;
    }
    return *this;
}

RealTime RealTime::operator-=(const RealTime& other) {
    tv_sec -= other.tv_sec;
    tv_usec -= other.tv_usec;
    // 5.2 s - 3.7 s gives 2 s -500000, then 1 s 500000.
    if (tv_usec < 0) {
        tv_usec += 1000000;
        tv_sec -= 1;
    }
    return *this;
}

float RealTime::seconds() const {
    return static_cast<float>(tv_sec) + static_cast<float>(tv_usec) / 1000000.0f;
}

std::ostream& operator<<(std::ostream& out, const RealTime& t) {
    out.setf(std::ios::fixed, std::ios::floatfield);
    out.precision(2);
    out << "  Real: " << t.seconds() << " sec.   ";
    out.precision(0);
    out.unsetf(std::ios::fixed);
    return out;
}
