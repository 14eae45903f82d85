// The RPC program number of client and daemon.
#include "api/rpc/ZYRRpcProgram.h"

#include <cerrno>
#include <cstdlib>

unsigned long zyrRpcProgram() {
    constexpr unsigned long systemProgram = 300361;
    const char* text = std::getenv("ZYR_SERVER_PROGRAM");
    if (text == nullptr || *text == '\0')
        return systemProgram;
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 0);
    if (errno != 0 || *end != '\0' || value == 0 || value > 0xffffffffUL)
        return systemProgram;
    return value;
}
