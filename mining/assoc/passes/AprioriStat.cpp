// The pass-statistics table of the trace file and the progress reports of
// the status file.
#include "mining/assoc/passes/AprioriStat.h"

#include "kernel/base/ZYRMsg.h"
#include "mining/parallel/ParAlg.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

// Turns the per-pass counters kept in the inherited arrays into a fixed-width text table, and the
// state of a running scan into stepped progress values. display_dyn writes both header lines ahead
// of row 0 and then one rowLine per row, so rows are meant to arrive in order from 0. The statics
// are shared by all instances: scanProgress reads the window and step, remembers the last value in
// lastProgress and passes it to updateProgressIndicator. Both outputs come from rank 0 alone.
long AprioriStat::pKernelPhase = 0;
long AprioriStat::pIterationIndex = 0;
long AprioriStat::pinfoMessageId = 0;
const char* AprioriStat::pMessageParm1 = nullptr;
float AprioriStat::qualityValue = 0.0f;
// Nothing in this class lowers the value, so a later scan with smaller progress stays silent until
// the caller resets it.
float AprioriStat::lastProgress = 0.0f;
float AprioriStat::progressFactor = 1.0f;
float AprioriStat::progressOffset = 0.0f;
// Used as a divisor in scanProgress, so it must not be zero.
float AprioriStat::thresholdInc = 0.1f;

namespace {

constexpr double kMebibyte = 9.5367431640625e-07;

void appendf(std::string& s, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Formats twice: the first call only measures, the second writes into the grown string. The first
// call uses up its argument list, hence the copy.
void appendf(std::string& s, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A formatting error (negative) or empty output (zero) leaves the string as it was.
    if (n > 0) {
        std::size_t at = s.size();
        s.resize(at + static_cast<std::size_t>(n));
        // The size includes the terminating null, which lands on the string's own terminator;
        // without the + 1 the last character would be cut off.
        std::vsnprintf(s.data() + at, static_cast<std::size_t>(n) + 1, format, args);
    }
    va_end(args);
}

std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

} // namespace

AprioriStat::AprioriStat(unsigned char showTrans) : show_trans(showTrans) {
    trans_len.assign(static_cast<std::size_t>(arr_size), 0.0);
    hits.assign(static_cast<std::size_t>(arr_size), 0);
}

// Keeps the two extra arrays as long as the inherited ones, since rowLine indexes them all with
// the same row.
void AprioriStat::expand_arr(long newSize) {
    AlgStat::expand_arr(newSize);
    trans_len.resize(static_cast<std::size_t>(newSize), 0.0);
    hits.resize(static_cast<std::size_t>(newSize), 0);
}

// The neg and show_trans branches must match those of headerLine2 and rowLine, and the flags must
// not change once row 0 is out.
std::string AprioriStat::headerLine1() const {
    std::string s = "Pass  CPU    Real   Memory        #Freq ";
    if (neg) {
        s += "#Negative";
    }
    s += "  #Cand    #Cand     Freq     ";
    if (neg) {
        s += "Negative  ";
    }
    s += " Cand  ";
    s += "    Hit  ";
    if (show_trans) {
        s += "  Trans ";
    }
    return s;
}

std::string AprioriStat::headerLine2() const {
    std::string s = "Num.  Time   Time    Used   Len  Itemset  ";
    if (neg) {
        s += "Itemset  ";
    }
    s += "Itemset   Pruned   Support  ";
    if (neg) {
        s += " Support  ";
    }
    s += " Support";
    s += "   Ratio ";
    if (show_trans) {
        s += "   Len ";
    }
    return s;
}

std::string AprioriStat::rowLine(long row) const {
    auto k = static_cast<std::size_t>(row);
    std::string s;
    // Row 0 has no predecessor to subtract or compare with, so it prints its times as they are.
    if (row == 0) {
        appendf(s, "%2ld  %6.2f %6.2f", passno[0], cpu[0], real[0]);
        if (memory[0] != 0) {
            appendf(s, "%8.2f ", static_cast<double>(memory[0]) * kMebibyte);
        } else {
            s += blanks(8);
        }
        appendf(s, "%4ld  %7ld", len[0], nfreq[0]);
        if (neg) {
            s += blanks(10);
        }
        s += blanks(19);
        appendf(s, "%8ld  ", freq_sup[0]);
        if (neg) {
            s += blanks(10);
        }
        appendf(s, "%8ld", cand_sup[0]);
        if (show_trans && trans_len[0] != 0.0) {
            s += blanks(11);
            appendf(s, "%7.2f", trans_len[0]);
        } else {
            s += blanks(15);
        }
        return s;
    }
    if (passno[k] == passno[k - 1]) {
        s += " .  ";
    } else {
        appendf(s, "%2ld  ", passno[k]);
    }
    // The clocks are cumulative: real times of 1.25 and 2.00 give 0.75 for the second row.
    appendf(s, "%6.2f %6.2f", cpu[k] - cpu[k - 1], real[k] - real[k - 1]);
    if (memory[k] != 0) {
        appendf(s, "%8.2f ", static_cast<double>(memory[k]) * kMebibyte);
    } else {
        s += blanks(9);
    }
    // Tested before the repeat check, so consecutive rows of length 0 each show the star.
    if (len[k] == 0) {
        s += "  *";
    } else if (len[k] == len[k - 1]) {
        s += "   .";
    } else {
        appendf(s, "%4ld", len[k]);
    }
    appendf(s, "  %7ld  ", nfreq[k]);
    if (neg) {
        appendf(s, "%7ld ", nneg[k]);
    }
    appendf(s, "%7ld  ", ncand[k]);
    if (ncand[k] == 0 && npruned[k] == 0) {
        s += blanks(8);
    } else {
        appendf(s, "%7ld ", npruned[k]);
    }
    if (cand_sup[k] == 0) {
        s += blanks(20);
    } else {
        appendf(s, "%8ld  ", freq_sup[k]);
        if (neg) {
            appendf(s, "%8ld  ", neg_sup[k]);
        }
        appendf(s, "%8ld  ", cand_sup[k]);
    }
    if (hits[k] != 0 && cand_sup[k] != 0) {
        appendf(s, "%8.2f ", static_cast<double>(hits[k]) / static_cast<double>(cand_sup[k]));
    } else {
        s += blanks(9);
    }
    if (show_trans && trans_len[k] != 0.0) {
        appendf(s, "%7.2f", trans_len[k]);
    } else {
        s += blanks(7);
    }
    return s;
}

void AprioriStat::display_dyn(long row) {
    if (silent || ParAlg::_myrank != 0) {
        return;
    }
    if (row == 0) {
        writeLine(headerLine1());
        writeLine(headerLine2());
    }
    writeLine(rowLine(row));
}

void AprioriStat::updateProgressIndicator(float progress) {
    if (ParAlg::_myrank != 0) {
        return;
    }
    ZYRMsg::writeStatus(pKernelPhase, pIterationIndex, static_cast<double>(progress), 0,
                        static_cast<double>(qualityValue), pinfoMessageId, pMessageParm1);
}

void AprioriStat::scanProgress(long done, long total) {
    if (total <= 0) {
        return;
    }
    // With offset 0.5, factor 0.5 and step 0.1, 50 of 100 gives a share of 0.25, floored to 2
    // steps, so 0.7 is reported. Steps count from the offset, not from zero.
    float share = progressFactor * static_cast<float>(done) / static_cast<float>(total);
    float value = progressOffset + thresholdInc * std::floor(share / thresholdInc);
    if (value > lastProgress) {
        lastProgress = value;
        updateProgressIndicator(value);
    }
}
