// ZYRKItemset: parsing one entry line of the itemset region, or the items of
// a part of a rule or pattern.
#include "resaccess/ZYRKItemset.h"

#include "resaccess/ZYRKResUtil.h"

ZYRKItemset::ZYRKItemset(std::string_view text, int statisticsFlag)
    : ZYRKBasicItemset(cvKind, statisticsFlag) {
    if (statisticsFlag == cvOwned) {
        readItemsFromString(text);
        return;
    }
    const char* line = text.data();
    long length = static_cast<long>(text.size());
    long position = 0;
    if (ZYRKResUtil::readNextLong(line, &position, length, &ivGroup) != 0 ||
        ZYRKResUtil::readNextFloat(line, &position, length, &ivSupport) != 0 ||
        ZYRKResUtil::readNextFloat(line, &position, length, &ivSubLift) != 0 ||
        ZYRKResUtil::readNextFloat(line, &position, length, &ivLift) != 0) {
        ivValid = 0;
        return;
    }
    readItemsFromString(text.substr(static_cast<std::size_t>(position)));
}
