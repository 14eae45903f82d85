// Stand-in for the keys of taxonomy relations: a stand-in relation is named
// "<child>-><parent>"; a name without "->" is its own child key and has no
// parent.
#include "api/rules/ZYRTaxonomyRelation.h"

#include "api/core/ZYRMiningClass.h"

std::string zyrKeyTaxRelName(const ZYRMiningClass* relation) {
    if (relation == nullptr)
        return std::string();
    const std::string name = relation->getName();
    return name.substr(0, name.find("->"));
}

std::string zyrParentTaxRelName(const ZYRMiningClass* relation) {
    if (relation == nullptr)
        return std::string();
    const std::string name = relation->getName();
    const size_t arrow = name.find("->");
    return arrow == std::string::npos ? std::string() : name.substr(arrow + 2);
}
