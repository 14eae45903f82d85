// Itemset entries and the heading of the itemset section of the result file.
#include "mining/assoc/itemsets/XString.h"

#include <iomanip>
#include <ostream>

namespace {
// Writes itemset entries and their heading, and keeps mem_used in step with the entries alive. The
// constant covers only what XString adds to String; constructors add it and the destructor
// subtracts it. The static format helpers also serve the sequence lines, and they leave flags set
// on the stream that later writes of the same entry rely on.
constexpr int64_t kXStringBytes = static_cast<int64_t>(sizeof(XString) - sizeof(String));
}

XString::XString(int32_t n, const ItemNo* items_, Count support_) : String(n, items_, support_) {
    mem_used += kXStringBytes;
}

// level is not a parameter and stays 0 here.
XString::XString(const String& s, double pval_, double lift_, double supLow_, double supHigh_)
    : String(s), pval(pval_), lift(lift_), supLow(supLow_), supHigh(supHigh_) {
    mem_used += kXStringBytes;
}

// Written out because an implicit copy would not charge mem_used, while the destructor subtracts
// for every object. A new field must be added to this list by hand.
XString::XString(const XString& other)
    : String(other), pval(other.pval), lift(other.lift), supLow(other.supLow),
      supHigh(other.supHigh), level(other.level) {
    mem_used += kXStringBytes;
}

XString::~XString() {
    mem_used -= kXStringBytes;
}

void XString::writeSupport(std::ostream& out, Count support_) {
    if (dbsize > 0) {
        out.setf(std::ios::fixed, std::ios::floatfield);
        out.precision(4);
        // 12 of 1000 gives 1.2000. The other branch avoids dividing by zero and leaves the
        // notation of the stream as it was.
        out << std::setw(8) << static_cast<double>(support_) * 100.0 / static_cast<double>(dbsize);
    } else {
        out << std::setw(8) << support_;
    }
}

void XString::writeLevel(std::ostream& out, double confLevel) {
    out.setf(std::ios::fixed, std::ios::floatfield);
    // No decimals: 0.95 prints as 95, and 0.999 would round to 100.
    out.precision(0);
    out << std::setw(2) << confLevel * 100.0 << "% Conf Interval";
}

void XString::resetFormat(std::ostream& out) {
    out.unsetf(std::ios::floatfield);
    out.precision(6);
}

void XString::display(Names* names, unsigned char flag) {
    std::ostream& out = *output_stream;
    out << std::setw(4) << group << "  ";
    writeSupport(out, support);
    out << "  ";
    if (flag == 1) {
        out.precision(4);
        out << "[" << std::setw(7) << supLow * 100.0 << ", " << std::setw(7) << supHigh * 100.0
            << "]"
            << "  ";
    }
    out.precision(2);
    out << std::setw(10) << pval << "  ";
    // Comes after the p-value on purpose of the format: for plain counts the stream is still in
    // general notation there, so 12.345 prints as 12, while the lift always gets two decimals.
    out.setf(std::ios::fixed, std::ios::floatfield);
    out << std::setw(7) << lift << "  ";
    for (int32_t i = 0; i < count; ++i) {
        writeItem(out, items[static_cast<std::size_t>(i)], names);
        out << " ";
    }
    out << "\n";
    resetFormat(out);
    checkOutputStream();
}

// Uses nothing of the entry itself, so any entry gives the same heading.
void XString::display_header(double confLevel) {
    std::ostream& out = *output_stream;
    if (confLevel > 0.0) {
        out << std::string(16, ' ');
        writeLevel(out, confLevel);
        out << "\n";
        resetFormat(out);
        checkOutputStream();
    }
    out << "Group  Support  ";
    if (confLevel > 0.0) {
        out << "   for Support      ";
    }
    out << "   P-value     Lift    "
        << "Itemset"
        << "\n";
    checkOutputStream();
}
