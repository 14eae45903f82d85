// ZYRMessageCatalogue: choosing the catalogue file and looking texts up in
// it through the kernel's catalogue layer.
#include "api/core/ZYRMessageCatalogue.h"

#include "api/core/ZYRApiException.h"
#include "api/core/ZYRBase.h"
#include "api/core/ZYRPathNames.h"
#include "kernel/base/ZYRMsg.h"
#include "platform/msgcat/ZYRCatText.h"

#include <iostream>

std::string ZYRMessageCatalogue::ivMsgCat;

namespace {
// Probe number: a catalogue that lacks it is taken as not found.
constexpr long cvProbeNumber = 1000;

bool findRaw(const std::string& catalogue, long number, std::string& raw) {
    if (catalogue.empty())
        return false;
    return ZYRCatText::lookup(catalogue.c_str(), ZYRMessageCatalogue::cvObjectModelSet, number,
                              raw) ||
           ZYRCatText::lookup(catalogue.c_str(), ZYRMessageCatalogue::cvKernelSet, number, raw);
}
} // namespace

const std::string& ZYRMessageCatalogue::resolve(std::string& cache) {
    if (!cache.empty())
        return cache;
    cache = ZYRMsg::pcvMessageCatalogue != nullptr ? ZYRMsg::pcvMessageCatalogue : "";
    std::string raw;
    if (!findRaw(cache, cvProbeNumber, raw)) {
        std::string path;
        if (getPath("ZYR_BIN_DIR", "zyr.cat", path) == 0)
            cache = path;
    }
    if (ZYRBase::debugMode())
        std::cout << "API messagecatalog " << cache << std::endl;
    return cache;
}

bool ZYRMessageCatalogue::lookup(const std::string& catalogue, long number,
                                 const std::array<std::string, 9>& inserts, std::string& text) {
    std::string raw;
    if (!findRaw(catalogue, number, raw))
        return false;
    const char* texts[9];
    for (int i = 0; i < 9; ++i)
        texts[i] = inserts[i].c_str();
    text = ZYRCatText::format(raw, texts);
    return true;
}

std::string ZYRMessageCatalogue::lookupInSet(const std::string& catalogue, int set, long number) {
    std::string raw;
    if (!catalogue.empty())
        ZYRCatText::lookup(catalogue.c_str(), set, number, raw);
    return raw;
}

void ZYRMessageCatalogue::getMessageCatalogue() {
    resolve(ivMsgCat);
}

short ZYRMessageCatalogue::getMessageText(long& number, std::string& text,
                                          const std::string& insert1, const std::string& insert2,
                                          const std::string& insert3, const std::string& insert4,
                                          const std::string& insert5, const std::string& insert6,
                                          const std::string& insert7, const std::string& insert8,
                                          const std::string& insert9) {
    getMessageCatalogue();
    text = ZYRApiException::cvDefaultText;
    lookup(ivMsgCat, number,
           {insert1, insert2, insert3, insert4, insert5, insert6, insert7, insert8, insert9}, text);
    return 0;
}
