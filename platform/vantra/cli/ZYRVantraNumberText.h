// Strict conversion of fetched text into the numeric C types of the CLI.
//
// The driver turns '12x' into 12 and 'abc' into 0 without a word. The
// dialect refuses such text: a value that is not a numeric literal is
// SQLSTATE 22005 for its row, one that does not fit the C type 22003, and a
// fraction cut from an integer 01S07. Blanks around the literal are allowed
// (CHAR columns pad with them).
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstddef>
#include <string_view>

enum class ZYRVantraConversion { Ok, Fraction, OutOfRange, NotANumber };

// True for the integer and floating C types that the layer converts itself.
bool zyrVantraIsNumericCType(SQLSMALLINT cType);

// Bytes of one value of a fixed-size C type; 0 for the variable-length
// types (character and binary), whose size is the caller's buffer length.
std::size_t zyrVantraCTypeSize(SQLSMALLINT cType);

// Converts text into one value of the numeric C type at dest. dest is
// written for Ok and Fraction only.
ZYRVantraConversion zyrVantraTextToNumber(std::string_view text, SQLSMALLINT cType, void* dest);
