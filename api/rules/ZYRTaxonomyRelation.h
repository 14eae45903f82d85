// Taxonomy relations.
//
// Only the key functions that the mining-class root and the mining base need
// are declared so far; the relations themselves come with the rule-mining
// settings.
#ifndef ZYR_API_RULES_ZYRTAXONOMYRELATION_H
#define ZYR_API_RULES_ZYRTAXONOMYRELATION_H

#include <string>

class ZYRMiningClass;

// The key under which a taxonomy relation is held in its mining base's
// collections: the key of the object that the relation's own use relation
// points to (its child category).
std::string zyrKeyTaxRelName(const ZYRMiningClass* relation);

// The key of the relation's parent category.
std::string zyrParentTaxRelName(const ZYRMiningClass* relation);

#endif
