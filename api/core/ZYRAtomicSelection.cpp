// ZYRAtomicSelection: record-selection conditions, their operand encoding
// and their mining-base form.
#include "api/core/ZYRAtomicSelection.h"

#include "api/core/ZYRAssignException.h"
#include "kernel/base/ZYRStringUtil.h"

#include <charconv>
#include <clocale>
#include <exception>
#include <istream>
#include <new>
#include <ostream>
#include <system_error>

// Holds one condition of a record selection and converts it between its stored operands, the
// argument form of the kernel's data access and the lines of the mining-base file. The
// constructors with parameters and update pass their input through checkParameters before they
// store it, so a refusal leaves the fields alone. save asks checkStorable first, and load reads
// back the lines that save writes. The literal prefix written by encode is what decode,
// checkParameters and daccArg rely on to tell literals from field names.
std::set<std::string> ZYRAtomicSelection::cvPredicateNames;

namespace {
constexpr long cvLineBreakRefused = 1017;
// Serves two cases: use of a selection whose state is negative, and a saved form that load finds
// incomplete.
constexpr long cvSelectionNotValid = 1600;
constexpr long cvUnknownPredicate = 1601;
constexpr long cvNumberNotFinite = 1602;

bool hasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

// Whether a decimal's digits before its exponent are all zeros.
bool zeroDecimal(const std::string& text) {
    // The exponent is cut off first because its digits do not make a number non-zero: "0e5" counts
    // as zero, "1e-400" does not.
    const std::string digits = text.substr(0, text.find_first_of("eE"));
    return digits.find_first_of("123456789") == std::string::npos;
}

// Literal prefixes; a literal is the prefix followed by a blank and its text.
bool literalText(const std::string& operand, const char* word, std::string& text) {
    const std::string prefix = std::string(" ") + word;
    if (operand.compare(0, prefix.size(), prefix) != 0)
        return false;
    // A bare prefix such as " num" is a literal with empty text. A longer word such as " number"
    // fails the blank test below.
    if (operand.size() == prefix.size()) {
        text.clear();
        return true;
    }
    if (operand[prefix.size()] != ' ')
        return false;
    text = operand.substr(prefix.size() + 1);
    return true;
}
} // namespace

ZYRAtomicSelection::ZYRAtomicSelection() : ivRc(-2), ivSign(1) {}

// Both operands are stored even when one is empty, so the selection has two operands in either
// case.
ZYRAtomicSelection::ZYRAtomicSelection(short& rc, int sign, const std::string& predicate,
                                       const std::string& operand1, const std::string& operand2)
    : ZYRAtomicSelection(rc, sign, predicate, std::vector<std::string>{operand1, operand2}) {}

ZYRAtomicSelection::ZYRAtomicSelection(short& rc, int sign, const std::string& predicate,
                                       const std::vector<std::string>& operands)
    : ivRc(-2), ivSign(1) {
    // On refusal the caller gets the code of the check, such as -1, while the object keeps state
    // -2 and its empty fields.
    rc = checkParameters(predicate, operands);
    if (rc != 0)
        return;
    ivSign = sign;
    ivPredicate = predicate;
    ivOperands = operands;
    ivRc = rc;
}

ZYRAtomicSelection::~ZYRAtomicSelection() = default;

short ZYRAtomicSelection::get(int& sign, std::string& predicate,
                              std::vector<std::string>& operands) const {
    // The outputs are left untouched when the selection is not valid.
    if (ivRc < 0)
        return assignException(pcvException, -2, cvSelectionNotValid);
    sign = ivSign;
    predicate = ivPredicate;
    operands = ivOperands;
    return ivRc;
}

short ZYRAtomicSelection::update(int sign, const std::string& predicate,
                                 const std::vector<std::string>& operands) {
    // A refused update keeps the old fields and the old state, so a selection that was valid stays
    // usable.
    short rc = checkParameters(predicate, operands);
    if (rc != 0)
        return rc;
    ivSign = sign;
    ivPredicate = predicate;
    ivOperands = operands;
    ivRc = 0;
    return 0;
}

