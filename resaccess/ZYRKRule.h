// ZYRKRule: one entry line of the rule region: group, support, confidence,
// sub-lift, lift, the kind character, and the body and head itemsets.
#ifndef ZYR_RESACCESS_ZYRKRULE_H
#define ZYR_RESACCESS_ZYRKRULE_H

#include "resaccess/ZYRKHandle.h"
#include "resaccess/ZYRKItemset.h"

#include <memory>
#include <string_view>

class ZYRKRule : public ZYRKHandle {
public:
    static constexpr Kind cvKind = cvRule;

    explicit ZYRKRule(std::string_view line);
    ~ZYRKRule() = default;

    // Valid only when both the body and the head hold an item.
    int isValid() const { return ivValid; }
    char type() const { return ivType; }
    long group() const { return ivGroup; }
    float support() const { return ivSupport; }
    float confidence() const { return ivConfidence; }
    float lift() const { return ivLift; }
    float subLift() const { return ivSubLift; }
    ZYRKItemset* body() const { return ivBody.get(); }
    ZYRKItemset* head() const { return ivHead.get(); }

private:
    int ivValid = 0;
    char ivType = 0;
    long ivGroup = 0;
    float ivSupport = -1.0f;
    float ivConfidence = -1.0f;
    float ivLift = -1.0f;
    float ivSubLift = -1.0f;
    std::unique_ptr<ZYRKItemset> ivBody;
    std::unique_ptr<ZYRKItemset> ivHead;
};

#endif
