// The declarations of the functions that function fields may apply, read
// once from the installed declaration file and kept for the process.
#include "api/data/ZYRFunctionDeclaration.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/data/ZYRDataField.h"

#include <string>

// Keeps a map from function name to a heap-allocated declaration, filled from a text file and
// shared by the whole process. Both look-ups call load first, and load returns at once when the
// flag below is 1. Each declaration enters itself in the map from its constructor, and undeclare
// deletes them and resets the flag so that the next look-up reads the file again. A pointer handed
// out by getFunctionDeclaration is therefore valid only until undeclare runs.
std::map<std::string, ZYRFunctionDeclaration*> ZYRFunctionDeclaration::cvFunctionDecls;
// Becomes 1 only after a complete read; a failed load leaves it at 0, so the next look-up tries
// the file again.
int ZYRFunctionDeclaration::cvFunctionsDeclared = 0;

namespace {

const char* const cvDeclarationFile = "zyrdfnct.dcl";

// Takes off blanks only; a tab at either end stays part of the text.
std::string stripped(const std::string& text) {
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return "";
    // For "  sum " the first non-blank is at 2 and the last at 4, so the length is 4 - 2 + 1 = 3
    // and the result is "sum".
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// A line that holds no number counts as 0.
long numberOf(const std::string& line) {
    long value = 0;
    std::vector<std::string> words = zyrWords(line);
    if (words.empty() || !zyrParseLong(words[0], value))
        return 0;
    return value;
}

// The file frees what it declared when the library is unloaded.
struct Release {
    // Objects of one source file are destroyed in reverse order of definition, so the map defined
    // above still exists when this runs. Moving this object above the map would break that.
    ~Release() { ZYRFunctionDeclaration::undeclare(); }
} cvRelease;

} // namespace

ZYRFunctionDeclaration::ZYRFunctionDeclaration() = default;

ZYRFunctionDeclaration::ZYRFunctionDeclaration(std::string name, ZYR_FieldDataType dataType,
                                               ZYR_Cardinality cardinality, long argumentCount,
                                               const std::vector<long>& codes)
    : ivName(std::move(name)), ivDataType(dataType), ivCardinality(cardinality),
      ivArgumentCount(argumentCount), ivCodes(codes) {
    // emplace leaves an existing entry alone, and ivInSet is then false and the creator still owns
    // the object. Once entered, the object belongs to the map, which frees it with delete, so it
    // must come from new.
    ivInSet = cvFunctionDecls.emplace(ivName, this).second;
}

ZYRFunctionDeclaration::~ZYRFunctionDeclaration() = default;

ZYRException* ZYRFunctionDeclaration::getStaticException() {
    return pcvException;
}

short ZYRFunctionDeclaration::get(std::string& name, ZYR_FieldDataType& dataType,
                                  ZYR_Cardinality& cardinality, long& argumentCount,
                                  std::vector<long>& codes) const {
    name = ivName;
    dataType = ivDataType;
    cardinality = ivCardinality;
    argumentCount = ivArgumentCount;
    codes = ivCodes;
    return 0;
}

short ZYRFunctionDeclaration::load() {
    if (cvFunctionsDeclared == 1)
        return 0;
    std::string path;
    short rc = getRemotePath("ZYR_BIN_DIR", "", cvDeclarationFile, path);
    if (rc < 0)
        return rc;
    // An exception left by an earlier call would otherwise look like a failure to open the file in
    // the test below.
    ZYRException::clear(pcvException);
    ZYRIFStream in(path, cvHostName, pcvException);
    if (pcvException != nullptr) {
        rc = pcvException->getSeverity();
        // Callers test for a negative result, so a severity that is not negative is turned into
        // -2.
        return rc < 0 ? rc : -2;
    }
    try {
        std::string line;
        // The file ends the reading: a count larger than the file holds
        // declares only what is there.
        bool more = true;
        // Block 0 holds the categorical functions and block 1 the numeric ones; the end of the
        // file stops both loops through more.
        for (int block = 0; block < 2 && more; ++block) {
            more = zyrReadLine(in, line);
            const long n = more ? numberOf(line) : 0;
            for (long i = 0; i < n && more; ++i) {
                std::string name, count, codesLine;
                more = zyrReadLine(in, name);
                if (!more)
                    break;
                zyrReadLine(in, count);
                // When the file ends at this line the function is still declared, without codes,
                // and the loops stop afterwards.
                more = zyrReadLine(in, codesLine);
                std::vector<std::string> words = zyrWords(codesLine);
                std::vector<long> codes;
                long k = 0;
                if (!words.empty())
                    zyrParseLong(words[0], k);
                // Word 0 is the count, so codes start at word 1. "2 1 6" gives the codes 1 and 6,
                // while "3 1" gives only 1 because the words run out first.
                for (long c = 1; c <= k && c < static_cast<long>(words.size()); ++c) {
                    long code = 0;
                    zyrParseLong(words[c], code);
                    codes.push_back(code);
                }
                auto* declaration = new ZYRFunctionDeclaration(
                    stripped(name), block == 0 ? ZYR_CategoricalData : ZYR_NumericData, 0,
                    numberOf(count), codes);
                // The first declaration of a name wins.
                if (!declaration->inSet())
                    delete declaration;
            }
        }
    } catch (const std::exception& e) {
        in.close();
        // Drops the declarations made before the failure, so that a later load starts from an
        // empty map.
        undeclare();
        return assignException(pcvException, -2, &e);
    }
    in.close();
    cvFunctionsDeclared = 1;
    return 0;
}

const ZYRFunctionDeclaration*
ZYRFunctionDeclaration::getFunctionDeclaration(const std::string& name) {
    // A failed load gives null just as an unknown name does; the caller cannot tell them apart by
    // the result.
    if (load() < 0)
        return nullptr;
    auto it = cvFunctionDecls.find(name);
    return it != cvFunctionDecls.end() ? it->second : nullptr;
}

std::set<std::string> ZYRFunctionDeclaration::getAllFunctionNames() {
    std::set<std::string> names;
    if (load() < 0)
        return names;
    for (const auto& [name, declaration] : cvFunctionDecls)
        names.insert(name);
    return names;
}

void ZYRFunctionDeclaration::decodeArgType(long code, ZYR_Cardinality& cardinality,
                                           int& numericAllowed, int& categoricalAllowed) {
    // Code 6 gives 6 / 4 = 1, (6 / 2) % 2 = 1 and 6 % 2 = 0: multiple cardinality and numeric
    // values, but no categorical ones.
    cardinality = code / 4 != 0 ? 1 : 0;
    numericAllowed = static_cast<int>((code / 2) % 2);
    categoricalAllowed = static_cast<int>(code % 2);
}

void ZYRFunctionDeclaration::undeclare() {
    // The map holds plain pointers, so clear alone would leak the declarations.
    for (auto& [name, declaration] : cvFunctionDecls)
        delete declaration;
    cvFunctionDecls.clear();
    cvFunctionsDeclared = 0;
}

extern "C" void ZYRUndeclareFunctions() {
    if (ZYRFunctionDeclaration::functionsDeclared() == 1)
        ZYRFunctionDeclaration::undeclare();
}
