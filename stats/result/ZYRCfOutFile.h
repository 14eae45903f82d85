// ZYRCfOutFile: writes a Cf file, the comma-separated text file of typed,
// named items in which the statistical functions keep their results.
//
// Every item begins with an item line "name,type,fields"; arrays, matrices
// and tables put their values on the lines that follow. Commas in texts are
// written as ":.:". Numbers are formatted without the process locale: a
// "real" item with six significant digits, reals inside aggregates with
// fifteen, integers as 32-bit decimal values.
//
// The file is written as a temporary beside the result and replaces it only
// when close finds every write successful, so a failed save leaves the
// previous file as it was.
#ifndef ZYR_STATS_RESULT_ZYRCFOUTFILE_H
#define ZYR_STATS_RESULT_ZYRCFOUTFILE_H

#include "kernel/base/ZYRArray.h"
#include "kernel/base/ZYRMatrix.h"
#include "kernel/base/ZYRUReplaceFile.h"

#include <cmath>
#include <fstream>
#include <string>

class ZYRStatTable;

class ZYRCfOutFile : public std::fstream {
public:
    ZYRCfOutFile();
    ZYRCfOutFile(const ZYRCfOutFile&) = delete;
    ZYRCfOutFile& operator=(const ZYRCfOutFile&) = delete;
    // An open file that was not closed is dropped: the previous file stays.
    ~ZYRCfOutFile() override;

    // Opens the new file for fileName. 0, or -2 when it cannot be created.
    short open(const char* fileName);
    // Nonzero when a write (or the open, or the close) failed.
    int fail() const;
    // Closes the file and, when nothing failed, puts it in place of the
    // result; fail() tells whether that worked.
    void close();
    // Closes the file complete but leaves the result in place; commitHeld
    // then puts the file there (0, or -2 with errno set), and a file that
    // goes without it is dropped.
    void closeHeld();
    int commitHeld();
    // Nonzero when a real that is not a finite number was written.
    int heldNonFinite() const { return ivNonFinite; }

    void writeToken(const char* name, long value);
    void writeToken(const char* name, int value) { writeToken(name, static_cast<long>(value)); }
    void writeToken(const char* name, double value);
    void writeToken(const char* name, const std::string& value);
    // Aggregates must not be null.
    void writeToken(const char* name, const ZYRArray<long>* a);
    void writeToken(const char* name, const ZYRArray<double>* a);
    void writeToken(const char* name, const ZYRArray<std::string>* a);
    void writeToken(const char* name, const ZYRMatrix0<long>* m);
    void writeToken(const char* name, const ZYRMatrix0<double>* m);
    void writeToken(const char* name, const ZYRMatrix0<std::string>* m);
    void writeToken(const char* name, const ZYRStatTable* t);

    void writeArrayPrefix(const char* name, const char* elementType, long n);
    void writeMatrixPrefix(const char* name, const char* elementType, long rows, long columns);
    void writeTablePrefix(const char* name, long rows, long columns);

    // The forms of values in the file.
    static std::string escape(const std::string& text);
    static std::string formatInt(long value);
    static std::string formatReal(double value, int precision);
    // Precisions of a "real" item and of reals inside aggregates.
    static constexpr int ScalarPrecision = 6;
    static constexpr int ElementPrecision = 15;

private:
    void writeLine(const std::string& line);
    void noteReal(double value) {
        if (!std::isfinite(value)) {
            ivNonFinite = 1;
        }
    }

    int ivNonFinite = 0;
    // 1 between closeHeld and commitHeld.
    int ivHeld = 0;

    std::string ivSeparator;
    std::string ivLineEnd;
    ZYRUReplaceFile ivReplace;
};

#endif
