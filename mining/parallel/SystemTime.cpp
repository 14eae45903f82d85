// CPU times and resource counters of the timers.
#include "mining/parallel/SystemTime.h"

#include <cstring>
#include <ostream>

namespace {

// Keeps the CPU times and counters of the calling process and combines them field by field. A span
// comes from subtracting an earlier mark from a later one, and spans can be summed; addTime and
// subTime keep the microseconds normalised for both CPU times.
void addTime(timeval& a, const timeval& b) {
    a.tv_sec += b.tv_sec;
    a.tv_usec += b.tv_usec;
    if (a.tv_usec >= 1000000) {
        a.tv_usec -= 1000000;
        a.tv_sec += 1;
    }
}

void subTime(timeval& a, const timeval& b) {
    a.tv_sec -= b.tv_sec;
    a.tv_usec -= b.tv_usec;
    // A single borrow suffices while both inputs are normalised: 3.1 s - 1.4 s gives 2 s -300000,
    // then 1 s 700000.
    if (a.tv_usec < 0) {
        a.tv_usec += 1000000;
        a.tv_sec -= 1;
    }
}

float asSeconds(const timeval& t) {
    return static_cast<float>(t.tv_sec) + static_cast<float>(t.tv_usec) / 1000000.0f;
}

} // namespace

SystemTime::SystemTime() {
    // The cast limits the clearing to the rusage base, so fields that clear() and the operators
    // skip also start at 0.
    std::memset(static_cast<rusage*>(this), 0, sizeof(rusage));
}

void SystemTime::mark() {
    getrusage(RUSAGE_SELF, this);
}

void SystemTime::clear() {
    // Unlike the constructor, this leaves the remaining rusage fields as the last mark set them.
    ru_utime.tv_sec = ru_utime.tv_usec = 0;
    ru_stime.tv_sec = ru_stime.tv_usec = 0;
    ru_minflt = ru_majflt = ru_nswap = ru_nvcsw = ru_nivcsw = 0;
}

SystemTime SystemTime::operator+=(const SystemTime& other) {
    addTime(ru_utime, other.ru_utime);
    addTime(ru_stime, other.ru_stime);
    ru_minflt += other.ru_minflt;
    ru_majflt += other.ru_majflt;
    ru_nswap += other.ru_nswap;
    ru_nvcsw += other.ru_nvcsw;
    ru_nivcsw += other.ru_nivcsw;
    return *this;
}

SystemTime SystemTime::operator-=(const SystemTime& other) {
    subTime(ru_utime, other.ru_utime);
    subTime(ru_stime, other.ru_stime);
    ru_minflt -= other.ru_minflt;
    ru_majflt -= other.ru_majflt;
    ru_nswap -= other.ru_nswap;
    ru_nvcsw -= other.ru_nvcsw;
    ru_nivcsw -= other.ru_nivcsw;
    return *this;
}

std::ostream& operator<<(std::ostream& out, const SystemTime& t) {
    out.setf(std::ios::fixed, std::ios::floatfield);
    out.precision(2);
    out << "CPU: " << asSeconds(t.ru_utime) << " user, " << asSeconds(t.ru_stime) << " sys.   "
        << "System: " << t.ru_minflt << "pr " << t.ru_majflt << "pf " << t.ru_nswap << "swp "
        << t.ru_nvcsw << "vcs " << t.ru_nivcsw << "ics";
    // The caller's own precision and fixed setting are not restored.
    out.precision(0);
    out.unsetf(std::ios::fixed);
    return out;
}
