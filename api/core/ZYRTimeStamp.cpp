// ZYRTimeStamp: local dates and times of day, their stored line and their
// display form.
#include "api/core/ZYRTimeStamp.h"

#include <cstdlib>
#include <ctime>
#include <istream>
#include <ostream>
#include <string>

namespace {
// Holds a stamp as a day count and a second of the day, and derives year, month and day from the
// count when they are needed. daysFromCivil and civilFromDays are the two directions of that
// conversion. The constructors, refresh and load set both numbers, and the display and
// elapsed-time code relies on the second lying within one day.
constexpr long cvSecondsPerDay = 86400;

// Days since 1970-01-01 of a Gregorian date, and back.
long daysFromCivil(long y, unsigned m, unsigned d) {
    // The arithmetic uses years that begin on March 1st, so January and February belong to the
    // year before and a leap day comes last.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted to round down: -1 gives era -1
    // and yoe 399.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, from 0: February 1st gives (153 * 11 + 2) / 5 = 337.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

void civilFromDays(long z, long& y, unsigned& m, unsigned& d) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing. The last term keeps day 146096, the end of a
    // 400-year era, in year 399 instead of 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

long normalisedSeconds(long seconds) {
    // The remainder of a negative number is negative, hence the added day and the second
    // remainder: -1 becomes 86399.
    return ((seconds % cvSecondsPerDay) + cvSecondsPerDay) % cvSecondsPerDay;
}
} // namespace

ZYRTimeStamp::ZYRTimeStamp() {
    refresh();
}

ZYRTimeStamp::ZYRTimeStamp(std::istream& in) {
    // load can return without setting anything, so both fields get a value first.
    refresh();
    load(in);
}

ZYRTimeStamp::ZYRTimeStamp(long year, long dayOfYear, long seconds)
    : ivDate(daysFromCivil(year, 1, 1) + dayOfYear - 1), ivTime(normalisedSeconds(seconds)) {}

void ZYRTimeStamp::refresh() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    ivDate = daysFromCivil(local.tm_year + 1900L, static_cast<unsigned>(local.tm_mon + 1),
                           static_cast<unsigned>(local.tm_mday));
    ivTime = local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
}

long ZYRTimeStamp::getYear() const {
    long y;
    unsigned m, d;
    civilFromDays(ivDate, y, m, d);
    return y;
}

long ZYRTimeStamp::getDayOfYear() const {
    return ivDate - daysFromCivil(getYear(), 1, 1) + 1;
}

void ZYRTimeStamp::save(std::ostream& out) const {
    out << getYear() << ' ' << getDayOfYear() << ' ' << ivTime << '\n';
}

void ZYRTimeStamp::load(std::istream& in) {
    long year = 0, dayOfYear = 0;
    if (!(in >> year >> dayOfYear))
        return;
    std::string rest;
    // Taking the whole rest leaves the stream at the next line; a rest without a number gives 0
    // seconds.
    std::getline(in, rest);
    ivDate = daysFromCivil(year, 1, 1) + dayOfYear - 1;
    ivTime = normalisedSeconds(std::strtol(rest.c_str(), nullptr, 10));
}

std::string ZYRTimeStamp::asString() const {
    long y;
    unsigned m, d;
    civilFromDays(ivDate, y, m, d);
    std::tm tm{};
    tm.tm_year = static_cast<int>(y - 1900);
    tm.tm_mon = static_cast<int>(m) - 1;
    tm.tm_mday = static_cast<int>(d);
    tm.tm_hour = static_cast<int>(ivTime / 3600);
    tm.tm_min = static_cast<int>(ivTime % 3600 / 60);
    tm.tm_sec = static_cast<int>(ivTime % 60);
    tm.tm_yday = static_cast<int>(getDayOfYear() - 1);
    // 1970-01-01 was a Thursday.
    tm.tm_wday = static_cast<int>(((ivDate % 7) + 7 + 4) % 7);
    // A negative value says that it is not known whether daylight saving time applies.
    tm.tm_isdst = -1;
    char date[128], time[128];
    // strftime returns 0 when the result does not fit, and the array's contents are then
    // unspecified.
    if (std::strftime(date, sizeof date, "%x", &tm) == 0)
        date[0] = '\0';
    if (std::strftime(time, sizeof time, "%X", &tm) == 0)
        time[0] = '\0';
    return std::string(date) + "  " + time;
}

void ZYRTimeStamp::elapsedTime(long& days, long& hours, long& minutes, long& seconds) const {
    elapsedTime(ZYRTimeStamp(), days, hours, minutes, seconds);
}

void ZYRTimeStamp::elapsedTime(const ZYRTimeStamp& now, long& days, long& hours, long& minutes,
                               long& seconds) const {
    days = now.ivDate - ivDate;
    long difference;
    // Borrows a day when the stamp's clock time is the later one: from 23:00 to 01:00 on the next
    // day, days drops from 1 to 0 and difference is 86400 - 79200 = 7200, two hours.
    if (ivTime > now.ivTime) {
        --days;
        difference = cvSecondsPerDay - (ivTime - now.ivTime);
    } else {
        difference = now.ivTime - ivTime;
    }
    hours = difference / 3600;
    minutes = difference % 3600 / 60;
    seconds = difference % 60;
}
