// Number texts of the statistics program's trace lines.
#include "stats/engine/ZYRStatTrace.h"

#include <charconv>

std::string ZYRStatTrace::number(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
