// ZYRGetRandomSample: the field list of the function
// "GetRandomSample", its check, its lines in the mining-base
// text, the parameter file and the printed form.
#include "api/prep/ZYRGetRandomSample.h"

#include <cstdlib>
#include <istream>
#include <ostream>

// Ties a single whole number, the sampling size, to the shared settings code. Constructors and
// createObject come in the same four forms, the input as a data object or by server, schema and
// name, combined with the output as a data object or by schema and name. Each form only passes its
// arguments on, with the size last. As text the size is one line, which readOwn parses leniently,
// leaving the range to checkParameters.
const char* const ZYRGetRandomSample::cvFunctionName = "GetRandomSample";
const char* const ZYRGetRandomSample::cvKeyPrefix = "GRS";
ZYRGetRandomSample* ZYRGetRandomSample::pcvOriginalPtr = nullptr;

namespace {
using GRS = ZYRGetRandomSample;
constexpr long cvBadSize = 4661;

// Nothing refers to this object by name; it exists for what its construction does when the library
// is loaded. The pointers defined above have constant initialisers, so they already hold their
// values by then.
const ZYRProcessingLoaderRegistration<GRS> cvRegistration;
} // namespace

void GRS::registerLoaders() {
    zyrRegisterProcessingLoader<GRS>();
}

// A constructor returns nothing, so the outcome travels through rc, which goes straight to the
// base class; the empty body leaves it as the base class set it.
GRS::ZYRGetRandomSample(short& rc, const std::string& name, ZYRMiningBase* base, ZYRData& input,
                        const std::string& database, const std::string& tableSpace,
                        ZYR_OutputType outputType, ZYRData& output, ZYR_OutputOption outputOption,
                        const std::string& comment, long samplingSize)
    : ZYRProcessingMember(rc, name, base, input, database, tableSpace, outputType, output,
                          outputOption, comment, samplingSize) {}

GRS::ZYRGetRandomSample(short& rc, const std::string& name, ZYRMiningBase* base,
                        const std::string& server, const std::string& database,
                        const std::string& tableSpace, const std::string& inputSchema,
                        const std::string& inputName, ZYR_OutputType outputType, ZYRData& output,
                        ZYR_OutputOption outputOption, const std::string& comment,
                        long samplingSize)
    : ZYRProcessingMember(rc, name, base, server, database, tableSpace, inputSchema, inputName,
                          outputType, output, outputOption, comment, samplingSize) {}

// The argument after outputType tells this form from the first one: a ZYRData there selects the
// output object, a string the output schema.
GRS::ZYRGetRandomSample(short& rc, const std::string& name, ZYRMiningBase* base, ZYRData& input,
                        const std::string& database, const std::string& tableSpace,
                        ZYR_OutputType outputType, const std::string& outputSchema,
                        const std::string& outputName, ZYR_OutputOption outputOption,
                        const std::string& comment, long samplingSize)
    : ZYRProcessingMember(rc, name, base, input, database, tableSpace, outputType, outputSchema,
                          outputName, outputOption, comment, samplingSize) {}

// Five strings stand in a row from server to inputName, and two more follow outputType. Swapped
// arguments would still compile, so compare the order with the base constructor when changing it.
GRS::ZYRGetRandomSample(short& rc, const std::string& name, ZYRMiningBase* base,
                        const std::string& server, const std::string& database,
                        const std::string& tableSpace, const std::string& inputSchema,
                        const std::string& inputName, ZYR_OutputType outputType,
                        const std::string& outputSchema, const std::string& outputName,
                        ZYR_OutputOption outputOption, const std::string& comment,
                        long samplingSize)
    : ZYRProcessingMember(rc, name, base, server, database, tableSpace, inputSchema, inputName,
                          outputType, outputSchema, outputName, outputOption, comment,
                          samplingSize) {}

