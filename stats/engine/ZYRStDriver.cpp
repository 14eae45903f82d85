// ZYRStDriver: shared steps of the statistics method drivers.
#include "stats/engine/ZYRStDriver.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "stats/engine/ZYRStatTrace.h"

#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Owns the parameter file between readCommon and closeStream. The pointer that readCommon hands
// out refers to this object, so it is valid only until closeStream or the next readCommon.
std::unique_ptr<std::ifstream> cvStream;

std::string placeOf(std::istream& in) {
    return "line " + std::to_string(ZYRBuffer::lineNumber(in)) + " of the parameter file";
}

// The allowed range in words, for message 2241.
std::string rangeText(long low, long high) {
    // LONG_MAX and LONG_MIN stand for an open end: 0 to LONG_MAX, as readNames asks for, reads "0
    // or more". With both ends open the last line prints the two limits.
    if (high == LONG_MAX && low != LONG_MIN) {
        return std::to_string(low) + " or more";
    }
    if (low == LONG_MIN && high != LONG_MAX) {
        return std::to_string(high) + " or less";
    }
    return std::to_string(low) + " to " + std::to_string(high);
}

// A sign and digits alone: a whole number, past the range of a long when the
// parser refused it.
bool wholeDigits(const std::string& text) {
    // Skips one sign at most. The test of i against the size then refuses an empty text and a lone
    // "+", while "-5" passes from its second character on and "12a" fails at the letter.
    std::size_t i = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    return i < text.size() && text.find_first_not_of("0123456789", i) == std::string::npos;
}

} // namespace

short ZYRStDriver::readCommon(long argc, char** argv, std::istream*& stream, const char* source,
                              const char* keyword, long invalidMessage) {
    // Replacing the pointer destroys a stream left from an earlier call. stream is set before any
    // step can fail, so the caller holds a pointer to the new stream on the error returns too.
    cvStream = std::make_unique<std::ifstream>();
    stream = cvStream.get();
    // Here each code other than 0 ends the reading, while after readParameterFile below only a
    // negative one does.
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
    // strcmp compares the whole word in its exact case, so "Training" matches none of the three
    // and useMode keeps its former value.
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
    if (readNumber(in, count, "a count of field names", 0, LONG_MAX) != 0) {
        return 1;
    }
    // A count beyond the names in the file ends at the file's end.
    list = new ZYRArray<char*>(nullptr, ZYRArrayIO<long>::initialCapacity(count));
    for (long i = 0; i < count; ++i) {
        char* name = nullptr;
        if (ZYRBuffer::getLine(in, name, 1, 1) != 0) {
            // The line that failed never reached the list, so it is released here. The names added
            // before it stay in list, which the caller still has to release after code 2.
            delete[] name;
            return 2;
        }
        // The list keeps the pointer itself, which is why name is not deleted on this path.
        list->addAsLast(name);
    }
    return 0;
}

// Numbers are finite decimal numbers, whole ones for counts; a token that
// is none is reported (2240, with its line) and gives 1.
int ZYRStDriver::readNumber(std::istream& in, long& value) {
    return readNumber(in, value, "a number of the statistics part", LONG_MIN, LONG_MAX);
}

int ZYRStDriver::readNumber(std::istream& in, long& value, const char* keyword, long low,
                            long high) {
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    std::string token;
    in >> token;
    long v = 0;
    // Two tests tell a wrong form from a wrong size. "12x" is neither parsed nor all digits and
    // gives 2240; a whole number too long for a long is refused by the parser but is all digits,
    // so it goes on to 2241, as does 7 for a range of 0 to 2.
    bool whole = zyrParseInteger(token, v) != 0;
    if (!whole && !wholeDigits(token)) {
        ZYRMsg::exception(-2, 0, 2240, keyword, token.c_str(), placeOf(in).c_str(),
                          "a whole decimal number");
        return 1;
    }
    if (!whole || v < low || v > high) {
        ZYRMsg::exception(-2, 0, 2241, keyword, token.c_str(), placeOf(in).c_str(),
                          rangeText(low, high).c_str());
        return 1;
    }
    // Stored only after both checks, so a failed read leaves the caller's variable untouched.
    value = v;
    return 0;
}

// Unlike the ranged reader for whole numbers, this one checks the form alone; a caller that needs
// bounds must test the value itself.
int ZYRStDriver::readNumber(std::istream& in, double& value) {
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    std::string token;
    in >> token;
    double v = 0.0;
    if (!zyrParseReal(token, v)) {
        notANumber(in, token, "a finite decimal number");
        return 1;
    }
    value = v;
    return 0;
}

