// ZYRPGetRandomSample: the function "GRS" copies a random sample of the
// input's rows into the target table, or defines the target view over one.
// With the database's RAND it is one statement; without it the rows are read
// through a cursor of the package ZYRPMRS and chosen by the C library's
// 48-bit generator (tables only).
#ifndef ZYR_PREP_ZYRPGETRANDOMSAMPLE_H
#define ZYR_PREP_ZYRPGETRANDOMSAMPLE_H

#include "prep/ZYRPParameterSettings.h"

#include <istream>
#include <string>

class ZYRPGetRandomSample : public ZYRPParameterSettings {
public:
    static const char* ClassName;
    static const char* FunctionName;

    ZYRPGetRandomSample(short& rc, std::istream& in);
    ~ZYRPGetRandomSample() override;

    short load(std::istream& in);
    short execute() override;
    // 1 when the next row belongs to the sample.
    int includeRow() const;
    short orvanVantraExecute();
    short autoBind();

    long samplingSize() const { return ivSamplingSize; }

    // " WHERE RAND(<seed>) <= DECIMAL('0.<size>', 15, 2, '.')".
    static std::string randCondition(long seed, long samplingSize);
    // "VALUES ( ?, ?, ...)" with one marker a column.
    static std::string markerList(size_t columns);

    // The clock that seeds the sample, in seconds since the epoch; a test
    // replaces it in-process (null restores the system clock).
    using Clock = long (*)();
    static void setClock(Clock clock);

protected:
    const char* className() const override { return ClassName; }

private:
    long ivSamplingSize = 0;
};

#endif
