// SystemTime: the process's CPU times and resource counters as getrusage
// fills them, with carry and borrow arithmetic over both CPU times and five
// counters (page reclaims, page faults, swaps, voluntary and involuntary
// context switches) and the printed form of the timing blocks. The other
// counters of the record are carried along untouched.
#ifndef ZYR_MINING_PARALLEL_SYSTEMTIME_H
#define ZYR_MINING_PARALLEL_SYSTEMTIME_H

#include <iosfwd>
#include <sys/resource.h>

class SystemTime : public rusage {
public:
    SystemTime();

    // Fills the record for the calling process.
    void mark();
    // Sets both CPU times and the five counters to 0.
    void clear();

    SystemTime operator+=(const SystemTime& other);
    SystemTime operator-=(const SystemTime& other);
};

// "CPU: <user> user, <sys> sys.   System: <n>pr <n>pf <n>swp <n>vcs <n>ics";
// the stream is left at precision 0 without fixed notation.
std::ostream& operator<<(std::ostream& out, const SystemTime& t);

#endif
