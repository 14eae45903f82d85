// ZYRNumSelection, ZYREqualSelection, ZYRRangeSelection: numeric record
// selections that a client of the object model may build and write into a
// parameter file of its own. Nothing in the system creates them; they stay
// in the installed interface for the clients that do.
//
// A selection holds two integers, whose meaning the client gives them, and
// one text (an equal selection's value, a range selection's low end); a
// range selection adds its high end. Each writes one line.
#ifndef ZYR_API_CORE_ZYRNUMSELECTION_H
#define ZYR_API_CORE_ZYRNUMSELECTION_H

#include <iosfwd>
#include <string>

class ZYRNumSelection {
public:
    ZYRNumSelection(long first, long second, const std::string& text);
    virtual ~ZYRNumSelection();

    long getFirst() const { return ivFirst; }
    long getSecond() const { return ivSecond; }
    const std::string& getText() const { return ivText; }

    // Writes the selection's line: 0; -1 (1017) and nothing written when a
    // text holds a line break, which would split the line; -2 (1603, with
    // the system's reason) when the stream is not open or the line does not
    // reach the file. The base writes none but reports a failed stream.
    virtual short writeParameters(std::ofstream& out) const;

protected:
    // "<first> <second>" in the C locale, whatever the stream's.
    std::string numbers() const;
    // True, with 1017 in the session's last exception, for a line break.
    static bool breaksLine(const std::string& text);
    // 0 when out is open and all written so far has gone out (it is
    // flushed); else -2 with 1603.
    static short written(std::ofstream& out);

private:
    long ivFirst;
    long ivSecond;
    std::string ivText;
};

class ZYREqualSelection : public ZYRNumSelection {
public:
    ZYREqualSelection(long first, long second, const std::string& value);

    const std::string& getValue() const { return getText(); }

    // " Equal <first> <second> <value>"
    short writeParameters(std::ofstream& out) const override;
};

class ZYRRangeSelection : public ZYRNumSelection {
public:
    ZYRRangeSelection(long first, long second, const std::string& low, const std::string& high);

    const std::string& getLow() const { return getText(); }
    const std::string& getHigh() const { return ivHigh; }

    // " Range <first> <second> <low> <high>"
    short writeParameters(std::ofstream& out) const override;

private:
    std::string ivHigh;
};

#endif
