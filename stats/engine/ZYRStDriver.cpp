// ZYRStDriver: shared steps of the statistics method drivers.
#include "stats/engine/ZYRStDriver.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "stats/engine/ZYRStatTrace.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

namespace {

std::unique_ptr<std::ifstream> cvStream;

} // namespace

short ZYRStDriver::readCommon(long argc, char** argv, std::istream*& stream, const char* source,
                              const char* keyword, long invalidMessage) {
    cvStream = std::make_unique<std::ifstream>();
    stream = cvStream.get();
    short rc = ZYRMiningParameters::commandLineParams(argc, argv, *cvStream);
    if (rc != 0) {
        return rc;
    }
    rc = ZYRMiningParameters::readParameterFile(*cvStream, "statistics-algo", 0);
    // A warning of the kernel's reader (no status file, say) lets the run go on.
    if (rc < 0) {
        ZYRStatTrace::trace(source, "End of parameter reading: rc =" + std::to_string(rc));
        return rc;
    }
    ZYRStatTrace::trace(source, "Read specific parameter");
    if (!ZYRBuffer::checkToken(*cvStream, keyword, -2)) {
        ZYRStatTrace::trace(source, "End of parameter reading: invalid parameter file");
        return ZYRStatTrace::message(-2, invalidMessage);
    }
    return 0;
}

void ZYRStDriver::closeStream() {
    cvStream.reset();
}

void ZYRStDriver::readUseMode(std::istream& in, int& useMode) {
    char* word = nullptr;
    ZYRBuffer::getLine(in, word, 1, 1);
    if (std::strcmp(word, "test") == 0) {
        useMode = 1;
    } else if (std::strcmp(word, "training") == 0) {
        useMode = 0;
    } else if (std::strcmp(word, "application") == 0) {
        useMode = 2;
    }
    delete[] word;
}

int ZYRStDriver::readNames(std::istream& in, ZYRArray<char*>*& list) {
    ZYRMiningParameters::reinit(list);
    long count = 0;
    if (readNumber(in, count) != 0 || count < 0) {
        return 1;
    }
    // A count beyond the names in the file ends at the file's end.
    list = new ZYRArray<char*>(nullptr, ZYRArrayIO<long>::initialCapacity(count));
    for (long i = 0; i < count; ++i) {
        char* name = nullptr;
        if (ZYRBuffer::getLine(in, name, 1, 1) != 0) {
            delete[] name;
            return 2;
        }
        list->addAsLast(name);
    }
    return 0;
}

// Numbers are finite decimal numbers, whole ones for counts; a token that
// is none is reported (2240, with its line) and gives 1.
int ZYRStDriver::readNumber(std::istream& in, long& value) {
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    std::string token;
    in >> token;
    long v = 0;
    if (!zyrParseInteger(token, v)) {
        notANumber(in, token);
        return 1;
    }
    value = v;
    return 0;
}

int ZYRStDriver::readNumber(std::istream& in, double& value) {
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    std::string token;
    in >> token;
    double v = 0.0;
    if (!zyrParseReal(token, v)) {
        notANumber(in, token);
        return 1;
    }
    value = v;
    return 0;
}

void ZYRStDriver::notANumber(std::istream& in, const std::string& token) {
    std::string line = std::to_string(ZYRBuffer::lineNumber(in));
    ZYRMsg::exception(-2, 0, 2240, "a number of the statistics part", token.c_str(), line.c_str());
}

int ZYRStDriver::readLine(std::istream& in, char*& text, int skipEmpty) {
    ZYRMiningParameters::reinit(text);
    return ZYRBuffer::getLine(in, text, skipEmpty, 1) != 0 ? 1 : 0;
}

void ZYRStDriver::showNames(const char* label, const ZYRArray<char*>* list) {
    std::cout << label << "\n";
    if (list != nullptr) {
        for (long i = 0; i < list->numberOfElements(); ++i) {
            std::cout << "     " << (*list)[i] << "\n";
        }
    }
}

void ZYRStDriver::showAdditional(const ZYRArray<char*>* list) {
    if (list == nullptr || list->numberOfElements() == 0) {
        return;
    }
    std::cout << "Additional output fields: \n" << ZYRStatTrace::nameList(*list) << "\n";
}

void ZYRStDriver::startRun(long phase) {
    ZYRMsg::writeStatus(phase, 1, 0.0, 0, 0.0, 0);
    ZYRDataSourceInput* input = ZYRMiningParameters::getDataCursor();
    if (input != nullptr) {
        input->allValuesAreValid(0);
    }
}
