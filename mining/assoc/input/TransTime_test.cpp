// Times of transaction ids: the day formats give every date its own time,
// and texts that are not dates of their format are refused.
#include "mining/assoc/input/TransTime.h"

#include <gtest/gtest.h>

// A time is the year's start plus the day in the year. For 991231 that is 365 * 99 + 25 leap days
// = 36160, plus 365, giving 36525. The yyddd form skips the character at position 2, and text
// after the sixth character is ignored, as 990101xyz shows.
TEST(TransTime, DatesGiveDistinctDays) {
    struct Case {
        const char* text;
        DateFormat format;
        int32_t time;
    };
    const Case cases[] = {
        {"0042", DateSimpleInteger, 42},  {"000101", DateYymmdd, 1},
        {"000229", DateYymmdd, 60},       {"000301", DateYymmdd, 61},
        {"001231", DateYymmdd, 366},      {"010101", DateYymmdd, 367},
        {"991231", DateYymmdd, 36525},    {"00.366", DateYyddd, 366},
        {"01.001", DateYyddd, 367},       {"99.365", DateYyddd, 36525},
        {"990101xyz", DateYymmdd, 36161},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a time left unwritten would show.
        int32_t t = -1;
        EXPECT_TRUE(transactionTime(c.text, c.format, t)) << c.text;
        EXPECT_EQ(t, c.time) << c.text;
    }
}

TEST(TransTime, InvalidDatesAreRefused) {
    // In turn: too short, month 13, a letter in the month, 29 February of a common year, day 32,
    // month 0, and empty.
    const char* bad[] = {"0013", "001301", "00a101", "010229", "000132", "000001", ""};
    for (const char* text : bad) {
        int32_t t = 0;
        EXPECT_FALSE(transactionTime(text, DateYymmdd, t)) << text;
    }
    const char* badDays[] = {"00.000", "00.367", "0a.001", "00.0x1", "00.01"};
    for (const char* text : badDays) {
        int32_t t = 0;
        EXPECT_FALSE(transactionTime(text, DateYyddd, t)) << text;
    }
    // 2147483648 is one more than an int32_t holds.
    const char* badIntegers[] = {"abc", "12abc", "", "1.5", "0x1A", "nan", "2147483648", "1e3"};
    for (const char* text : badIntegers) {
        int32_t t = 0;
        EXPECT_FALSE(transactionTime(text, DateSimpleInteger, t)) << text;
    }
    int32_t t = 0;
    EXPECT_TRUE(transactionTime(" -7 ", DateSimpleInteger, t));
    EXPECT_EQ(t, -7);
    EXPECT_FALSE(transactionTime(nullptr, DateYymmdd, t));
    EXPECT_FALSE(transactionTime("5", DateNone, t));
}
