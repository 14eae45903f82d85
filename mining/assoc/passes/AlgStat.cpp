// Pass statistics rows: closing rows, per-length totals and fractions.
#include "mining/assoc/passes/AlgStat.h"

#include "mining/assoc/AssocUtil.h"
#include "mining/parallel/ParAlg.h"

#include <ctime>

namespace {

// Keeps one row of figures per mining pass, row npasses being the open one. inc_npasses closes
// that row with times counted from the construction of the object, then opens the next and grows
// the arrays first if they are full, so that row npasses can be indexed. Per-length totals arrive
// through set_prev, and display passes the closed rows not yet marked as displayed to display_dyn,
// which a derived class overrides to write lines.
double processorSeconds() {
    return static_cast<double>(std::clock()) / 1000000.0;
}

RealTime now() {
    RealTime t;
    t.mark();
    return t;
}

template <class T> void grow(std::vector<T>& v, long n) {
    v.resize(static_cast<std::size_t>(n), T());
}

} // namespace

double (*AlgStat::cpuClock)() = processorSeconds;
RealTime (*AlgStat::wallClock)() = now;

AlgStat::AlgStat() {
    start_real = wallClock();
    end_real = start_real;
    start_cpu = cpuClock();
    AlgStat::expand_arr(arr_size);
    passno[0] = 1;
    len[0] = 1;
}

void AlgStat::display_dyn(long) {}

void AlgStat::expand_arr(long newSize) {
    grow(cpu, newSize);
    grow(real, newSize);
    grow(memory, newSize);
    grow(passno, newSize);
    grow(displayed, newSize);
    grow(len, newSize);
    grow(nfreq, newSize);
    grow(ncand, newSize);
    grow(npruned, newSize);
    grow(nneg, newSize);
    grow(freq_sup, newSize);
    grow(cand_sup, newSize);
    grow(neg_sup, newSize);
}

void AlgStat::display() {
    for (long i = 0; i < npasses; ++i) {
        if (!displayed[static_cast<std::size_t>(i)]) {
            display_dyn(i);
            displayed[static_cast<std::size_t>(i)] = 1;
        }
    }
}

void AlgStat::inc_npasses(unsigned char show) {
    auto n = static_cast<std::size_t>(npasses);
    cpu[n] = cpuClock() - start_cpu;
    // The processor clock may wrap (32 bits of microseconds).
    while (n > 0 && cpu[n] < cpu[n - 1]) {
        // Repeats because the row before may already contain several wraps: after a row at 8600 s,
        // a raw reading of 20 s becomes 4314.97 and then 8609.93.
        cpu[n] += 4294.967295;
    }
    end_real = wallClock();
    // Both ends are cut to milliseconds before subtracting, and a negative fraction is made up by
    // the seconds: 10.9 s to 12.1 s gives 2 + (100 - 900) / 1000 = 1.2.
    real[n] = static_cast<double>(end_real.tv_sec - start_real.tv_sec) +
              static_cast<double>(end_real.tv_usec / 1000 - start_real.tv_usec / 1000) / 1000.0;
    if (show != 0) {
        display_dyn(npasses);
        displayed[n] = 1;
    }
    npasses += 1;
    // Has to precede the writes to row n + 1: once row 99 of the first 100 closes, row 100 does
    // not exist yet.
    if (npasses == arr_size) {
        expand_arr(2 * arr_size);
        arr_size *= 2;
    }
    passno[n + 1] = passno[n] + 1;
    len[n + 1] = len[n] + 1;
}

void AlgStat::set_prev(long from, long to, const long* nfreqBy, const long* freqSupBy,
                       const long* ncandBy, const long* candSupBy, const long* nnegBy,
                       const long* negSupBy) {
    for (long k = to; k >= from; --k) {
        // With npasses = 5, from = 2 and to = 4, lengths 4, 3 and 2 go to rows 5, 4 and 3. Lengths
        // that would land before row 0 are dropped.
        long row = npasses - (to - k);
        if (row < 0) {
            continue;
        }
        auto r = static_cast<std::size_t>(row);
        auto i = static_cast<std::size_t>(k - 1);
        nfreq[r] = nfreqBy[i];
        freq_sup[r] = freqSupBy[i];
        ncand[r] = ncandBy[i];
        cand_sup[r] = candSupBy[i];
        if (nnegBy != nullptr) {
            nneg[r] = nnegBy[i];
        }
        if (negSupBy != nullptr) {
            neg_sup[r] = negSupBy[i];
        }
    }
}

double AlgStat::cand_frac_large(long length) const {
    long freq = 0;
    long cand = 0;
    for (long i = 0; i <= npasses; ++i) {
        if (len[static_cast<std::size_t>(i)] == length) {
            freq += nfreq[static_cast<std::size_t>(i)];
            cand += ncand[static_cast<std::size_t>(i)];
        }
    }
    return cand == 0 ? 0.0 : static_cast<double>(freq) / static_cast<double>(cand);
}

void AlgStat::writeLine(const std::string& line) {
    if (ParAlg::_myrank == 0) {
        assocTrace(line);
    }
}
