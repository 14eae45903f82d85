// ZYRGetRandomSample: the data-preparation settings (class 32, code "GRS")
// that write a random sample of the rows of the input table or view into the
// output: each row is kept with the probability its one parameter gives, the
// sampling size, a percentage from 1 to 99.
#ifndef ZYR_API_PREP_ZYRGETRANDOMSAMPLE_H
#define ZYR_API_PREP_ZYRGETRANDOMSAMPLE_H

#include "api/prep/ZYRProcessingMember.h"

#include <iosfwd>
#include <string>

// Declares settings whose own parameter is a plain long, handed to the shared template as its
// second argument. The class passes itself as the first argument, which lets the template reach
// the static constants and functions below without virtual calls. An object comes from a
// constructor, which reports through rc, or from createObject, which returns the code and delivers
// the object in its last argument. Both offer the same four forms, so a new argument has to be
// added to all eight declarations and their definitions.
class ZYRGetRandomSample : public ZYRProcessingMember<ZYRGetRandomSample, long> {
public:
    using Own = long;
    // The reader registered for this class goes by the same number, 32.
    static constexpr ZYR_MiningClass cvMiningClass = 32;
    static constexpr ZYR_MiningClass cvPatternClass = 32;
    // One code serves these three cases, while 4661 is kept for a size out of range, so a caller
    // can tell the two kinds of failure apart.
    static constexpr long cvInvalidObjectMsg = 4660;
    static constexpr long cvNotFoundMsg = 4660;
    static constexpr long cvCopyMsg = 4660;
    // The integer constants above are complete in the class; these pointers get their values in
    // the source file.
    static const char* const cvFunctionName;
    static const char* const cvKeyPrefix;
    // One pointer for the whole class, not one per object. It starts as null and can be changed,
    // unlike the constants around it.
    static ZYRGetRandomSample* pcvOriginalPtr;

    // Test rc after construction, as there is no other return value. Both tables are passed as
    // references, so the two data objects must exist before the call.
    ZYRGetRandomSample(short& rc, const std::string& name, ZYRMiningBase* base, ZYRData& input,
                       const std::string& database, const std::string& tableSpace,
                       ZYR_OutputType outputType, ZYRData& output, ZYR_OutputOption outputOption,
                       const std::string& comment, long samplingSize);
    // The input is given by name here, so the server has to be passed as well; the forms with an
    // input object have no such argument.
    ZYRGetRandomSample(short& rc, const std::string& name, ZYRMiningBase* base,
                       const std::string& server, const std::string& database,
                       const std::string& tableSpace, const std::string& inputSchema,
                       const std::string& inputName, ZYR_OutputType outputType, ZYRData& output,
                       ZYR_OutputOption outputOption, const std::string& comment,
                       long samplingSize);
    ZYRGetRandomSample(short& rc, const std::string& name, ZYRMiningBase* base, ZYRData& input,
                       const std::string& database, const std::string& tableSpace,
                       ZYR_OutputType outputType, const std::string& outputSchema,
                       const std::string& outputName, ZYR_OutputOption outputOption,
                       const std::string& comment, long samplingSize);
    // No ZYRData is involved: strings alone describe both tables.
    ZYRGetRandomSample(short& rc, const std::string& name, ZYRMiningBase* base,
                       const std::string& server, const std::string& database,
                       const std::string& tableSpace, const std::string& inputSchema,
                       const std::string& inputName, ZYR_OutputType outputType,
                       const std::string& outputSchema, const std::string& outputName,
                       ZYR_OutputOption outputOption, const std::string& comment,
                       long samplingSize);
    // The constructors are declared one by one and not inherited, so a form added to the base
    // class does not appear here by itself.
    ZYRGetRandomSample(short& rc, ZYRMiningBase* base, std::istream& in);

    // The four forms of the constructors, the new object in out.
    static short createObject(const std::string& name, ZYRMiningBase* base, ZYRData& input,
                              const std::string& database, const std::string& tableSpace,
                              ZYR_OutputType outputType, ZYRData& output,
                              ZYR_OutputOption outputOption, const std::string& comment,
                              long samplingSize, ZYRGetRandomSample*& out);
    // The size stands just before out, in the place where the constructors end.
    static short createObject(const std::string& name, ZYRMiningBase* base,
                              const std::string& server, const std::string& database,
                              const std::string& tableSpace, const std::string& inputSchema,
                              const std::string& inputName, ZYR_OutputType outputType,
                              ZYRData& output, ZYR_OutputOption outputOption,
                              const std::string& comment, long samplingSize,
                              ZYRGetRandomSample*& out);
    static short createObject(const std::string& name, ZYRMiningBase* base, ZYRData& input,
                              const std::string& database, const std::string& tableSpace,
                              ZYR_OutputType outputType, const std::string& outputSchema,
                              const std::string& outputName, ZYR_OutputOption outputOption,
                              const std::string& comment, long samplingSize,
                              ZYRGetRandomSample*& out);
    // These overloads hide any createObject of the base classes for callers who go through this
    // class.
    static short createObject(const std::string& name, ZYRMiningBase* base,
                              const std::string& server, const std::string& database,
                              const std::string& tableSpace, const std::string& inputSchema,
                              const std::string& inputName, ZYR_OutputType outputType,
                              const std::string& outputSchema, const std::string& outputName,
                              ZYR_OutputOption outputOption, const std::string& comment,
                              long samplingSize, ZYRGetRandomSample*& out);

    // 4661 (-1, the size) outside 1 to 99.
    static short checkParameters(long samplingSize);
    using ZYRProcessingSettings::checkParameters;

    // There is no mining base argument, because the line is the same for an export and for an
    // ordinary save.
    static void saveOwn(std::ostream& out, long samplingSize);
    // Nothing is returned, so a line without a leading number shows up only as the value 0, which
    // checkParameters refuses.
    static void readOwn(std::istream& in, Own& samplingSize);
    // The size is an argument and not taken from an object, so a value can be written before any
    // settings object holds it.
    static void writeParameters(std::ostream& out, long samplingSize);
    static void printOwn(std::ostream& out, long samplingSize);

    // The mining base's reader of class 32, registered when the library is
    // loaded.
    static void registerLoaders();
};

#endif
