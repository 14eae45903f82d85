// Time stamps: the stored line, its normalisation, the display form and the
// elapsed time.
#include "api/core/ZYRTimeStamp.h"

#include <gtest/gtest.h>

#include <clocale>
#include <sstream>

namespace {

// Turns stored lines into stamps with loaded and back into lines with saved, so that normalisation
// can be checked as text. Display form and elapsed time are checked on fixed stamps, and only the
// last test depends on the current time, so it checks ranges instead of exact values.
ZYRTimeStamp loaded(const std::string& line) {
    ZYRTimeStamp stamp;
    std::istringstream in(line);
    stamp.load(in);
    return stamp;
}

std::string saved(const ZYRTimeStamp& stamp) {
    std::ostringstream out;
    stamp.save(out);
    return out.str();
}

TEST(ZYRTimeStamp, LoadNormalisesTheSecondsIntoOneDay) {
    // Surplus seconds do not carry into the date: 90000 leaves 3600 and -86401 leaves 86399, both
    // still on day 10.
    const std::pair<const char*, const char*> cases[] = {{"1999 1 -1\n", "1999 1 86399\n"},
                                                         {"1998 32 45296\n", "1998 32 45296\n"},
                                                         {"2000 366 86400\n", "2000 366 0\n"},
                                                         {"2001 10 90000\n", "2001 10 3600\n"},
                                                         {"2001 10 -86401\n", "2001 10 86399\n"}};
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(saved(loaded(line)), expected) << line;

    ZYRTimeStamp stamp = loaded("1999 1 -1\n");
    EXPECT_EQ(stamp.getYear(), 1999);
    EXPECT_EQ(stamp.getDayOfYear(), 1);
    EXPECT_EQ(stamp.getTime(), 86399);
}

TEST(ZYRTimeStamp, LoadReadsOneLineAndLeavesTheNext) {
    std::istringstream in("1998 32 45296\nnext line\n");
    ZYRTimeStamp stamp(in);
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "next line");
    EXPECT_EQ(stamp, ZYRTimeStamp(1998, 32, 45296));

    // A line without the two numbers leaves the stamp alone.
    ZYRTimeStamp kept(1998, 32, 45296);
    // The first number already fails to parse, so load returns before it touches either field.
    std::istringstream bad("not a stamp\n");
    kept.load(bad);
    EXPECT_EQ(kept, ZYRTimeStamp(1998, 32, 45296));
}

TEST(ZYRTimeStamp, DisplayFormUsesTheLocaleFormats) {
    // %x and %X follow the process locale, so it is fixed before exact strings are compared.
    std::setlocale(LC_TIME, "C");
    // As `LC_ALL=C date -d '1998-02-01 12:34:56' '+%x  %X'` prints it.
    EXPECT_EQ(loaded("1998 32 45296\n").asString(), "02/01/98  12:34:56");
    EXPECT_EQ(loaded("2000 366 0\n").asString(), "12/31/00  00:00:00");
    // Day 60 of a leap year is 31 + 29, February 29th.
    EXPECT_EQ(loaded("2024 60 59\n").asString(), "02/29/24  00:00:59");
}

TEST(ZYRTimeStamp, ElapsedTimeBorrowsADayWhenTheClockIsEarlier) {
    // The first two rows borrow a day, one inside a leap year and one across the end of a year.
    // The third adds 3723 seconds, which is 3600 + 2 * 60 + 3, to three full days; the last
    // compares equal stamps.
    struct Case {
        ZYRTimeStamp from, to;
        long days, hours, minutes, seconds;
    } cases[] = {{ZYRTimeStamp(2020, 59, 23 * 3600), ZYRTimeStamp(2020, 60, 3600), 0, 2, 0, 0},
                 {ZYRTimeStamp(1999, 365, 23 * 3600), ZYRTimeStamp(2000, 1, 3600), 0, 2, 0, 0},
                 {ZYRTimeStamp(2020, 10, 3600), ZYRTimeStamp(2020, 13, 3600 + 3723), 3, 1, 2, 3},
                 {ZYRTimeStamp(2020, 10, 100), ZYRTimeStamp(2020, 10, 100), 0, 0, 0, 0}};
    for (const Case& c : cases) {
        // Starting from -1 exposes an output that is never written, even where 0 is expected.
        long d = -1, h = -1, m = -1, s = -1;
        c.from.elapsedTime(c.to, d, h, m, s);
        EXPECT_EQ(d, c.days);
        EXPECT_EQ(h, c.hours);
        EXPECT_EQ(m, c.minutes);
        EXPECT_EQ(s, c.seconds);
    }
}

TEST(ZYRTimeStamp, NowHasAValidTimeOfDay) {
    ZYRTimeStamp now;
    EXPECT_GE(now.getTime(), 0);
    EXPECT_LT(now.getTime(), 86400);
    EXPECT_GE(now.getDayOfYear(), 1);
    EXPECT_LE(now.getDayOfYear(), 366);
    long d = -1, h = -1, m = -1, s = -1;
    // This overload takes the current time as the end point, so days counts from 1970-01-01 to
    // today.
    ZYRTimeStamp(1970, 1, 0).elapsedTime(d, h, m, s);
    EXPECT_GT(d, 0);
}

} // namespace