// No sampling size is passed, since with this form it has to come from the stream.
GRS::ZYRGetRandomSample(short& rc, ZYRMiningBase* base, std::istream& in)
    : ZYRProcessingMember(rc, base, in) {}

short GRS::createObject(const std::string& name, ZYRMiningBase* base, ZYRData& input,
                        const std::string& database, const std::string& tableSpace,
                        ZYR_OutputType outputType, ZYRData& output, ZYR_OutputOption outputOption,
                        const std::string& comment, long samplingSize, GRS*& out) {
    // Here out comes first, while callers of this class pass it last; the other arguments keep the
    // order of the constructor after rc. The qualifier Pattern:: is needed, because an unqualified
    // call would find only the overloads of this class, none of which begins with out.
    return Pattern::createObject(out, name, base, input, database, tableSpace, outputType, output,
                                 outputOption, comment, samplingSize);
}

short GRS::createObject(const std::string& name, ZYRMiningBase* base, const std::string& server,
                        const std::string& database, const std::string& tableSpace,
                        const std::string& inputSchema, const std::string& inputName,
                        ZYR_OutputType outputType, ZYRData& output, ZYR_OutputOption outputOption,
                        const std::string& comment, long samplingSize, GRS*& out) {
    return Pattern::createObject(out, name, base, server, database, tableSpace, inputSchema,
                                 inputName, outputType, output, outputOption, comment,
                                 samplingSize);
}

short GRS::createObject(const std::string& name, ZYRMiningBase* base, ZYRData& input,
                        const std::string& database, const std::string& tableSpace,
                        ZYR_OutputType outputType, const std::string& outputSchema,
                        const std::string& outputName, ZYR_OutputOption outputOption,
                        const std::string& comment, long samplingSize, GRS*& out) {
    return Pattern::createObject(out, name, base, input, database, tableSpace, outputType,
                                 outputSchema, outputName, outputOption, comment, samplingSize);
}

short GRS::createObject(const std::string& name, ZYRMiningBase* base, const std::string& server,
                        const std::string& database, const std::string& tableSpace,
                        const std::string& inputSchema, const std::string& inputName,
                        ZYR_OutputType outputType, const std::string& outputSchema,
                        const std::string& outputName, ZYR_OutputOption outputOption,
                        const std::string& comment, long samplingSize, GRS*& out) {
    return Pattern::createObject(out, name, base, server, database, tableSpace, inputSchema,
                                 inputName, outputType, outputSchema, outputName, outputOption,
                                 comment, samplingSize);
}

// Both ends belong to the range: 1 and 99 pass, while 0, 100 and -5 are refused.
short GRS::checkParameters(long samplingSize) {
    if (samplingSize > 0 && samplingSize <= 99)
        return 0;
    // The refused number goes along as text, so a size of 100 gives 4661 with "100".
    return assignException(pcvException, -1, cvBadSize, std::to_string(samplingSize));
}

// Sharing the line with the parameter file means that a change to writeParameters also changes
// what readOwn has to understand.
void GRS::saveOwn(std::ostream& out, long samplingSize) {
    writeParameters(out, samplingSize);
}

// The leading number of the line, as the C library reads it ("12abc" is 12,
// "abc" 0, which the check refuses).
void GRS::readOwn(std::istream& in, Own& samplingSize) {
    std::string line;
    // Taking the whole line also consumes what follows the number, so the stream then stands at
    // the next line. At the end of the text the line stays empty and the size becomes 0.
    std::getline(in, line);
    // Base 10 is fixed, so "010" is 10 and not octal 8. A number too large for a long becomes the
    // largest or smallest long, and both lie outside 1 to 99.
    samplingSize = std::strtol(line.c_str(), nullptr, 10);
}

void GRS::writeParameters(std::ostream& out, long samplingSize) {
    out << samplingSize << '\n';
}

// The second line feed leaves a blank line after the entry.
void GRS::printOwn(std::ostream& out, long samplingSize) {
    out << label("sampling size:") << samplingSize << '\n' << '\n';
}
