// ZYRMiningParameters: the parameters of a run, read from the common part of
// its parameter file. Everything is class-level: one run per process. The
// values stay until reinitStaticVars returns them to their reset values.
//
// The common part is the header (run name, message, trace and status files,
// directories, options), the mapping objects, the data-source part, which
// becomes the run's input, and the output part, which becomes its output
// cursor. Each mining function's parameter class derives from this one,
// reads the common part first and then its own part from the same stream
// with the typed readers below.
//
// The entry points that take the program's arguments read the file through
// the task environment (task 0 reads, every task receives it); every task
// returns the worst result of all tasks, so a failure on one task ends the
// run on all. The typed readers and the function layers report a parse
// error by throwing ParamError, which the entry points catch; nothing else
// throws.
#ifndef ZYR_KERNEL_PARAMS_ZYRMININGPARAMETERS_H
#define ZYR_KERNEL_PARAMS_ZYRMININGPARAMETERS_H

#include "kernel/base/ZYRArray.h"
#include "kernel/base/ZYREnvChecks.h"

#include <climits>
#include <fstream>
#include <istream>

class ZYRDataSourceInput;
class ZYROutputCursor;

class ZYRMiningParameters {
public:
    ZYRMiningParameters() = delete;

    // The parse error of the readers: a required keyword is missing or a
    // value cannot be read. The code is always 1.
    class ParamError {
    public:
        explicit ParamError(int code) : ivCode(code) {}
        int code() const { return ivCode; }

    private:
        int ivCode;
    };

    // Texts are owned (new[]); null means none.
    static char* pcvParameterFileName;
    static char* pcvTBVersion;
    static char* pcvSettingsName;
    // The four file names of the header, made per-task on tasks other than 0.
    static char* pcvMessageFileName;
    static char* pcvLastMessageFileName;
    static char* pcvTraceFileName;
    static char* pcvStatusFileName;
    static long pcvTraceLevel;
    // Contents of the settings file (task 0); empty on the other tasks.
    static char* pcvMiningSettings;
    // A mining-class number.
    static long cvMclType;
    // Lines of "callstack", owned with their texts.
    static ZYRArray<char*>* pcvCallStack;
    static char* pcvTempDirectory;
    static char* pcvWorkingDirectory;
    static long cvMemorySize;
    // Also copied into ZYRField::cvMaxNbOfNumericValues.
    static long cvMaxNbOfNumericValues;
    static char* pcvOptions;
    static long cvResultType;
    // The input and the output cursor of the run, owned.
    static ZYRDataSourceInput* pcvDataSourceInput;
    static ZYROutputCursor* pcvOutputCursor;
    // 0 flat file ("UVXFILE"), 1 database table ("Vantra"); not reset.
    static long cvOutputType;
    // Names of the fields whose statistics a function wants. The list is
    // owned; its texts belong to other members (the function's field lists)
    // and are never freed through it.
    static ZYRArray<char*>* pcvStatisticsFields;

    // --- Entry points ------------------------------------------------------
    // Reads the file named by argv[1] with the algorithm "data-definition".
    static short readParameterFile(long argc, char** argv);
    // Reads the common part from the stream; algorithm is the name the
    // "algorithm" line must carry; storedHeader is non-zero for a header read
    // back from a stored result (accepts "2.0", no files, no status file).
    // 0 or 1 on success, negative on failure.
    static short readParameterFile(std::istream& in, const char* algorithm, int storedHeader);
    // Installs the assertion handler, keeps argv[1] as the parameter-file
    // name and returns the file's contents as a stream from the task
    // environment (collective); null on failure.
    static std::istream* openParamStream(int argc, char** argv);
    static short closeParamStream(std::istream* stream);
    // A copy of argv[1] (the caller owns it), or null after the error line.
    static char* getParamFileName(int argc, char** argv);
    // Opens argv[1] in the given stream directly, without broadcast. 0, or
    // -2 with message 2005.
    static short commandLineParams(long argc, char** argv, std::ifstream& fileStream);

    // Returns every class-level value to its reset value: destroys the
    // input, the output cursor and the lists, frees the texts (the
    // last-message file name is kept).
    static void reinitStaticVars();

    static ZYRDataSourceInput* getDataCursor() { return pcvDataSourceInput; }
    // Adds the input table's partitioning-key columns to a list of output
    // fields when input and output are database tables; returns the list.
    static ZYRArray<char*>* completeOutputFields(ZYRArray<char*>* fields);
    static void writeStatus(long phase, long iteration, double progress, long qualityMeasureId,
                            double qualityValue, long infoMessageId, const char* insert1 = nullptr,
                            const char* insert2 = nullptr, const char* insert3 = nullptr,
                            const char* insert4 = nullptr, const char* insert5 = nullptr,
                            const char* insert6 = nullptr, const char* insert7 = nullptr,
                            const char* insert8 = nullptr, const char* insert9 = nullptr);
    // Writes the common parameters to standard output.
    static void show();

    // Replaces the text by the task's own file name on tasks other than 0.
    static void makeNameUniqueForParallel(char** name);
    // Removes texts equal to an earlier one; the first occurrence of each
    // stays in its place. Frees no text.
    static void removeDublicateStrings(ZYRArray<char*>* list);

    // Free the text or list (for a list of texts: each text, then the list)
    // and set the reference to null.
    static void reinit(char*& text);
    static void reinit(ZYRArray<long>*& list);
    static void reinit(ZYRArray<double>*& list);
    static void reinit(ZYRArray<char*>*& list);

    // A label and a list: numbers on one line, texts one per line.
    static void showParam(const char* label, const ZYRArray<long>* list);
    static void showParam(const char* label, const ZYRArray<double>* list);
    static void showParam(const char* label, const ZYRArray<char*>* list);

