// ZYRExportFormat: validity, order and the debug lines of an export format.
#include "api/results/ZYRExportFormat.h"

#include "api/core/ZYRBase.h"

#include <iostream>

// Holds one transformer record and its state. update() is the one place that fills all the values
// and sets the state; the constructor with values goes through it, and get() hands the same values
// back. Formats made in the other two ways stay at -2 until update() accepts a full set.
ZYRExportFormat::ZYRExportFormat() = default;

ZYRExportFormat::ZYRExportFormat(const ZYRExportFormatKey& key) : ivKey(key) {}

ZYRExportFormat::ZYRExportFormat(short& rc, ZYR_ResultType type, const std::string& format,
                                 const std::string& transformerName,
                                 const std::string& transformerParms) {
    rc = update(type, format, transformerName, transformerParms);
}

short ZYRExportFormat::update(ZYR_ResultType type, const std::string& format,
                              const std::string& transformerName,
                              const std::string& transformerParms) {
    // The key is built anew, not changed through its setters, because those never make an invalid
    // key valid again.
    ivKey = ZYRExportFormatKey(type, format);
    ivTransformerName = transformerName;
    ivTransformerParms = transformerParms;
    ivState = checkAttributes();
    return ivState;
}

// The values are handed out even when the state is -2, so the caller has to look at the return
// value.
short ZYRExportFormat::get(ZYR_ResultType& type, std::string& format, std::string& transformerName,
                           std::string& transformerParms) const {
    type = ivKey.resultType();
    format = ivKey.resultFormat();
    transformerName = ivTransformerName;
    transformerParms = ivTransformerParms;
    return ivState;
}

short ZYRExportFormat::checkAttributes() {
    if (ivKey.isValid() && !ivTransformerName.empty() && !ivTransformerParms.empty())
        return 0;
    if (ZYRBase::debugMode())
        std::cout << "ZYRExportFormat::checkAttributes: \n"
                  << "  Format is invalid...\n"
                  << "  ivKey.isValid() returns " << (ivKey.isValid() ? 1 : 0) << "\n"
                  << "  ivTransformerParms = " << ivTransformerParms << "\n"
                  << "  ivTransformerName = " << ivTransformerName << std::endl;
    return -2;
}

// Parameters and state play no part in the order, so two formats can be unequal although neither
// sorts before the other.
bool ZYRExportFormat::operator<(const ZYRExportFormat& other) const {
    const int byName = ivTransformerName.compare(other.ivTransformerName);
    if (byName != 0)
        return byName < 0;
    return ivKey < other.ivKey;
}

bool ZYRExportFormat::operator==(const ZYRExportFormat& other) const {
    return ivTransformerName == other.ivTransformerName && ivKey == other.ivKey &&
           ivState == other.ivState && ivTransformerParms == other.ivTransformerParms;
}

// The reference points into the format and is good only as long as that object lives.
const ZYRExportFormatKey& key(const ZYRExportFormat& format) {
    return format.key();
}
