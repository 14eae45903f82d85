// The executor's dispatch table: the nineteen function codes in the order
// they are searched, the function name each class loads its file with, and
// the factory that constructs the class (null while the class is missing,
// so that its code ends as an unknown code).
#ifndef ZYR_PREP_ZYRPDISPATCH_H
#define ZYR_PREP_ZYRPDISPATCH_H

#include "prep/ZYRPParameterSettings.h"

#include <cstddef>
#include <fstream>
#include <string>

using ZYRPFactory = ZYRPParameterSettings* (*)(short& rc, std::ifstream& in);

struct ZYRPDispatchEntry {
    const char* code;
    const char* functionName;
    ZYRPFactory factory;
};

constexpr std::size_t zyrpDispatchSize = 19;
extern const ZYRPDispatchEntry zyrpDispatchTable[zyrpDispatchSize];

// The entry of an upper-cased code with a factory, or null.
const ZYRPDispatchEntry* zyrpFindFunction(const std::string& upperCode);

#endif
