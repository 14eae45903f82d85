// Statistics-carrying sequential patterns and their lines in the result
// file.
#include "mining/assoc/itemsets/XSequence.h"

#include "mining/assoc/itemsets/XString.h"

#include <iomanip>
#include <ostream>

namespace {

// Builds sequential patterns with statistics and writes their heading and entry lines to the
// global output_stream. The constructors here add a fixed charge to mem_used that the destructor
// takes back. Number formatting is shared with XString, whose helpers change the state of the
// stream, so the order of the writes matters and each entry ends by resetting the format.
constexpr int64_t kXSequenceBytes = 40;

} // namespace

// s must not be null; the statistics keep their zero defaults until someone sets them.
XSequence::XSequence(const Sequence* s) : Sequence(*s) {
    mem_used += kXSequenceBytes;
}

XSequence::XSequence(int32_t n, const ItemNo* items_, const unsigned char* flags, Count support_)
    : Sequence(n, items_, flags, support_) {
    mem_used += kXSequenceBytes;
}

XSequence::XSequence(const Sequence& s, double pval_, double lift_, double supLow_, double supHigh_)
    : Sequence(s), pval(pval_), lift(lift_), supLow(supLow_), supHigh(supHigh_) {
    mem_used += kXSequenceBytes;
}

XSequence::~XSequence() {
    mem_used -= kXSequenceBytes;
}

void XSequence::display(Names* names, unsigned char flag) {
    std::ostream& out = *output_stream;
    out << std::setw(4) << group << "  ";
    XString::writeSupport(out, support);
    out << "  ";
    if (flag == 1) {
        out.precision(4);
        out << "[" << std::setw(7) << supLow * 100.0 << ", " << std::setw(7) << supHigh * 100.0
            << "]"
            << "  ";
    }
    out.precision(2);
    // Written before fixed notation is forced: with a dbsize writeSupport has already set it and 2
    // means decimals, without one it means significant digits.
    out << std::setw(10) << pval << "  ";
    out.setf(std::ios::fixed, std::ios::floatfield);
    out << std::setw(7) << lift << "  ";
    out << "<< ";
    for (int32_t i = 0; i < count; ++i) {
        // A flag of 1 starts a new element; the first item is exempt because its bracket is
        // already open. Items 1, 2, 3 with flags 1, 0, 1 give "<< [1] [2] >>   << [3] >>".
        if (i > 0 && itemsetStart[static_cast<std::size_t>(i)] == 1) {
            out << ">>   << ";
        }
        writeItem(out, items[static_cast<std::size_t>(i)], names);
        out << " ";
    }
    out << ">>"
        << "\n";
    XString::resetFormat(out);
    checkOutputStream();
}

void XSequence::display_header(double confLevel) {
    std::ostream& out = *output_stream;
    if (confLevel > 0.0) {
        // 16 blanks are the width of "Group  Support  ", which puts the level above the interval
        // columns.
        out << std::string(16, ' ');
        XString::writeLevel(out, confLevel);
        out << "\n";
        XString::resetFormat(out);
        checkOutputStream();
    }
    out << "Group  Support  ";
    if (confLevel > 0.0) {
        out << "   for Support      ";
    }
    if (pval != 0.0) {
        out << "   P-value   Lift     ";
    }
    out << "Sequence"
        << "\n";
    checkOutputStream();
}

// Ascending by level; comparing instead of subtracting cannot overflow.
int qsort_lvlcmp(const XSequence* a, const XSequence* b) {
    return a->level < b->level ? -1 : (a->level > b->level ? 1 : 0);
}
