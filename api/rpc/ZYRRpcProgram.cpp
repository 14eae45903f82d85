// The RPC program number of client and daemon.
#include "api/rpc/ZYRRpcProgram.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace {
constexpr unsigned long cvSystemProgram = 300361;
}

bool zyrRpcProgramSetting(unsigned long& program) {
    // Set first, so every false return leaves the default in place; zyrRpcProgram() relies on that
    // when it ignores the result.
    program = cvSystemProgram;
    const char* text = std::getenv("ZYR_SERVER_PROGRAM");
    if (text == nullptr || *text == '\0')
        return true;
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 0);
    // The digit test refuses what strtoul would accept: leading blanks and signs, where "-1" would
    // wrap around.
    if (std::isdigit(static_cast<unsigned char>(*text)) == 0 || errno != 0 || *end != '\0' ||
        value == 0 || value > 0xffffffffUL)
        return false;
    program = value;
    return true;
}

unsigned long zyrRpcProgram() {
    unsigned long program = cvSystemProgram;
    zyrRpcProgramSetting(program);
    return program;
}