    // --- Typed readers of the function parts ---------------------------------
    // A required keyword is matched at error severity (mismatch: 2001) and
    // a failure throws ParamError; an optional one is left for the next read
    // when it does not match. Returned texts and lists are new and belong to
    // the caller.
    //
    // A number is a finite decimal number (a whole one for the integer
    // readers); anything else is message 2240. A number outside the range
    // given is message 2241, which names the range. Both name the keyword,
    // the value and its line, and throw ParamError.
    //
    // A whole number of a parameter file is a 32-bit long, as the programs
    // that take it from the options text hold it: without a range of its
    // own it lies within cvMinInteger and cvMaxInteger, so that no value
    // wraps on its way.
    static constexpr long cvMinInteger = INT32_MIN;
    static constexpr long cvMaxInteger = INT32_MAX;
    static long readInteger(const char* keyword, std::istream& in);
    static long readInteger(const char* keyword, std::istream& in, long low,
                            long high = cvMaxInteger);
    static long readOptionalInteger(const char* keyword, std::istream& in, long defaultValue);
    static long readOptionalInteger(const char* keyword, std::istream& in, long defaultValue,
                                    long low, long high = cvMaxInteger);

    // The allowed reals: from low to high, an open end without its bound.
    struct RealRange {
        double low;
        double high;
        bool lowOpen;
        bool highOpen;
    };
    static const RealRange cvAnyReal;     // every finite number
    static const RealRange cvNotNegative; // 0 or more
    static const RealRange cvPositive;    // above 0
    static const RealRange cvFraction;    // 0 to 1
    static const RealRange cvPercentage;  // 0 to 100
    // A whole number of a command line or an options text: the whole word
    // within low and high. Otherwise message 2240 (no whole number) or 2241
    // (outside the range) names the option and the word; the result is
    // then 0 with value unchanged, else 1.
    static int parseOptionInteger(const char* option, const char* word, long low, long high,
                                  long& value);
    // The same for a real: a finite decimal number within the range.
    static int parseOptionReal(const char* option, const char* word, const RealRange& range,
                               double& value);

    static double readReal(const char* keyword, std::istream& in,
                           const RealRange& range = cvAnyReal);
    static double readOptionalReal(const char* keyword, std::istream& in, double defaultValue,
                                   const RealRange& range = cvAnyReal);
    static int readBoolean(const char* keyword, std::istream& in);
    static int readOptionalBoolean(const char* keyword, std::istream& in, int defaultValue);
    // skipEmpty 1: the rest of the line, or the next non-empty line when it is
    // empty; 0: the rest of the line.
    static char* readString(const char* keyword, std::istream& in, int skipEmpty);
    static char* readOptionalString(const char* keyword, std::istream& in, int skipEmpty);
    static char* readText(const char* keyword, std::istream& in);
    static char* readOptionalText(const char* keyword, std::istream& in);
    static ZYRArray<long>* readArrayOfIntegers(const char* keyword, std::istream& in);
    static ZYRArray<double>* readArrayOfReals(const char* keyword, std::istream& in,
                                              const RealRange& range = cvAnyReal);
    static ZYRArray<double>* readOptionalArrayOfReals(const char* keyword, std::istream& in,
                                                      const RealRange& range = cvAnyReal);
    static ZYRArray<char*>* readArrayOfStrings(const char* keyword, std::istream& in);
    static ZYRArray<char*>* readOptionalArrayOfStrings(const char* keyword, std::istream& in);

protected:
    // The first steps of every entry point: the assertion handler, the
    // argument check and the parameter file's stream (null on failure).
    static std::istream* openEntryStream(long argc, char** argv);
    // The entry point of a function reader: opens the file, reads every
    // part with readAll (which throws ParamError on failure, after which
    // reset runs), and returns the result all tasks agree on: 0 or -2.
    static short readEntry(long argc, char** argv, void (*readAll)(std::istream&), void (*reset)());
    // Replaces the text member by value (which it takes over).
    static void assign(char*& member, char* value);
    // Replaces the common statistics fields by a new list that refers to the
    // texts of the given lists (null lists are skipped).
    static void setStatisticsFields(const ZYRArray<char*>* first, const ZYRArray<char*>* second);
    // A count of a list (one of 0 or less gives an empty list), then the one
    // character after it.
    // Throws when the count cannot be read.
    static long readCount(std::istream& in, const char* keyword);
    // The next token as a number of keyword within the range (2240, 2241,
    // ParamError).
    static long readLong(std::istream& in, const char* keyword, long low = cvMinInteger,
                         long high = cvMaxInteger);
    static double readDouble(std::istream& in, const char* keyword,
                             const RealRange& range = cvAnyReal);
    // A count, then that many reals, into a new list.
    static ZYRArray<double>* readReals(std::istream& in, const char* keyword,
                                       const RealRange& range);
    // The end of an entry point: a reading that failed without an error
    // message gets message 2242 with the line it stopped in; then the stream
    // is closed and the result all tasks agree on is returned.
    static short finishEntry(std::istream* in, short rc);
    // A keyword choice: the value of the word read; 2002 and ParamError
    // when the token is none of the words.
    static long readChoice(const char* keyword, std::istream& in, long n, const char* const* words,
                           const long* values);
    // Text of a possibly null text for listings.
    static const char* text(const char* value) { return value != nullptr ? value : ""; }
};

extern "C" {
// Installs ZYRMsg_AssertHandler; returns the handler installed before.
ZYR_AssertHandler ZYRMiningParameters__initDacc();
// Does nothing; 0.
int ZYRMiningParameters__distributeInput(const char* name);
}

#endif
