// ZYRCfInFile: reads a Cf file item by item (see ZYRCfOutFile for the form).
//
// readNextToken takes the next non-empty line and its first token, the item
// name; the caller then reads the item's value with the readTokenValue of
// its type, or skips an item it does not know by asking for the next name.
// Numbers are parsed in the "C" locale whatever the process locale is; a
// text that is no number reads as 0, an integer beyond 32 bits as the
// nearest bound, a real too large for a double as the largest double of its
// sign. Counts are checked against the bytes the file has left: a count that
// cannot be there puts the reader into its failed state and hands back an
// empty aggregate; so does a row of numbers that holds more values than its
// item's header gives (missing values read as empty).
#ifndef ZYR_STATS_RESULT_ZYRCFINFILE_H
#define ZYR_STATS_RESULT_ZYRCFINFILE_H

#include "kernel/base/ZYRArray.h"
#include "kernel/base/ZYRMatrix.h"

#include <fstream>
#include <string>

class ZYRStatTable;

class ZYRCfInFile : public std::fstream {
public:
    ZYRCfInFile();
    ZYRCfInFile(const ZYRCfInFile&) = delete;
    ZYRCfInFile& operator=(const ZYRCfInFile&) = delete;
    ~ZYRCfInFile() override;

    // 0, or -2 when the file cannot be opened.
    short open(const char* fileName);
    // Nonzero when the reader failed: the open, a read, the end of the file
    // reached, or a count that the file cannot hold.
    int fail() const;
    void close();

    // Makes the next non-empty line the current one; 0 when there is none.
    int readNextLine();
    // The next token of the current line; 0 when the line is used up.
    int getNextLineToken(std::string& token);
    // readNextLine and its first token; 0 (token empty) at the end.
    int readNextToken(std::string& token);

    // The rest of a scalar item; a type that does not match gives 0, 0.0 or
    // the empty text and drops the rest of the line.
    void readTokenValue(long& value);
    void readTokenValue(double& value);
    void readTokenValue(std::string& value);
    // The rest of an aggregate item and its lines, as a new object that the
    // caller owns (never null). The former value of the reference is not
    // touched.
    void readTokenValue(ZYRArray<long>*& a);
    void readTokenValue(ZYRArray<double>*& a);
    void readTokenValue(ZYRArray<std::string>*& a);
    void readTokenValue(ZYRMatrix0<long>*& m);
    void readTokenValue(ZYRMatrix0<double>*& m);
    void readTokenValue(ZYRMatrix0<std::string>*& m);
    void readTokenValue(ZYRStatTable*& t);

    void readArrayPrefix(std::string& elementType, long& n);
    void readMatrixPrefix(std::string& elementType, long& rows, long& columns);
    void readTablePrefix(long& rows, long& columns);

    static std::string unescape(const std::string& text);
    static long parseInt(const std::string& text);
    static double parseReal(const std::string& text);

private:
    // A size of an array, matrix or table; a token that is none fails the
    // stream and gives 0.
    long parseCount(const std::string& text);
    // The next line as it stands (also an empty one); 0 at the end.
    int takeLine();
    // 1 when count elements can still follow in the file; otherwise the
    // reader fails.
    int mayFollow(unsigned long long count);
    void dropLine();
    template <class T> void readArray(ZYRArray<T>*& a, T initial);
    template <class T> void readMatrix(ZYRMatrix0<T>*& m, T initial);

    std::string ivLine;
    long ivPosition = 1;
    long ivEnd = 1;
    std::string ivSeparator;
    std::string ivLineEnd;
    // Size of the file and bytes taken so far; -1: size unknown.
    long long ivFileSize = -1;
    long long ivTaken = 0;
};

#endif
