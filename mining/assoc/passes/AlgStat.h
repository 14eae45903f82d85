// AlgStat: the statistics of the mining passes, one row per pass: CPU and
// wall-clock time, memory in use and the counts of candidates and large
// itemsets. Finished rows are written as lines of a fixed-width table to
// the trace file (AprioriStat gives the layout).
#ifndef ZYR_MINING_ASSOC_ALGSTAT_H
#define ZYR_MINING_ASSOC_ALGSTAT_H

#include "mining/parallel/RealTime.h"

#include <string>
#include <vector>

class AlgStat {
public:
    AlgStat();
    virtual ~AlgStat() = default;

    // Writes the table lines of a row; nothing while silent or off task 0.
    virtual void display_dyn(long row);
    // Replaces every per-row array by one of newSize entries, keeping the
    // first ones and filling with zeros. arr_size is left to inc_npasses.
    virtual void expand_arr(long newSize);
    // Writes every row below npasses not yet written.
    virtual void display();

    // Closes the current row (writing it when display is not 0) and opens
    // the next.
    void inc_npasses(unsigned char display);
    // Copies per-length totals (arrays indexed by length - 1) into the last
    // rows: row npasses - (to - k) gets length k's totals. The negative
    // arrays may be null.
    void set_prev(long from, long to, const long* nfreqBy, const long* freqSupBy,
                  const long* ncandBy, const long* candSupBy, const long* nnegBy,
                  const long* negSupBy);
    // Sum of nfreq over sum of ncand of the rows 0..npasses of length len.
    double cand_frac_large(long len) const;

    // Clocks of the table: processor seconds and wall-clock time. Tests set
    // them to fixed values.
    static double (*cpuClock)();
    static RealTime (*wallClock)();

    unsigned char silent = 0;
    std::vector<double> cpu;
    std::vector<double> real;
    RealTime start_real;
    RealTime end_real;
    double start_cpu = 0.0;
    std::vector<long> memory;
    long npasses = 0;
    long arr_size = 100;
    std::vector<long> passno;
    std::vector<unsigned char> displayed;
    std::vector<long> len;
    std::vector<long> nfreq;
    std::vector<long> ncand;
    std::vector<long> npruned;
    std::vector<long> nneg;
    std::vector<long> freq_sup;
    std::vector<long> cand_sup;
    std::vector<long> neg_sup;
    unsigned char neg = 0;

protected:
    // Traces one table line on task 0.
    static void writeLine(const std::string& line);
};

#endif
