// ZYRKSequence: parsing one sequence line. Each itemset stands between "<<"
// and ">>", every item followed by a blank; itemsets without an item are
// left out.
#include "resaccess/ZYRKSequence.h"

#include "resaccess/ZYRKResUtil.h"

// ivValid stays 0 until the last statement, so a line whose figures cannot be read leaves the
// object invalid, with the fields read before the failure already filled.
ZYRKSequence::ZYRKSequence(std::string_view text) : ZYRKHandle(cvKind) {
    const char* line = text.data();
    long length = static_cast<long>(text.size());
    long position = 0;
    if (ZYRKResUtil::readNextLong(line, &position, length, &ivGroup) != 0 ||
        ZYRKResUtil::readNextFloat(line, &position, length, &ivSupport) != 0 ||
        ZYRKResUtil::readNextFloat(line, &position, length, &ivSubLift) != 0 ||
        ZYRKResUtil::readNextFloat(line, &position, length, &ivLift) != 0) {
        return;
    }
    ivItemsets.reserve(5);
    std::size_t from = static_cast<std::size_t>(position);
    while (true) {
        std::size_t open = text.find("<<", from);
        if (open == std::string_view::npos) {
            break;
        }
        // The search starts past the opening marker. A "<<" without a closing ">>" ends the loop,
        // and the itemsets gathered before it are kept.
        std::size_t close = text.find(">>", open + 2);
        if (close == std::string_view::npos) {
            break;
        }
        // With "<<a b >>" at offset 0, open is 0 and close is 6, so the text passed is the 4
        // characters "a b ".
        auto itemset = std::make_unique<ZYRKItemset>(text.substr(open + 2, close - open - 2),
                                                     ZYRKItemset::cvOwned);
        if (itemset->isValid()) {
            ivItemsets.push_back(std::move(itemset));
        }
        from = close + 2;
    }
    ivValid = ivItemsets.empty() ? 0 : 1;
}

short ZYRKSequence::getItemset(long index, ZYRKItemset** itemset) {
    if (itemset == nullptr) {
        return -2;
    }
    // The range is tested on the signed index, before the cast below would turn a negative one
    // into a huge offset.
    if (index < 0 || index >= itemsetCount()) {
        *itemset = nullptr;
        return -2;
    }
    *itemset = ivItemsets[static_cast<std::size_t>(index)].get();
    return 0;
}
