// The record length of a flat data file on the session's host: read directly
// in local mode, found by the probe program zyrreclen run as a job on the
// server host otherwise (it writes the length into a result file that is
// then read and removed).
#ifndef ZYR_API_CORE_ZYRREMOTERECORDLENGTH_H
#define ZYR_API_CORE_ZYRREMOTERECORDLENGTH_H

#include "api/core/ZYRException.h"

#include <string>

// recordLength: the length of one record in bytes, line end included, or -1
// when the lines differ. 0 on success; -2 when the file cannot be read
// (local mode: recordLength 0), the probe cannot run or end normally, or
// its result file holds no length (server mode: recordLength unchanged).
int ZYRRemoteRecordLength(const std::string& fileName, const std::string& hostName,
                          long& recordLength);

// The probe as a job on jobHost, with its result file on fileHost (empty:
// this host). ZYRRemoteRecordLength passes the server host for both.
int zyrProbeRecordLength(const std::string& fileName, const std::string& jobHost,
                         const std::string& fileHost, long& recordLength);
// The same with the probe's four-argument form when lookahead is above 0
// (the given lookahead and sample count; the sample is what follows the
// length in the result file, each line ended by a line feed), and the
// failure kept in the holder: 1019 for a name the job's arguments would
// split, 1567 and 1576 for a job that was not started or was aborted, the
// job's own numbers, the result file's failures.
int zyrProbeRecordLength(const std::string& fileName, const std::string& jobHost,
                         const std::string& fileHost, long lookahead, long sampleRecords,
                         long& recordLength, std::string& sample, ZYRException*& exception);

// The probe's result file. Platforms 7 and 9: the data file's path with "/",
// "\" and ":" replaced by "_" (its last 255 characters) in the host's TEMP
// directory, else in ZYR_RES_DIR. Other platforms: a new name
// "zyrreclen.<16 random hex digits>.tmp" in ZYR_RES_DIR, which nobody can
// guess or plant beforehand. 0, or the failure of the path look-up.
short ZYRReclenFileName(const std::string& fileName, std::string& resultFileName,
                        ZYRException*& exception);

#endif
