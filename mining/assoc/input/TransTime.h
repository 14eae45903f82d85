// Times of transactions from the transaction-id texts of kernel input, by
// the run's date format.
#ifndef ZYR_MINING_ASSOC_TRANSTIME_H
#define ZYR_MINING_ASSOC_TRANSTIME_H

#include <cstdint>

// How a transaction-id text becomes a time.
enum DateFormat { DateNone = 0, DateSimpleInteger = 1, DateYymmdd = 2, DateYyddd = 3 };

// The name of a format as the options and the parameter file spell it.
const char* dateFormatName(DateFormat format);

// The time of text by format: simpleInteger as a whole decimal number
// (blanks around it allowed, nothing else); yymmdd and yyddd as
// days since the start of year 00, two-digit years as they stand, every
// year divisible by 4 a leap year. False when the text is not a valid date
// of the format (too short, a non-digit, a month or day out of range).
// DateNone gives false: its times are counted, not read.
bool transactionTime(const char* text, DateFormat format, int32_t& time);

#endif
