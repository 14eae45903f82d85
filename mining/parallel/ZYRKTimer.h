// ZYRKTimer: a named timer over wall-clock time and CPU time, running or
// stopped. The class-level timer "Global Timer" starts when the program is
// loaded; a timer synchronised with it measures from program start. The
// runtime's Timer is the same design.
#ifndef ZYR_MINING_PARALLEL_ZYRKTIMER_H
#define ZYR_MINING_PARALLEL_ZYRKTIMER_H

#include "mining/parallel/RealTime.h"
#include "mining/parallel/SystemTime.h"

#include <iosfwd>
#include <optional>
#include <string>

class ZYRKTimer {
public:
    // Copies the name (null stays null) and clears both totals; with start 1
    // the start marks are taken and the timer runs.
    ZYRKTimer(const char* name, char start);

    // Takes over the global timer's marks, totals and running flag (not its
    // name).
    void sync();
    // Starts a stopped timer; a running one is left alone.
    void run();
    // Stops a running timer, adding the spans since the start marks to the
    // totals; a stopped one is left alone.
    void stop();

    bool running() const { return running_ != 0; }
    const char* name() const { return name_ ? name_->c_str() : nullptr; }
    // Values as printed: the totals, plus the time since the start marks while
    // the timer runs.
    RealTime realValue() const;
    SystemTime cpuValue() const;

    static ZYRKTimer _global;

private:
    std::optional<std::string> name_;
    char running_ = 0;
    RealTime realStart_;
    RealTime realTotal_;
    SystemTime cpuStart_;
    SystemTime cpuTotal_;
};

// The name line "  Timer Name: <name>" (when named), then the wall-clock and
// the CPU form on one line. The timer is not changed.
std::ostream& operator<<(std::ostream& out, const ZYRKTimer& t);

#endif