// Loads the whole file first, so that each item is searched from the top and the order of items
// need not follow the file. The first bad figure ends the check. A file that cannot be opened
// gives no lines, hence no item is found and the answer is 0.
short ZYRStDriver::checkFigures(const char* file, std::initializer_list<Figures> items) {
    std::ifstream in(file != nullptr ? file : "");
    std::vector<std::string> lines;
    for (std::string text; std::getline(in, text);) {
        lines.push_back(text);
    }
    // Keeps empty parts, because the row check counts them: "1,,2" gives three parts, "1,2," also
    // three with an empty last one, and an empty line gives one empty part.
    auto split = [](const std::string& text) {
        std::vector<std::string> parts;
        std::size_t from = 0;
        for (std::size_t at; (at = text.find(',', from)) != std::string::npos; from = at + 1) {
            parts.push_back(text.substr(from, at - from));
        }
        parts.push_back(text.substr(from));
        return parts;
    };
    for (const Figures& f : items) {
        // The comma belongs to the search text, so an item called "mean" does not match a line
        // that begins with "means,".
        std::string head = std::string(f.item) + ",";
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (lines[k].compare(0, head.size(), head) != 0) {
                continue;
            }
            // name,array,type,n with the values on the next line; name,matrix,
            // type,rows,columns with a line a row.
            std::vector<std::string> h = split(lines[k]);
            // rows stays 0 for a header of another shape, and then no value is checked.
            // "x,array,real,3" gives one row of 3 values, "x,matrix,real,2,3" two rows of 3.
            long rows = 0;
            long columns = 0;
            std::string type = h.size() > 2 ? h[2] : "";
            if (h.size() > 3 && h[1] == "array") {
                rows = zyrParseInteger(h[3], columns) != 0 && columns > 0 ? 1 : 0;
            } else if (h.size() > 4 && h[1] == "matrix") {
                zyrParseInteger(h[3], rows);
                zyrParseInteger(h[4], columns);
            }
            // Other types hold no figures to check; the break ends the search for this item and
            // goes on to the next.
            if (type != "real" && type != "int") {
                break;
            }
            for (long r = 0; r < rows; ++r) {
                std::size_t at = k + 1 + static_cast<std::size_t>(r);
                // A row must hold the values its header gives: one more or
                // one less would shift every figure read after it.
                std::vector<std::string> tokens =
                    at < lines.size() ? split(lines[at]) : std::vector<std::string>();
                if (static_cast<long>(tokens.size()) != columns) {
                    std::string line = std::to_string(at + 1);
                    std::string got = std::to_string(at < lines.size() ? tokens.size() : 0);
                    std::string want = std::to_string(columns);
                    return ZYRMsg::exception(-2, ZYRStatTrace::cvComponent, 7304, file,
                                             line.c_str(), f.item, got.c_str(), want.c_str());
                }
                for (const std::string& token : tokens) {
                    double v = 0.0;
                    long whole = 0;
                    bool ok = type == "int" ? zyrParseInteger(token, whole) != 0
                                            : zyrParseReal(token, v) != 0;
                    // A whole number is parsed as a long, then moved to v so that one range test
                    // serves both types. Both bounds are included in the range.
                    if (type == "int") {
                        v = static_cast<double>(whole);
                    }
                    if (!ok || v < f.low || v > f.high) {
                        char range[96] = "a finite decimal number";
                        // The bounds are spelled out only when high is below DBL_MAX: a real item
                        // from 0 to 1 gives "a number from 0 to 1".
                        if (f.high < DBL_MAX) {
                            std::snprintf(range, sizeof range, "%s from %.15g to %.15g",
                                          type == "int" ? "a whole number" : "a number", f.low,
                                          f.high);
                        }
                        std::string line = std::to_string(at + 1);
                        return ZYRMsg::exception(-2, ZYRStatTrace::cvComponent, 7301, file,
                                                 line.c_str(), token.c_str(), f.item, range);
                    }
                }
            }
            // Only the first line that matches the item is checked; later ones with the same head
            // are passed over.
            break;
        }
    }
    return 0;
}

// For a value already held as a long; readNumber reports the same message from the token's own
// text.
void ZYRStDriver::outOfRange(std::istream& in, const char* keyword, long value, long low,
                             long high) {
    ZYRMsg::exception(-2, 0, 2241, keyword, std::to_string(value).c_str(), placeOf(in).c_str(),
                      rangeText(low, high).c_str());
}

void ZYRStDriver::notANumber(std::istream& in, const std::string& token, const char* form) {
    ZYRMsg::exception(-2, 0, 2240, "a number of the statistics part", token.c_str(),
                      placeOf(in).c_str(), form);
}

int ZYRStDriver::readLine(std::istream& in, char*& text, int skipEmpty) {
    ZYRMiningParameters::reinit(text);
    return ZYRBuffer::getLine(in, text, skipEmpty, 1) != 0 ? 1 : 0;
}

void ZYRStDriver::showNames(const char* label, const ZYRArray<char*>* list) {
    std::cout << label << "\n";
    // A null list still prints its label, whereas showAdditional prints nothing for a null or an
    // empty one.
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
    // A missing input is passed over here; the run that needs the records has to test for it
    // again.
    if (input != nullptr) {
        input->allValuesAreValid(0);
    }
}
