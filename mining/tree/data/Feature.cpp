// Statistics, validity and the printed head of an attribute description.
#include "mining/tree/data/Feature.h"

#include "kernel/base/ZYRStringUtil.h"

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <ostream>
#include <sstream>

namespace zyr::tree {

namespace {

constexpr std::size_t kMaxInvalid = 256;

// Numbers in the data are read in the C locale whatever LC_NUMERIC is.
locale_t cLocale() {
    static locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    return c;
}

} // namespace

Feature::Feature(std::string n, FtrType t) : type(t), name(std::move(n)) {}

Feature::~Feature() = default;

void Feature::print(std::ostream& out) const {
    out << name << '\n' << static_cast<int>(type) << ' ';
}

std::string Feature::typeString(int t) {
    switch (t) {
    case FtrContinuous:
        return "Continuous";
    case FtrCategorical:
        return "Categorical";
    case FtrClassification:
        return "Classification";
    case FtrRegression:
        return "Regression";
    default:
        return "0";
    }
}

void Feature::updateStats(double value) {
    if (value > maxValue) {
        maxValue = value;
    }
    sum += value;
    count += 1;
    if (value < minValue) {
        minValue = value;
    }
}

namespace {

// The least magnitude that rounds to an infinite single-precision value: the
// largest float and half a unit of its last place.
constexpr double kFloatOverflow = 0x1.ffffffp127;

} // namespace

int Feature::validNumber(double value) const {
    // Zero or a normal double well inside the single-precision range is
    // valid. The tree keeps the value in single precision: one that rounds
    // to an infinite float is invalid, whatever its six-digit text says.
    // Others go through the text: a subnormal one reads back out of range,
    // "nan" and "inf" are no numbers.
    double a = std::fabs(value);
    if (type == FtrContinuous && (a == 0.0 || (a >= 1e-300 && a < 3.4e38))) {
        return 1;
    }
    if (type == FtrContinuous && !(a < kFloatOverflow)) {
        return 0;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return valid(text);
}

int Feature::valid(const std::string& value) const {
    if (type == FtrContinuous) {
        // Like atof with errno cleared: out of range is invalid, text that
        // is not a number reads as 0 and is valid. A text that the standard
        // conversion takes for a number that is not a finite decimal one
        // ("nan", "inf", hexadecimal forms) is invalid too, and so is one
        // that rounds beyond the single precision that the tree holds its
        // values in.
        int saved = errno;
        errno = 0;
        locale_t c = cLocale();
        double v = 0.0;
        char* end = nullptr;
        if (c != static_cast<locale_t>(0)) {
            v = strtod_l(value.c_str(), &end, c);
        } else {
            v = std::strtod(value.c_str(), &end);
        }
        bool ok = errno == 0 && std::isfinite(v) && std::fabs(v) < kFloatOverflow;
        if (ok && end != nullptr) {
            const char* begin = value.c_str();
            while (std::isspace(static_cast<unsigned char>(*begin))) {
                ++begin;
            }
            ok = zyrDecimalPrefix(begin, value.c_str() + value.size()) ==
                 static_cast<std::size_t>(end - begin);
        }
        errno = saved;
        return ok ? 1 : 0;
    }
    if (value.empty()) {
        return 0;
    }
    std::size_t first = value.find_first_not_of(' ');
    std::size_t last = value.find_last_not_of(' ');
    std::string stripped =
        first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    for (int i = 0; i < numInvalid && i < static_cast<int>(invalidValues.size()); ++i) {
        if (stripped.find(invalidValues[static_cast<std::size_t>(i)]) != std::string::npos) {
            return 0;
        }
    }
    return 1;
}

void Feature::readInvalidValues(const std::string& text) {
    invalidValues.clear();
    numInvalid = 0;
    std::istringstream in(text);
    std::string word;
    while (in >> word && invalidValues.size() < kMaxInvalid) {
        invalidValues.push_back(word);
        ++numInvalid;
    }
}

} // namespace zyr::tree
