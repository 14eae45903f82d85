// Transaction times from date texts. Both day formats count 365 days a year
// plus one day for every earlier leap year, so that every date has its own
// time and yymmdd and yyddd agree.
#include "mining/assoc/input/TransTime.h"

#include "kernel/base/ZYRStringUtil.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool digits(const char* s, std::initializer_list<int> positions, int& value) {
    value = 0;
    for (int p : positions) {
        if (s[p] < '0' || s[p] > '9') {
            return false;
        }
        value = value * 10 + (s[p] - '0');
    }
    return true;
}

int32_t yearStart(int yy) {
    return 365 * yy + (yy + 3) / 4;
}

} // namespace

const char* dateFormatName(DateFormat format) {
    switch (format) {
    case DateSimpleInteger:
        return "simpleInteger";
    case DateYymmdd:
        return "yymmdd";
    case DateYyddd:
        return "yyddd";
    default:
        return "none";
    }
}

bool transactionTime(const char* s, DateFormat format, int32_t& time) {
    if (s == nullptr) {
        return false;
    }
    if (format == DateSimpleInteger) {
        // Only a whole decimal number within the range of a time: a text
        // such as "12abc" must not merge with transaction 12.
        const char* begin = s;
        while (*begin == ' ') {
            ++begin;
        }
        const char* end = begin + std::strlen(begin);
        while (end > begin && end[-1] == ' ') {
            --end;
        }
        long value = 0;
        if (!zyrParseInteger(begin, end, value) || value < INT32_MIN || value > INT32_MAX) {
            return false;
        }
        time = static_cast<int32_t>(value);
        return true;
    }
    if (format != DateYymmdd && format != DateYyddd) {
        return false;
    }
    if (std::strlen(s) < 6) {
        return false;
    }
    int yy = 0;
    if (!digits(s, {0, 1}, yy)) {
        return false;
    }
    bool leap = yy % 4 == 0;
    if (format == DateYymmdd) {
        int mm = 0;
        int dd = 0;
        if (!digits(s, {2, 3}, mm) || !digits(s, {4, 5}, dd) || mm < 1 || mm > 12) {
            return false;
        }
        int last = kMonthDays[mm - 1] + (leap && mm == 2 ? 1 : 0);
        if (dd < 1 || dd > last) {
            return false;
        }
        int32_t days = 0;
        for (int m = 1; m < mm; ++m) {
            days += kMonthDays[m - 1];
        }
        time = yearStart(yy) + days + dd + (leap && mm > 2 ? 1 : 0);
        return true;
    }
    int ddd = 0;
    if (!digits(s, {3, 4, 5}, ddd) || ddd < 1 || ddd > 366) {
        return false;
    }
    time = yearStart(yy) + ddd;
    return true;
}
