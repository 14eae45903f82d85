// ZYRTimeStamp: a local date and time of day.
//
// The date is a day count (days since 1970-01-01 in the Gregorian calendar),
// from which year and day of the year follow; the time is the second of the
// day, 0 to 86399. In a mining-base file a stamp is one line: the year, the
// day of the year (1 for January 1st) and the second of the day, separated
// by blanks.
#ifndef ZYR_API_CORE_ZYRTIMESTAMP_H
#define ZYR_API_CORE_ZYRTIMESTAMP_H

#include <iosfwd>
#include <string>

class ZYRTimeStamp {
public:
    // Now.
    ZYRTimeStamp();
    // Now, then load.
    explicit ZYRTimeStamp(std::istream& in);
    // A given year, day of the year (1 ...) and second of the day.
    ZYRTimeStamp(long year, long dayOfYear, long seconds);

    // Now.
    void refresh();

    long getDate() const { return ivDate; }
    long getTime() const { return ivTime; }
    long getYear() const;
    long getDayOfYear() const;

    void save(std::ostream& out) const;
    // Reads year and day of the year, then the rest of the line as the
    // seconds, taken into one day (negative values count back from its end).
    // A line that does not hold two numbers leaves the stamp as it was.
    void load(std::istream& in);

    // The date in the locale's date format ("%x"), two blanks, the time in
    // the locale's time format ("%X").
    std::string asString() const;

    // Time from the stamp to now, or to a given later stamp.
    void elapsedTime(long& days, long& hours, long& minutes, long& seconds) const;
    void elapsedTime(const ZYRTimeStamp& now, long& days, long& hours, long& minutes,
                     long& seconds) const;

    bool operator==(const ZYRTimeStamp& other) const = default;

private:
    long ivDate;
    long ivTime;
};

#endif
