// Free string functions of the kernel: copies, number <-> text with a width
// limit and a validity flag, blank trimming.
//
// "Blank" means the blank character ' ' only; "white space" means isspace.
// A returned new text is allocated with new[] and belongs to the caller.
#ifndef ZYR_KERNEL_BASE_ZYRSTRINGUTIL_H
#define ZYR_KERNEL_BASE_ZYRSTRINGUTIL_H

#include <string>

// New copy of text; null for null.
char* zyrNewStr(const char* text);

// Writes value into out as a text of at most maxLength characters ("%.*g", or
// "%.*f" when shorter), lowering the precision until it fits. 1 when written;
// 0 with out empty when no precision fits. out holds maxLength + 1 bytes.
int zyrRealToString(double value, long precision, long maxLength, char* out);

// The number in text (strtod, numeric locale of the process). valid is 1 when
// nothing but blanks follows it (an empty or all-blank text gives 0 and valid
// 1); 0 for trailing garbage, a range error or a null text. errno is reset.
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
