// ZYRExportFormatKey: validity, order and the debug lines of a key.
#include "api/results/ZYRExportFormatKey.h"

#include "api/core/ZYRBase.h"

#include <iostream>

// Joins a result type and a format name into an ordered key and records in ivState whether the
// pair is usable. The two-argument constructor stores the outcome of checkAttributes, which takes
// its verdict from validate; the setters only ever lower the state to -2. Setting both parts on a
// default key therefore leaves isValid false, although checkAttributes would then return 0.
ZYRExportFormatKey::ZYRExportFormatKey() = default;

ZYRExportFormatKey::ZYRExportFormatKey(ZYR_ResultType type, const std::string& format)
    : ivResultType(type), ivResultFormat(format) {
    ivState = checkAttributes();
}

short ZYRExportFormatKey::validate() const {
    return ivResultType != ZYR_NO_RESULT && !ivResultFormat.empty() ? 0 : -2;
}

short ZYRExportFormatKey::checkAttributes() {
    const short rc = validate();
    if (rc != 0 && ZYRBase::debugMode())
        std::cout << "ZYRExportFormatKey::checkAttributes:\n"
                  << "  ResultType and ResultFormat cannot be blank!!\n"
                  << "  ResultType = " << static_cast<int>(ivResultType) << "\n"
                  << "  ResultFormat = " << ivResultFormat << std::endl;
    return rc;
}

void ZYRExportFormatKey::setResultType(ZYR_ResultType type) {
    ivResultType = type;
    if (type == ZYR_NO_RESULT)
        ivState = -2;
}

void ZYRExportFormatKey::setResultFormat(const std::string& format) {
    ivResultFormat = format;
    if (format.empty()) {
        if (ZYRBase::debugMode())
            std::cout << "ZYRExportFormatKey::setResultFormat: \n"
                      << "  ResultFormat cannot be blank." << std::endl;
        ivState = -2;
    }
}

// The name decides only between equal types, so type 2 with "a" sorts after type 1 with "z".
// Neither key is less than the other exactly when operator== holds, which a sorted container
// needs.
bool ZYRExportFormatKey::operator<(const ZYRExportFormatKey& other) const {
    if (ivResultType != other.ivResultType)
        return static_cast<int>(ivResultType) < static_cast<int>(other.ivResultType);
    return ivResultFormat.compare(other.ivResultFormat) < 0;
}

bool ZYRExportFormatKey::operator==(const ZYRExportFormatKey& other) const {
    return ivResultType == other.ivResultType && ivResultFormat == other.ivResultFormat;
}
