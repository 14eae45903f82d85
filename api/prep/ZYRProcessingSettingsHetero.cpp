// ZYRProcessingSettings: the readers of the tagged section in which a
// mining base may keep the data-preparation settings of every class, each
// object behind its three-letter code; loadHeteroV1 reads the section of the
// old mining-base format.
//
// The member classes put their readers into the table when they register
// their section loaders (ZYRProcessingMember.h); the codes keep the order in
// which the readers compare them.
#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/prep/ZYRProcessingLines.h"
#include "api/prep/ZYRProcessingSettings.h"

#include <cstring>
#include <string>

namespace {
constexpr long cvReadFailed = 1007;
constexpr long cvBadForm = 4703;
constexpr ZYR_MiningClass cvSectionClass = 15;

struct TaggedEntry {
    const char* code;
    ZYRProcessingSettings::TaggedLoader load;
    ZYRProcessingSettings::TaggedLoaderV1 loadV1;
};

// Constant-initialized, so that registrations from other sources at load
// time find it ready.
TaggedEntry cvTagged[] = {
    {"DRN", nullptr, nullptr}, {"DIQ", nullptr, nullptr}, {"JDS", nullptr, nullptr},
    {"GRP", nullptr, nullptr}, {"GRS", nullptr, nullptr}, {"FRD", nullptr, nullptr},
    {"FFD", nullptr, nullptr}, {"SQL", nullptr, nullptr}, {"CVL", nullptr, nullptr},
    {"CRF", nullptr, nullptr}, {"AGG", nullptr, nullptr}, {"FRU", nullptr, nullptr},
    {"DUR", nullptr, nullptr}, {"PIV", nullptr, nullptr}, {"ENV", nullptr, nullptr},
    {"MVL", nullptr, nullptr}, {"CLU", nullptr, nullptr}, {"EMV", nullptr, nullptr},
    {"CDS", nullptr, nullptr},
};

const TaggedEntry* find(const std::string& code) {
    for (const TaggedEntry& entry : cvTagged)
        if (code == entry.code)
            return &entry;
    return nullptr;
}

// Reads the section; old chooses the loader of the old format.
short loadTagged(ZYRIFStream& in, ZYRMiningBase* base, bool old) {
    std::string line;
    if (!zyrReadLine(in, line))
        return 0;
    const long count = zyrLeadingNumber(line);
    short result = 0;
    bool warned = false;
    // The count never drives reading past the text: a missing code line
    // fails the stream.
    for (long i = 0; i < count; ++i) {
        if (!std::getline(in, line))
            break;
        const TaggedEntry* entry = find(line);
        const bool known =
            entry != nullptr && (old ? entry->loadV1 != nullptr : entry->load != nullptr);
        // An unknown object's own lines cannot be skipped: its length is
        // not known.
        if (!known)
            return assignException(ZYRBase::pcvException, -3, cvBadForm);
        result = old ? entry->loadV1(in, base) : entry->load(in, base);
        if (result < 0)
            return result;
        if (result == 1)
            warned = true;
    }
    if (in.fail() || in.bad())
        return assignException(ZYRBase::pcvException, -3, cvReadFailed);
    return warned ? 1 : 0;
}

short loadOldSection(ZYRIFStream& in, ZYRMiningBase* base) {
    return ZYRProcessingSettings::loadHeteroV1(in, base);
}

// The old loader takes the data-preparation slot when the library loads.
[[maybe_unused]] const bool cvOldRegistered = [] {
    ZYRRegisterOldSectionLoader(cvSectionClass, loadOldSection);
    return true;
}();
} // namespace

void ZYRProcessingSettings::registerTaggedLoader(const char* code, TaggedLoader load,
                                                 TaggedLoaderV1 loadV1) {
    for (TaggedEntry& entry : cvTagged)
        if (std::strcmp(entry.code, code) == 0) {
            entry.load = load;
            entry.loadV1 = loadV1;
        }
    ZYRRegisterOldSectionLoader(cvSectionClass, loadOldSection);
}

short ZYRProcessingSettings::loadHetero(ZYRIFStream& in, ZYRMiningBase* base) {
    return loadTagged(in, base, false);
}

short ZYRProcessingSettings::loadHeteroV1(ZYRIFStream& in, ZYRMiningBase* base) {
    return loadTagged(in, base, true);
}
