// ZYRNumSelection and its equal and range selections: their parameter lines.
#include "api/core/ZYRNumSelection.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRBase.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>

namespace {
constexpr long cvLineNotWritten = 1603;
} // namespace

ZYRNumSelection::ZYRNumSelection(long first, long second, const std::string& text)
    : ivFirst(first), ivSecond(second), ivText(text) {}

ZYRNumSelection::~ZYRNumSelection() = default;

// Adds nothing to the stream but still checks it, so a closed or failed stream is reported here as
// well.
short ZYRNumSelection::writeParameters(std::ofstream& out) const {
    return written(out);
}

// Reports through the shared last exception. errno is zeroed before the flush so that an older
// error is not given as the reason; if it is still 0 afterwards, a general text stands in.
short ZYRNumSelection::written(std::ofstream& out) {
    if (!out.is_open())
        return assignException(ZYRBase::pcvException, -2, cvLineNotWritten,
                               "the stream is not open");
    // A full device fails only when the buffer goes out.
    errno = 0;
    out.flush();
    if (!out.good()) {
        // Copied at once, as later library calls may change errno.
        const int error = errno;
        return assignException(ZYRBase::pcvException, -2, cvLineNotWritten,
                               error != 0 ? std::strerror(error) : "the stream failed");
    }
    return 0;
}

// to_chars ignores locales, so 1234567 never becomes 1,234,567. A 64-bit long needs at most 20
// characters, which fit in 24, so the conversion cannot run out of room.
std::string ZYRNumSelection::numbers() const {
    char first[24] = {}, second[24] = {};
    const char* firstEnd = std::to_chars(first, first + sizeof first, ivFirst).ptr;
    const char* secondEnd = std::to_chars(second, second + sizeof second, ivSecond).ptr;
    return std::string(first, firstEnd - first) + ' ' + std::string(second, secondEnd - second);
}

bool ZYRNumSelection::breaksLine(const std::string& text) {
    if (text.find_first_of("\r\n") == std::string::npos)
        return false;
    assignException(ZYRBase::pcvException, -1, 1017);
    return true;
}

ZYREqualSelection::ZYREqualSelection(long first, long second, const std::string& value)
    : ZYRNumSelection(first, second, value) {}

// The text is checked before the stream: a value with a line break gives -1 and 1017 even when the
// stream is not open.
short ZYREqualSelection::writeParameters(std::ofstream& out) const {
    if (breaksLine(getValue()))
        return -1;
    if (!out.is_open())
        return written(out);
    out << " Equal " << numbers() << ' ' << getValue() << '\n';
    return written(out);
}

ZYRRangeSelection::ZYRRangeSelection(long first, long second, const std::string& low,
                                     const std::string& high)
    : ZYRNumSelection(first, second, low), ivHigh(high) {}

short ZYRRangeSelection::writeParameters(std::ofstream& out) const {
    // Both ends are checked before the first byte goes out, so a refused selection leaves no
    // partial line.
    if (breaksLine(getLow()) || breaksLine(getHigh()))
        return -1;
    if (!out.is_open())
        return written(out);
    out << " Range " << numbers() << ' ' << getLow() << ' ' << getHigh() << '\n';
    return written(out);
}
