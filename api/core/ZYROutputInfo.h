// ZYROutputInfo: a data source that an earlier run of the same run or
// sequence writes. The key is "I" and a data object's name, or "D" and a
// database table's identity string; the second string is the name under
// which the written source is passed on, the flag marks a data object that
// the run switched to input-only use.
#ifndef ZYR_API_CORE_ZYROUTPUTINFO_H
#define ZYR_API_CORE_ZYROUTPUTINFO_H

#include <set>
#include <string>

struct ZYROutputInfo {
    std::string ivKey;
    std::string ivName;
    int ivFlag = 0;

    ZYROutputInfo() = default;
    ZYROutputInfo(std::string key, std::string name = "", int flag = 0)
        : ivKey(std::move(key)), ivName(std::move(name)), ivFlag(flag) {}

    // Records are kept and looked up by their key alone.
    bool operator<(const ZYROutputInfo& other) const { return ivKey < other.ivKey; }
};

using ZYROutputInfoSet = std::set<ZYROutputInfo>;

#endif
