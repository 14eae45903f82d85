// ZYRAtomicSelection: one condition of a record selection.
//
// A predicate ("=", "<>", ">", "<", "<=", ">="; no other), a sign that keeps
// (non-zero) or negates (0) it, and operands, each a field name or an
// encoded literal: a blank, "num" or "cat", a blank, then the number or the
// text. The leading blank tells literals from field names. Settings and
// data tables hold their selections as a sequence of sequences of atomic
// selections, read as an OR of ANDs.
//
// In the mining-base file a selection is a line "<sign> <predicate>
// <count>" followed by one line per operand as stored. Predicates and
// operands are single lines: a line break in one is refused with 1017.
#ifndef ZYR_API_CORE_ZYRATOMICSELECTION_H
#define ZYR_API_CORE_ZYRATOMICSELECTION_H

#include "api/core/ZYRBase.h"
#include "api/core/ZYRFieldDataType.h"

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

class ZYRIFStream;
class ZYROFStream;

class ZYRAtomicSelection : public ZYRBase {
public:
    // State -2, sign 1, empty predicate, no operands.
    ZYRAtomicSelection();
    ZYRAtomicSelection(short& rc, int sign, const std::string& predicate,
                       const std::string& operand1, const std::string& operand2);
    ZYRAtomicSelection(short& rc, int sign, const std::string& predicate,
                       const std::vector<std::string>& operands);
    ZYRAtomicSelection(const ZYRAtomicSelection&) = default;
    ZYRAtomicSelection& operator=(const ZYRAtomicSelection&) = default;
    ~ZYRAtomicSelection() override;

    // The state, or 1600 (-2) for a selection that is not valid.
    short get(int& sign, std::string& predicate, std::vector<std::string>& operands) const;
    // Replaces the three fields and makes the selection valid; -1 (1017) and
    // nothing changed for a line break in the predicate or an operand.
    short update(int sign, const std::string& predicate, const std::vector<std::string>& operands);
    short getRc() const { return ivRc; }

    // 0; -1 with 1017 when the predicate or an operand holds a line break,
    // with 1601 for a predicate that is not one of the six, with 1602 for a
    // numeric literal that is not a finite decimal number (inf, nan, 1e400).
    static short checkParameters(const std::string& predicate,
                                 const std::vector<std::string>& operands);
    // The six predicate names.
    static std::set<std::string> getPredicateNames();

    // Literal forms: " num <number>" (shortest text that reads back to the
    // same double; sets LC_NUMERIC to "C") and " cat <text>".
    static std::string encode(double value);
    static std::string encode(const std::string& value);
    // 1 and the outputs for a field name (value, 0, 2) or a literal (its
    // text, 1, 1 for num or 0 for cat); 0 for anything else.
    static int decode(const std::string& operand, std::string& value, int& isLiteral,
                      ZYR_FieldDataType& type);
    static int isFieldName(const std::string& operand);
    // The text between enclosing double quotes, trailing white space
    // removed; any other text unchanged.
    static std::string removeStringDelimiters(const std::string& text);
    // The operand as the kernel's data access reads it: "F" and a field
    // name, or "C", the literal's word, a blank and its text without string
    // delimiters.
    static std::string daccArg(const std::string& operand);

    // 0 when load reads back what save writes; -2 with 1600 for a selection
    // that is not valid, 1601 for a predicate that is not one word, 1017
    // for an operand with a line break.
    short checkStorable() const;
    // The mining-base form; 0, or the refusal of checkStorable with nothing
    // written.
    short save(std::ostream& out) const;
    // Reads the mining-base form into a new selection. 0; -2 with 1600 and a
    // null selection when the stream ends early or the count is not a
    // number; -3 with 1003 when memory runs out.
    static short load(std::istream& in, ZYRAtomicSelection*& selection);
    // Reads the form of older mining bases. Defined with the file streams.
    static short loadV1(ZYRIFStream& in, ZYRAtomicSelection*& selection);
    // Writes the selection into a kernel parameter file. Defined with the
    // file streams.
    short writeLiteral(ZYROFStream& out) const;

private:
    short ivRc;
    int ivSign;
    std::string ivPredicate;
    std::vector<std::string> ivOperands;

    static std::set<std::string> cvPredicateNames;
};

#endif
