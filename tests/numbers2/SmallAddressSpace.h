// A test's guard against a reader that asks for memory a damaged count
// names: while it lives, the soft limit of the address space is what the
// process maps now and 256 MiB more, so such a request fails at once.
#ifndef ZYR_TESTS_NUMBERS2_SMALLADDRESSSPACE_H
#define ZYR_TESTS_NUMBERS2_SMALLADDRESSSPACE_H

#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

class SmallAddressSpace {
public:
    SmallAddressSpace() {
        ::getrlimit(RLIMIT_AS, &saved_);
        std::ifstream statm("/proc/self/statm");
        unsigned long pages = 0;
        statm >> pages;
        struct rlimit small = saved_;
        small.rlim_cur =
            pages * static_cast<unsigned long>(::sysconf(_SC_PAGESIZE)) + (256UL << 20);
        active_ = ::setrlimit(RLIMIT_AS, &small) == 0;
    }
    ~SmallAddressSpace() {
        if (active_)
            ::setrlimit(RLIMIT_AS, &saved_);
    }
    SmallAddressSpace(const SmallAddressSpace&) = delete;
    SmallAddressSpace& operator=(const SmallAddressSpace&) = delete;
    bool active() const { return active_; }

private:
    struct rlimit saved_ {};
    bool active_ = false;
};

#endif
