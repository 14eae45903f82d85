// Free string functions of the kernel: copies, number <-> text with a width
// limit and a validity flag, blank trimming.
//
// "Blank" means the blank character ' ' only; "white space" means isspace.
// A returned new text is allocated with new[] and belongs to the caller.
#ifndef ZYR_KERNEL_BASE_ZYRSTRINGUTIL_H
#define ZYR_KERNEL_BASE_ZYRSTRINGUTIL_H

#include <cstddef>
#include <string>

// New copy of text; null for null.
char* zyrNewStr(const char* text);

// Writes value into out as a text of at most maxLength characters ("%.*g", or
// "%.*f" when shorter), lowering the precision until it fits. 1 when written;
// 0 with out empty when no precision fits. out holds maxLength + 1 bytes.
int zyrRealToString(double value, long precision, long maxLength, char* out);

// Numbers in text are finite decimal numbers only: an optional sign, digits
// with at most one decimal point (at least one digit), and an optional
// exponent of "e" or "E", an optional sign and digits. "nan", "inf",
// hexadecimal forms and numbers beyond the range of a double are not
// numbers; a number too small for a double is 0 (or the nearest denormal).

// Length of the longest decimal number at the start of [begin, end), 0 when
// it does not start with one. point is the decimal point; wholeOnly accepts
// no point and no exponent.
std::size_t zyrDecimalPrefix(const char* begin, const char* end, char point = '.',
                             bool wholeOnly = false);

// The whole of [begin, end) as a finite decimal number (decimal point point);
// 1 with value set, else 0 with value unchanged. The conversion does not
// depend on the process locale.
int zyrParseReal(const char* begin, const char* end, double& value, char point = '.');
int zyrParseReal(const std::string& text, double& value);

// The whole of [begin, end) as a whole decimal number within a long (an
// optional sign, digits); 1 with value set, else 0 with value unchanged.
int zyrParseInteger(const char* begin, const char* end, long& value);
int zyrParseInteger(const std::string& text, long& value);

// The number at the start of text after leading white space, 0.0 when there
// is none (the standard conversion's leading-number rule, without the
// non-decimal forms); a number beyond the range of a double gives 0.0.
double zyrLeadingReal(const char* text);

// The number in text, in the numeric locale's decimal point, leading white
// space skipped. valid is 1 when nothing but blanks follows it (an empty or
// all-blank text gives 0 and valid 1); 0 for trailing garbage, a text that
// is not a finite decimal number, a range error or a null text. The value
// is that of the leading decimal number. errno is reset.
double zyrStringToReal(const char* text, int& valid);

// 1 for null, empty, or nothing but blanks; 0 otherwise.
int zyrIsNullOrOnlyBlanks(const char* text);

// Ends text after its last non-blank character, in place; returns text.
char* zyrRemoveTrailingBlanks(char* text);

// Removes trailing blanks in place; returns the first non-blank character.
char* zyrRemoveLeadingTrailingBlanks(char* text);

// The first character that is not white space.
const char* zyrSkipLeadingBlanksF(const char* text);
char* zyrSkipLeadingBlanksF(char* text);

// Copies without the white space at both ends, or at the end only.
std::string zyrStrip(const std::string& text);
std::string zyrStripTrailing(const std::string& text);

// Copy with the letters in upper case (C locale).
std::string zyrUpperCase(const std::string& text);

#endif
