// ZYRTimeSeriesParameters: reader of the "time-series" part.
#include "kernel/params/ZYRTimeSeriesParameters.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDataSourceInput.h"

#include <iostream>
#include <string>

// Reads the time-series settings into class-level state and checks the three field names against
// the data source as it goes. The entry point with program arguments opens the file and hands its
// stream to the stream reader, which runs the common part and then the function part. Inside the
// function part failures travel as ParamError; the stream reader turns them into -2 and resets all
// parameters, so no half-read function part remains.
char* ZYRTimeSeriesParameters::pcvSequenceIdField = nullptr;
char* ZYRTimeSeriesParameters::pcvTimeField = nullptr;
char* ZYRTimeSeriesParameters::pcvTimeFormat = nullptr;
char* ZYRTimeSeriesParameters::pcvValueField = nullptr;
double ZYRTimeSeriesParameters::cvWindowSize = 0.0;
long ZYRTimeSeriesParameters::cvGap = 0;
double ZYRTimeSeriesParameters::cvEpsilon = 0.0;
double ZYRTimeSeriesParameters::cvMatchingFraction = 0.0;
char* ZYRTimeSeriesParameters::pcvResultFile = nullptr;

namespace {

// Reports the field check's message (inserts: data source, field).
[[noreturn]] void fieldError(long number, const ZYRDataSourceInput* input, const char* field) {
    // The message is recorded before the throw, because the exception carries only a code. Null
    // names are replaced by empty texts for the inserts.
    ZYRMsg::exception(-2, 0, number,
                      input != nullptr && input->getName() != nullptr ? input->getName() : "",
                      field != nullptr ? field : "");
    throw ZYRMiningParameters::ParamError(1);
}

} // namespace

// Relies on the common part having set pcvDataSourceInput. The fields looked up in it are not
// kept: only whether the name exists with the right kind matters here.
void ZYRTimeSeriesParameters::readFunctionPart(std::istream& in) {
    ZYRDataSourceInput* input = pcvDataSourceInput;
    assign(pcvSequenceIdField, readString("sequence-id-field", in, 1));
    ZYRCategoricalField* cat = nullptr;
    // A missing data source counts as a failed check, so the same message appears with an empty
    // source name. The sequence id must be discrete and not numeric.
    if (input == nullptr || !input->getDiscreteNonNumericField(pcvSequenceIdField, cat)) {
        fieldError(2032, input, pcvSequenceIdField);
    }
    assign(pcvTimeField, readString("time-field", in, 1));
    ZYRNumericField* num = nullptr;
    // The time field must be discrete and numeric, unlike the value field below, which must be
    // continuous.
    if (input == nullptr || !input->getDiscreteNumericField(pcvTimeField, num)) {
        fieldError(2033, input, pcvTimeField);
    }
    assign(pcvValueField, readString("value-field", in, 1));
    if (input == nullptr || !input->getContinuousField(pcvValueField, num)) {
        fieldError(2011, input, pcvValueField);
    }
    // The keyword is checked by hand and the format is then read as a single token, so a time
    // format cannot contain blanks.
    if (!ZYRBuffer::checkToken(in, "time-format", -2)) {
        throw ParamError(1);
    }
    char* format = nullptr;
    ZYRBuffer::readToken(in, format);
    assign(pcvTimeFormat, format);
    cvEpsilon = readReal("epsilon", in, cvNotNegative);
    cvGap = readInteger("gap", in, 0);
    // The program counts the window in whole values of a 32-bit long.
    static constexpr RealRange windowSizes = {0.0, static_cast<double>(cvMaxInteger), true, false};
    cvWindowSize = readReal("window-size", in, windowSizes);
    cvMatchingFraction = readReal("matching-fraction", in, cvFraction);
    assign(pcvResultFile, readString("result-file", in, 1));

    // The settings write nothing after the result file: a file that ends
    // there has an empty options line.
    char* options = nullptr;
    // peek looks at the next character without taking it, so an options line that does exist is
    // still complete for getLine.
    if (in.peek() == std::char_traits<char>::eof()) {
        options = zyrNewStr("");
    } else if (ZYRBuffer::getLine(in, options, 0, 1) != 0) {
        // The buffer has not been handed to assign yet, so it must be freed here before the throw.
        delete[] options;
        throw ParamError(1);
    }
    assign(pcvOptions, options);
}

short ZYRTimeSeriesParameters::readParameterFile(std::istream& in, int versionFlag) {
    short rc = ZYRMiningParameters::readParameterFile(in, "time-series", versionFlag);
    // A failure of the common part is passed on with its own code, and this function resets
    // nothing in that case.
    if (rc < 0) {
        return rc;
    }
    try {
        readFunctionPart(in);
    } catch (const ParamError&) {
        // Clears the common part as well, although that part was read without error.
        reinitStaticVars();
        return -2;
    }
    return 0;
}

// Reads a plain parameter file, hence the flag 0; headers stored with a result go through the
// stream overload.
short ZYRTimeSeriesParameters::readParameterFile(long argc, char** argv, const char*) {
    std::istream* in = openEntryStream(argc, argv);
    if (argc < 2 || argv == nullptr || argv[1] == nullptr) {
        return -2;
    }
    short rc = -2;
    // If the file could not be opened, rc stays at -2; finishEntry still runs and gives the final
    // code.
    if (in != nullptr) {
        rc = readParameterFile(*in, 0);
    }
    return finishEntry(in, rc);
}

void ZYRTimeSeriesParameters::show() {
    ZYRMiningParameters::show();
    std::cout << "Sequence id field:     " << text(pcvSequenceIdField) << "\n";
    std::cout << "Time field:            " << text(pcvTimeField) << "\n";
    std::cout << "Value field:           " << text(pcvValueField) << "\n";
    std::cout << "Time format:           " << text(pcvTimeFormat) << "\n";
    std::cout << "Epsilon:               " << cvEpsilon << "\n";
    std::cout << "Gap:                   " << cvGap << "\n";
    std::cout << "Window size:           " << cvWindowSize << "\n";
    std::cout << "Matching fraction:     " << cvMatchingFraction << "\n";
    std::cout << "Result file:           " << text(pcvResultFile) << "\n";
    std::cout.flush();
}

// Static functions are not virtual, so the common part is reset only through this explicit call,
// and a call made through the base class would leave the fields below untouched.
void ZYRTimeSeriesParameters::reinitStaticVars() {
    ZYRMiningParameters::reinitStaticVars();
    reinit(pcvSequenceIdField);
    reinit(pcvTimeField);
    reinit(pcvTimeFormat);
    reinit(pcvValueField);
    cvWindowSize = 0.0;
    cvGap = 0;
    cvEpsilon = 0.0;
    cvMatchingFraction = 0.0;
    reinit(pcvResultFile);
}
