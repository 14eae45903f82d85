// ZYRBrowseFormatKey: validity, order and the debug lines of a key.
#include "api/results/ZYRBrowseFormatKey.h"

#include "api/core/ZYRBase.h"

#include <iostream>

// Keeps the state of a key in step with its values: the constructor with arguments and the setters
// store what they are given, run checkAttributes() and keep its result in ivState. A default key
// skips the check and starts at -2. As the check also trims the format name, two keys whose names
// differ only in white space at the end compare equal.
ZYRBrowseFormatKey::ZYRBrowseFormatKey() = default;

ZYRBrowseFormatKey::ZYRBrowseFormatKey(ZYR_ResultType type, const std::string& format,
                                       const std::string& menuText)
    : ivResultType(type), ivResultFormat(format), ivMenuText(menuText) {
    ivState = checkAttributes();
}

short ZYRBrowseFormatKey::checkAttributes() {
    // For "f \t" the last other character is at 0, so the cut starts at 1; a name of white space
    // alone gives npos and is emptied.
    const size_t end = ivResultFormat.find_last_not_of(" \t\r\n\f\v");
    ivResultFormat.erase(end == std::string::npos ? 0 : end + 1);
    short rc = 0;
    if (ivResultType == ZYR_NO_RESULT) {
        if (ZYRBase::debugMode())
            std::cout << "ZYRBrowseFormatKey::checkAttributes -> No Result type " << std::endl;
        rc = -2;
    }
    // No early return above, so debug mode prints both reasons when both apply.
    if (ivResultFormat.empty()) {
        if (ZYRBase::debugMode())
            std::cout << "ZYRBrowseFormatKey::checkAttributes -> Result format is blank "
                      << std::endl;
        rc = -2;
    }
    return rc;
}

void ZYRBrowseFormatKey::setResultType(ZYR_ResultType type) {
    ivResultType = type;
    ivState = checkAttributes();
}

void ZYRBrowseFormatKey::setResultFormat(const std::string& format) {
    ivResultFormat = format;
    ivState = checkAttributes();
}

void ZYRBrowseFormatKey::setMenuText(const std::string& menuText) {
    ivMenuText = menuText;
    ivState = checkAttributes();
}

bool ZYRBrowseFormatKey::operator<(const ZYRBrowseFormatKey& other) const {
    if (ivResultType != other.ivResultType)
        return static_cast<int>(ivResultType) < static_cast<int>(other.ivResultType);
    const int byFormat = ivResultFormat.compare(other.ivResultFormat);
    if (byFormat != 0)
        return byFormat < 0;
    return ivMenuText.compare(other.ivMenuText) < 0;
}

bool ZYRBrowseFormatKey::operator==(const ZYRBrowseFormatKey& other) const {
    return ivResultType == other.ivResultType && ivResultFormat == other.ivResultFormat &&
           ivMenuText == other.ivMenuText;
}
