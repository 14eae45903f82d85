// ZYRKRule: parsing one rule line. The writer puts the body, three blanks,
// "==>", three blanks and the head after the kind character; the body is
// the text up to the character just before "==>", the head the text after
// "==>".
#include "resaccess/ZYRKRule.h"

#include "resaccess/ZYRKResUtil.h"

ZYRKRule::ZYRKRule(std::string_view text) : ZYRKHandle(cvKind) {
    const char* line = text.data();
    long length = static_cast<long>(text.size());
    long position = 0;
    if (ZYRKResUtil::readNextLong(line, &position, length, &ivGroup) != 0 ||
        ZYRKResUtil::readNextFloat(line, &position, length, &ivSupport) != 0 ||
        ZYRKResUtil::readNextFloat(line, &position, length, &ivConfidence) != 0 ||
        ZYRKResUtil::readNextFloat(line, &position, length, &ivSubLift) != 0 ||
        ZYRKResUtil::readNextFloat(line, &position, length, &ivLift) != 0 ||
        ZYRKResUtil::readNextChar(line, &position, length, &ivType) != 0) {
        return;
    }
    const std::size_t start = static_cast<std::size_t>(position);
    const std::size_t arrow = text.find("==>", start);
    if (arrow == std::string_view::npos) {
        return;
    }
    std::string_view bodyText;
    if (arrow > start + 1) {
        bodyText = text.substr(start, arrow - 1 - start);
    }
    std::string_view headText;
    if (arrow + 3 < text.size()) {
        headText = text.substr(arrow + 3);
    }
    ivBody = std::make_unique<ZYRKItemset>(bodyText, ZYRKItemset::cvOwned);
    ivHead = std::make_unique<ZYRKItemset>(headText, ZYRKItemset::cvOwned);
    if (!ivBody->isValid() || !ivHead->isValid()) {
        ivBody.reset();
        ivHead.reset();
        return;
    }
    ivValid = 1;
}
