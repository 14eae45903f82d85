// The record length of a flat data file: the length of its lines, line end
// included, when all complete lines among its first bytes have one length.
// Shared by the object model's local probe and the probe program zyrreclen,
// so both answer alike; it needs nothing else of either.
#ifndef ZYR_API_CORE_ZYRRECORDLENGTH_H
#define ZYR_API_CORE_ZYRRECORDLENGTH_H

#include <string>

// Bytes examined: ZYR_RECLEN_LOOKAHEAD read as a decimal number; 81920 when
// it is unset, not a number or not positive.
long zyrRecordLengthLookahead();

// Reads at most lookahead + 1 bytes of the file and compares the lengths of
// its complete lines: recordLength is that length, or -1 when two differ or
// no line is complete. 0; -2 when the file cannot be opened (recordLength
// 0).
int zyrLocalRecordLength(const std::string& fileName, long lookahead, long& recordLength);
// The same scan, which also collects a sample: with sampleRecords above 0
// the first sampleRecords records as found (sampleRecords times the first
// line's length, line ends included; also beyond the lookahead), else
// nothing.
int zyrLocalRecordLength(const std::string& fileName, long lookahead, long sampleRecords,
                         long& recordLength, std::string& sample);

#endif
