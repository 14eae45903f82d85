// ZYRKBasicItemset: parsing the items of an itemset, and the item accessors.
#include "resaccess/ZYRKBasicItemset.h"

#include <cstring>

ZYRKBasicItemset::ZYRKBasicItemset(Kind kind, int statisticsFlag)
    : ZYRKHandle(kind), ivStatisticsFlag(statisticsFlag) {
    ivItems.reserve(5);
}

short ZYRKBasicItemset::readItemsFromString(std::string_view text) {
    ivItems.clear();
    const std::size_t length = text.size();
    if (length >= 3) {
        std::size_t position = 0;
        while (true) {
            std::size_t open = text.find('[', position);
            if (open == std::string_view::npos) {
                break;
            }
            std::size_t start = open + 1;
            std::size_t end = std::string_view::npos;
            for (std::size_t j = start; j < length; ++j) {
                if (text[j] == ']' && ((j + 1 < length && text[j + 1] == ' ') || j + 2 == length)) {
                    end = j;
                    break;
                }
            }
            if (end == std::string_view::npos) {
                break;
            }
            ivItems.emplace_back(text.substr(start, end - start));
            position = end + 1;
        }
    }
    ivValid = ivItems.empty() ? 0 : 1;
    if (!ivValid) {
        ivItems = std::vector<std::string>();
        return -2;
    }
    return 0;
}

short ZYRKBasicItemset::getItem(long index, char** item) {
    if (item == nullptr) {
        return -2;
    }
    if (index < 0 || index >= itemCount()) {
        *item = nullptr;
        return -2;
    }
    *item = ivItems[static_cast<std::size_t>(index)].data();
    return 0;
}

char* ZYRKBasicItemset::getItemsetString() const {
    if (ivItems.empty()) {
        return nullptr;
    }
    std::string text;
    for (const std::string& item : ivItems) {
        text += '[';
        text += item;
        text += ']';
    }
    char* out = new char[text.size() + 1];
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}
