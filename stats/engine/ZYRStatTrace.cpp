// Number texts of the statistics program's trace lines.
#include "stats/engine/ZYRStatTrace.h"

#include <charconv>
#include <cmath>

bool ZYRStatTrace::cvNonFiniteTraced = false;

std::string ZYRStatTrace::number(double value) {
    if (!std::isfinite(value)) {
        cvNonFiniteTraced = true;
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
