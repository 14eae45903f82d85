// Texts that go into SQL statements: quoted identifiers and the test that
// decides whether a value may stand unquoted as a number.
//
// Shared by the kernel's database managers, its database cursors and the
// object model, so it lives in libzyrtrace.
#ifndef ZYR_KERNEL_BASE_ZYRSQLTEXT_H
#define ZYR_KERNEL_BASE_ZYRSQLTEXT_H

#include <string>

// The name in double quotes, every double quote inside it doubled; no
// trimming, no change of case.
std::string asSQLIdentifier(const std::string& name);

// The text for the inside of a string literal: trailing blanks removed,
// every single quote doubled, no enclosing quotes.
std::string asSQLConstantName(const std::string& text);

// 1 when text is a numeric literal that SQL reads as one number and nothing
// else: optional leading blanks, an optional sign, digits with an optional
// point and fraction (or a point and digits), an optional exponent. Anything
// after it (even blanks) gives 0; callers strip trailing blanks first.
int zyrIsSQLNumber(const std::string& text);

#endif
