// Stand-in for the key of taxonomy relations: the relation's own name.
#include "api/rules/ZYRTaxonomyRelation.h"

#include "api/core/ZYRMiningClass.h"

std::string zyrKeyTaxRelName(const ZYRMiningClass* relation) {
    return relation != nullptr ? relation->getName() : std::string();
}
