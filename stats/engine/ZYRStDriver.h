// ZYRStDriver: the steps that every method driver of the statistics
// program shares: the common part of the parameter file up to the method
// keyword, the readers of the method part's items, the settings report's
// lists, and the status around a run.
#ifndef ZYR_STATS_ENGINE_ZYRSTDRIVER_H
#define ZYR_STATS_ENGINE_ZYRSTDRIVER_H

#include "kernel/base/ZYRArray.h"

#include <initializer_list>
#include <istream>
#include <string>

class ZYRStDriver {
public:
    ZYRStDriver() = delete;

    // Opens the parameter file, reads the kernel's part (algorithm
    // "statistics-algo") and the method keyword. 0, or the code to return;
    // a wrong keyword raises invalidMessage.
    static short readCommon(long argc, char** argv, std::istream*& stream, const char* source,
                            const char* keyword, long invalidMessage);
    // The stream of the parameter file that readCommon opened.
    static void closeStream();

    // The use-mode word: "test" 1, "training" 0, "application" 2; another
    // word leaves useMode as it is.
    static void readUseMode(std::istream& in, int& useMode);
    // A count, then that many names one a line. 0; 1 when the count cannot
    // be read; 2 when a name line cannot be read. list is replaced.
    static int readNames(std::istream& in, ZYRArray<char*>*& list);
    // The next token as a finite decimal number (a whole one for long); 0,
    // or 1 after message 2240 when it is none.
    static int readNumber(std::istream& in, long& value);
    static int readNumber(std::istream& in, double& value);
    // The next token as a whole number from low to high, named keyword in
    // the messages: 0; 1 after 2240 when it is no whole number, or after
    // 2241 when it lies outside (also past the 64-bit range).
    static int readNumber(std::istream& in, long& value, const char* keyword, long low, long high);
    // Reports message 2241 for value of keyword at the stream's line: it lies
    // outside low to high.
    static void outOfRange(std::istream& in, const char* keyword, long value, long low, long high);
    // Reports message 2240 for token at the stream's line: it is not of the
    // form named.
    static void notANumber(std::istream& in, const std::string& token,
                           const char* form = "a whole decimal number");
    // One item of a stored result whose figures an application uses, and
    // the range of each (whole numbers for an int item).
    struct Figures {
        const char* item;
        double low;
        double high;
    };
    // Every figure of the items, as the file holds it: a finite decimal
    // number within its range, as many a row as the item's header gives.
    // 0, or -2 after message 7301 (naming the file, the line and the
    // figure) or 7304 (a row that holds more or fewer values). An item that
    // is not there is left to the result's own reader.
    static short checkFigures(const char* file, std::initializer_list<Figures> items);
    // One line, blanks trimmed; skipEmpty passes over empty lines. 0, or 1 at
    // the end of the input. text is replaced.
    static int readLine(std::istream& in, char*& text, int skipEmpty);

    // A label alone on its line, then each name indented by five blanks.
    static void showNames(const char* label, const ZYRArray<char*>* list);
    // "Additional output fields: " and the names on one line, each followed
    // by ",", when the list is not empty.
    static void showAdditional(const ZYRArray<char*>* list);

    // The run's start status, and the all-values-valid flags of the input
    // set to 0.
    static void startRun(long phase);
};

#endif
