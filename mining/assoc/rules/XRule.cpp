// Rule entries and the heading of the rule section of the result file.
#include "mining/assoc/rules/XRule.h"

#include <iomanip>
#include <ostream>

namespace {

// Counts only what XRule adds to Rule. The constructors add this amount to mem_used and the
// destructor takes it away, so all three must use the same constant for the balance to hold.
constexpr int64_t kXRuleBytes = static_cast<int64_t>(sizeof(XRule) - sizeof(Rule));

void fixed(std::ostream& out, int precision) {
    out.setf(std::ios::fixed, std::ios::floatfield);
    out.precision(precision);
}

// The bounds arrive as fractions and are written as percentages, so 0.05 and 0.25 give "[ 5.0000,
// 25.0000]". A stream width applies to one output only, which is why setw is repeated.
void interval(std::ostream& out, double low, double high) {
    fixed(out, 4);
    out << "[" << std::setw(7) << low * 100.0 << ", " << std::setw(7) << high * 100.0 << "]";
}

void itemList(std::ostream& out, const ItemNo* a, int32_t n, const Names* names) {
    for (int32_t i = 0; i < n; ++i) {
        if (i > 0) {
            out << " AND ";
        }
        String::writeItem(out, a[i], names);
    }
}

char kindMark(TypeOfRule kind) {
    switch (kind) {
    case 0:
        return '+';
    case 1:
        return '.';
    case 2:
        return '-';
    default:
        return '?';
    }
}

} // namespace

XRule::XRule(const Rule& r, TypeOfRule kind_, double pval_, double lift_, double ruleSupLow_,
             double ruleSupHigh_, double confLow_, double confHigh_)
    : Rule(r), ruleSupLow(ruleSupLow_), ruleSupHigh(ruleSupHigh_), confLow(confLow_),
      confHigh(confHigh_), kind(kind_) {
    // pval and lift are inherited members, which an initializer list cannot name, so they are
    // assigned here.
    pval = pval_;
    lift = lift_;
    mem_used += kXRuleBytes;
}

// A compiler-generated copy would not touch mem_used, while the destructor of the copy would still
// subtract its share.
XRule::XRule(const XRule& other)
    : Rule(other), ruleSupLow(other.ruleSupLow), ruleSupHigh(other.ruleSupHigh),
      confLow(other.confLow), confHigh(other.confHigh), kind(other.kind) {
    mem_used += kXRuleBytes;
}

XRule::~XRule() {
    mem_used -= kXRuleBytes;
}

void XRule::display(Names* names, unsigned char flag) {
    std::ostream& out = *output_stream;
    out << std::setw(4) << group << "  ";
    if (dbsize > 0) {
        fixed(out, 4);
        // With a known dbsize the support becomes a percentage: 50 of 200 gives 25.0000. Otherwise
        // the plain count is written.
        out << std::setw(8) << static_cast<double>(support) * 100.0 / static_cast<double>(dbsize)
            << "  ";
    } else {
        out << std::setw(8) << support << " ";
    }
    fixed(out, 2);
    out << std::setw(6) << conf * 100.0 << "  ";
    if (flag == 1) {
        interval(out, ruleSupLow, ruleSupHigh);
        out << "  ";
        interval(out, confLow, confHigh);
        out << "  ";
    }
    fixed(out, 2);
    out << std::setw(10) << pval << "  " << std::setw(7) << lift << "    " << kindMark(kind)
        << "   ";
    // items holds the head first and the body after it, the reverse of the printed order. Items 7,
    // 3, 5 with headCount 1 read "3 AND 5 ==> 7".
    itemList(out, items.get() + headCount, bodyCount(), names);
    out << "   ==>   ";
    itemList(out, items.get(), headCount, names);
    out << "\n";
    resetFormat(out);
    checkOutputStream();
}

void XRule::display_header(double confLevel) {
    std::ostream& out = *output_stream;
    if (confLevel > 0.0) {
        out << std::string(23, ' ');
        writeLevel(out, confLevel);
        out << "   ";
        writeLevel(out, confLevel);
        out << "\n";
        resetFormat(out);
        checkOutputStream();
    }
    out << "Group  Support   Conf   ";
    if (confLevel > 0.0) {
        out << "   for Support        for Confidence    ";
    }
    out << "   P-value    Lift   Kind  "
        << "Body ==> Head"
        << "\n";
    checkOutputStream();
}

// Comparing instead of subtracting matters for the p-values: a difference such as 0.3 would become
// 0 as a long. Rules equal in kind and p-value count as equal, whatever their lift.
long rule_cmp(XRule* a, XRule* b) {
    if (a->kind != b->kind) {
        return a->kind < b->kind ? -1 : 1;
    }
    double pa = a->get_pval();
    double pb = b->get_pval();
    if (pa != pb) {
        return pa < pb ? -1 : 1;
    }
    return 0;
}