// Only the six comparisons: each is one word that the mining-base file
// reads back, and the only text that enters the table's SQL condition as it
// stands. A numeric literal must be a finite decimal number, which both the
// kernel's filter and SQL compare as the same value (a decimal too small
// for a double would be 0 to the filter and out of range to SQL).
short ZYRAtomicSelection::checkParameters(const std::string& predicate,
                                          const std::vector<std::string>& operands) {
    // Line breaks are looked for first, so the predicate "=" followed by a line break is reported
    // as 1017 and not as the unknown predicate 1601.
    bool broken = hasLineBreak(predicate);
    for (const std::string& operand : operands)
        broken = broken || hasLineBreak(operand);
    if (broken)
        return assignException(pcvException, -1, cvLineBreakRefused);
    if (getPredicateNames().count(predicate) == 0)
        return assignException(pcvException, -1, cvUnknownPredicate, predicate);
    for (const std::string& operand : operands) {
        std::string text;
        double value = 0;
        // Only "num" literals are tested here. The second half catches underflow: a text that
        // parses to 0 passes if its digits are zeros, as in "0.00", but is refused if they are
        // not, as in "1e-400".
        if (literalText(operand, "num", text) &&
            (zyrParseReal(text, value) == 0 || (value == 0 && !zeroDecimal(text))))
            return assignException(pcvException, -1, cvNumberNotFinite, text);
    }
    return 0;
}

// Looser than checkParameters about the predicate: load takes over whatever word it reads, so the
// test here is whether that word can be read back, not whether it is one of the six.
short ZYRAtomicSelection::checkStorable() const {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvSelectionNotValid);
    // load reads the predicate as one word.
    if (ivPredicate.empty() || ivPredicate.find_first_of(" \t\r\n\f\v") != std::string::npos)
        return assignException(pcvException, -2, cvUnknownPredicate, ivPredicate);
    for (const std::string& operand : ivOperands)
        if (hasLineBreak(operand))
            return assignException(pcvException, -2, cvLineBreakRefused);
    return 0;
}

std::set<std::string> ZYRAtomicSelection::getPredicateNames() {
    // The set is filled on the first call and kept; callers receive a copy and cannot change it.
    if (cvPredicateNames.empty())
        cvPredicateNames = {"=", "<>", ">", "<", "<=", ">="};
    return cvPredicateNames;
}

std::string ZYRAtomicSelection::encode(double value) {
    // This changes the numeric locale of the whole process and is not undone. to_chars itself does
    // not depend on the locale.
    std::setlocale(LC_NUMERIC, "C");
    char number[64];
    // The shortest form of a double fits well within 64 characters; 0.1 gives " num 0.1". On an
    // error the range below is empty and only the prefix remains.
    auto result = std::to_chars(number, number + sizeof number, value);
    return " num " + std::string(number, result.ec == std::errc() ? result.ptr : number);
}

std::string ZYRAtomicSelection::encode(const std::string& value) {
    return " cat " + value;
}

// Tries the three operand forms in turn and sets the outputs only when one matches. For "AGE" the
// value is the name itself, for " num 30" it is "30", and " foo 1" gives 0 with the outputs
// unchanged.
int ZYRAtomicSelection::decode(const std::string& operand, std::string& value, int& isLiteral,
                               ZYR_FieldDataType& type) {
    if (isFieldName(operand)) {
        value = operand;
        isLiteral = 0;
        type = ZYR_FieldNameData;
        return 1;
    }
    std::string text;
    if (literalText(operand, "num", text)) {
        value = text;
        isLiteral = 1;
        type = ZYR_NumericData;
        return 1;
    }
    if (literalText(operand, "cat", text)) {
        value = text;
        isLiteral = 1;
        type = ZYR_CategoricalData;
        return 1;
    }
    return 0;
}

int ZYRAtomicSelection::isFieldName(const std::string& operand) {
    // An empty operand is not a field name; the size test also guards the access to the first
    // character.
    return !operand.empty() && operand[0] != ' ' ? 1 : 0;
}

