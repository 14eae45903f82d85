// Named timers and the global timer that starts with the program.
#include "mining/parallel/ZYRKTimer.h"

#include <ostream>

// Measures wall-clock and CPU time as start marks plus accumulated totals, so a timer can be
// stopped and run again without losing earlier spans. The global timer is built during static
// initialisation with its marks already taken, and sync copies that state into another timer,
// which then counts from the same moment.
ZYRKTimer ZYRKTimer::_global("Global Timer", 1);

ZYRKTimer::ZYRKTimer(const char* name, char start) {
    if (name != nullptr) {
        name_ = name;
    }
    realTotal_.clear();
    cpuTotal_.clear();
    if (start == 1) {
        realStart_.mark();
        cpuStart_.mark();
        running_ = 1;
    }
}

void ZYRKTimer::sync() {
    realStart_ = _global.realStart_;
    cpuStart_ = _global.cpuStart_;
    realTotal_ = _global.realTotal_;
    cpuTotal_ = _global.cpuTotal_;
    running_ = _global.running_;
}

void ZYRKTimer::run() {
    if (running_) {
        return;
    }
    realStart_.mark();
    cpuStart_.mark();
    running_ = 1;
}

void ZYRKTimer::stop() {
    if (!running_) {
        return;
    }
    // Both values are read while running_ is still set; with the flag cleared first they would
    // return the old totals and the last span would be lost.
    realTotal_ = realValue();
    cpuTotal_ = cpuValue();
    running_ = 0;
}

RealTime ZYRKTimer::realValue() const {
    if (!running_) {
        return realTotal_;
    }
    RealTime now;
    now.mark();
    now -= realStart_;
    now += realTotal_;
    return now;
}

SystemTime ZYRKTimer::cpuValue() const {
    if (!running_) {
        return cpuTotal_;
    }
    SystemTime now;
    now.mark();
    now -= cpuStart_;
    now += cpuTotal_;
    return now;
}

std::ostream& operator<<(std::ostream& out, const ZYRKTimer& t) {
    if (t.name() != nullptr) {
        out << "  Timer Name: " << t.name() << "\n";
    }
    out << t.realValue() << t.cpuValue() << "\n";
    return out;
}
