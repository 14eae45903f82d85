// ZYRStatisticsSettings: base of the settings of the six statistical
// functions (factor analysis, principal components, cross correlation,
// correlation matrices, linear regression, univariate curve fit).
//
// A member names its input data, record selections, field lists and
// parameters, and for some functions an output data object. Its run writes
// a kernel parameter file (the common header, the output part when there is
// output data, the function's keyword line and its positional function
// part) and starts the statistics program "zyrstats" with the file and the
// function's method number, always serially.
//
// The base holds what the members repeat: the opening and closing checks,
// the field handling of a run, the writing of the parameter file and the
// mining-base lines of values and lists. Each field list is kept twice: as
// set (saved and returned by get) and as run (recomputed by prepareRun and
// written into the parameter file).
//
// Operations return 0, 1 (warning) or a negative severity, with the message
// in the session's exception.
#ifndef ZYR_API_STATISTICS_ZYRSTATISTICSSETTINGS_H
#define ZYR_API_STATISTICS_ZYRSTATISTICSSETTINGS_H

#include "api/core/ZYRSettings.h"
#include "kernel/params/ZYRUseMode.h"

#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <locale>
#include <set>
#include <string>
#include <vector>

class ZYRData;
class ZYRMiningBase;

using ZYRStringList = std::vector<std::string>;

// Messages the six classes share.
constexpr long ZYR_STAT_COPY = 7205;
constexpr long ZYR_STAT_NOT_FOUND = 7206;
constexpr long ZYR_STAT_INVALID = 7207;
constexpr long ZYR_STAT_TOO_FEW_FIELDS = 7212;
constexpr long ZYR_STAT_RUNNING_JOB = 1574;
constexpr long ZYR_STAT_NO_MEMORY = 1003;

class ZYRStatisticsSettings : public ZYRSettings {
public:
    ZYRStatisticsSettings();
    ~ZYRStatisticsSettings() override;

    virtual std::string usesKey() const = 0;

    // The use mode as the statistics program reads it: "training", "test"
    // or "application".
    static std::string useModeWord(ZYR_UseMode mode);

protected:
    // The common opening of every check: the mining base's own input (and,
    // where the member has one, output) data object, the name (1001), the
    // input data (1200) and the selections (1600).
    static short checkOpening(const std::string& name, ZYRData* input, ZYRData*& ownInput,
                              const Selections& selections, ZYRData* output, ZYRData** ownOutput);
    // The closing check of the members with a training result: outside a
    // load and an import, test and application mode need a stored result of
    // the member's type, else message (-1, the name).
    static short checkTrainingResult(ZYRMiningBase* base, ZYR_UseMode mode,
                                     const std::string& trainingResult, ZYR_ResultType type,
                                     long message);
    // 1017 (-1) when one of the texts holds a line break: each is a line of
    // the parameter file and of the mining-base text.
    static short checkLines(std::initializer_list<const std::string*> texts,
                            std::initializer_list<const ZYRStringList*> lists);

    // What the creating and loading constructors do with a checked value
    // set: the common part of the object, registration and update marks.
    // The result is the state: the registration's code, or the warning of
    // the check when that is 0.
    short registerCreated(const std::string& name, ZYRMiningBase* base, ZYRData* input,
                          const Selections& selections, ZYRData* output, short checkRc);
    short registerLoaded(ZYRMiningBase* base, ZYRData* input, ZYRData* output, short checkRc,
                         short loadWarning);
    // update's common steps after the member's check: the new name, the
    // data objects and the selections; the member stores its values after.
    short updateCommon(const std::string& name, ZYRData* input, const Selections& selections,
                       ZYRData* output, bool hasOutput);

    // --- run preparation ---
    // The field handling of prepareRun: unless the input is written by an
    // earlier element of the same sequence (its "I" or "D" key is in the
    // set), the selections' fields become the parameter fields and restrict
    // narrows the member's run lists to the input's field names with the
    // three steps below. A failure reading the input is recorded (-3).
    short handleFields(const ZYROutputInfoSet& outputInfo,
                       const std::function<short(const std::set<std::string>&)>& restrict);
    // The list restricted to the existing names, in list order, added to
    // the parameter fields.
    ZYRStringList restrictList(const ZYRStringList& list, const std::set<std::string>& names);
    // A required single field: added to the parameter fields when present,
    // else message (-2).
    short requireField(const std::string& field, const std::set<std::string>& names, long message);
    // A run list that must keep a field: restricted, and message (-2) when
    // none is left.
    short restrictRequired(ZYRStringList& run, const std::set<std::string>& names, long message);
    // A run list that may lose all its fields: an empty one stays as it is,
    // else it is restricted and warning message is noted when none is left.
    void restrictOptional(ZYRStringList& run, const std::set<std::string>& names, long message);
    // Records a warning of the field handling; prepareRun goes on and the
    // warning stays the session's message when the preparation succeeds.
    void noteWarning(long message);
    // The end of prepareRun: serial program "zyrstats", result type, result
    // and output checks, the parameter file and the call.
    short finishPrepare(std::string& kernelCall, std::string& copyCall,
                        ZYROutputInfoSet& outputInfo, long traceLevel,
                        const std::vector<std::string>& callStack, const std::string& lastMsgFile,
                        const std::string& statusFile, const std::string& settingsName,
                        ZYR_MiningClass cls, ZYR_ResultType type, bool checksOutput,
                        const ZYRStringList& orderedBy, const char* method,
                        const std::function<short(std::string&)>& functionPart);

    long ivRunWarning = 0;
    // The file names of the current run, set by finishPrepare.
    std::string ivRunResultDataFile;
    std::string ivParameterFile;

    // --- pieces of the function part (C locale, reals as the stream's
    // default of six significant digits) ---
    static void putList(std::ostream& out, const ZYRStringList& list);
    // The data file of the named training result, or a negative code with
    // message (-2, the name) when it is not in the mining base.
    short trainingResultFile(const std::string& name, long message, std::string& file);

    // --- mining-base lines ---
    // Numbers of the text in the C locale while the object writes, whatever
    // the stream's locale.
    class ClassicNumbers {
    public:
        explicit ClassicNumbers(std::ostream& out);
        ~ClassicNumbers();
        ClassicNumbers(const ClassicNumbers&) = delete;
        ClassicNumbers& operator=(const ClassicNumbers&) = delete;

    private:
        std::ostream& ivOut;
        std::locale ivOld;
    };
    static void saveList(std::ostream& out, const ZYRStringList& list);
    // Integers read base 10, a line that is no number reads as 0; reals in
    // the C locale.
    static long readLong(std::istream& in);
    static double readDouble(std::istream& in);
    static std::string readText(std::istream& in);
    static ZYRStringList readList(std::istream& in);
    // The shortest text that reads back to the same value (values that six
    // digits hold keep their "%g" text).
    static std::string realText(double value);
};

#endif