std::string ZYRAtomicSelection::removeStringDelimiters(const std::string& text) {
    // A single quote character is shorter than two and stays as it is, since it cannot be both the
    // opening and the closing delimiter.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return text;
    std::string inner = text.substr(1, text.size() - 2);
    const size_t end = inner.find_last_not_of(" \t\n\r\f\v");
    // Text of white space only has no last character to keep and becomes empty. Leading blanks
    // stay: a quoted " ab " gives " ab".
    inner.erase(end == std::string::npos ? 0 : end + 1);
    return inner;
}

// Turns the field name AGE into "FAGE" and the literal " num 30" into "Cnum 30". Unlike decode it
// does not check the word, so any word after the leading blank is passed on.
std::string ZYRAtomicSelection::daccArg(const std::string& operand) {
    if (isFieldName(operand))
        return "F" + operand;
    // A literal: " <word> <text>".
    const size_t wordStart = operand.find_first_not_of(' ');
    // Reached for an empty operand or one of blanks only: there is no word to copy.
    if (wordStart == std::string::npos)
        return "C ";
    const size_t wordEnd = operand.find(' ', wordStart);
    const std::string word = operand.substr(wordStart, wordEnd - wordStart);
    // Only the one blank after the word is dropped; further blanks belong to the text.
    const std::string rest = wordEnd == std::string::npos ? "" : operand.substr(wordEnd + 1);
    return "C" + word + " " + removeStringDelimiters(rest);
}

// The sign is written as 1 or 0: load reads any other word as 0, so a
// non-zero sign must not come back negated. What load could not read back
// is not written.
short ZYRAtomicSelection::save(std::ostream& out) const {
    // The check comes before the first output, so a refusal cannot leave half a selection in the
    // file.
    if (const short rc = checkStorable(); rc != 0)
        return rc;
    // Two operands AGE and " num 30" with the predicate ">" give the lines "1 > 2", "AGE" and "
    // num 30". The count tells load how many lines to take.
    out << (ivSign != 0 ? 1 : 0) << ' ' << ivPredicate << ' ' << ivOperands.size() << '\n';
    for (const std::string& operand : ivOperands)
        out << operand << '\n';
    return 0;
}

short ZYRAtomicSelection::load(std::istream& in, ZYRAtomicSelection*& selection) {
    ZYRAtomicSelection* loaded = new (std::nothrow) ZYRAtomicSelection();
    if (loaded == nullptr) {
        const std::bad_alloc outOfMemory;
        // The local bad_alloc selects the pre-built exception, so reporting this failure needs no
        // memory.
        return assignException(pcvException, -3, &outOfMemory);
    }
    try {
        std::string sign, predicate, count;
        long operands = 0;
        bool complete = static_cast<bool>(in >> sign >> predicate >> count);
        if (complete) {
            const char* end = count.data() + count.size();
            // The count is read as a word and must be used up to its end, so "2x" is refused
            // rather than taken as 2.
            auto parsed = std::from_chars(count.data(), end, operands);
            complete = parsed.ec == std::errc() && parsed.ptr == end;
        }
        if (complete) {
            std::string line;
            // Finishes the header line. Without this the first operand would be the empty rest of
            // that line.
            std::getline(in, line);
            loaded->ivSign = sign == "1" ? 1 : 0;
            loaded->ivPredicate = predicate;
            for (long i = 0; i < operands && complete; ++i) {
                // Operands are whole lines because their leading blank marks a literal; reading
                // them with >> would drop it.
                complete = static_cast<bool>(std::getline(in, line));
                if (complete)
                    loaded->ivOperands.push_back(line);
            }
        }
        if (!complete) {
            // A selection cut short must not pass for a whole one.
            delete loaded;
            selection = nullptr;
            return assignException(pcvException, -2, cvSelectionNotValid);
        }
    } catch (const std::exception& e) {
        delete loaded;
        selection = nullptr;
        // Memory running out while the strings grow also ends here; assignException recognises it
        // and returns -3 in place of the -2.
        return assignException(pcvException, -2, &e);
    }
    // The state becomes valid only once all operands are in, and the caller then owns the new
    // object.
    loaded->ivRc = 0;
    selection = loaded;
    return 0;
}
