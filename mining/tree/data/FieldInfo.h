// The attribute descriptions of a run, made from its kernel fields: one per
// input field in field order, then the class attribute. The classifier
// calls it once its fields are known.
#ifndef ZYR_MINING_TREE_FIELDINFO_H
#define ZYR_MINING_TREE_FIELDINFO_H

#include "mining/tree/data/Array.h"
#include "mining/tree/data/Feature.h"

#include <vector>

class ZYRGeneralField;

namespace zyr::tree {

// Appends a description for each input field (categorical field types 0 and
// 5 give a CategFtr, others a Feature) with its index and its weight from
// FeatureNames and FeatureWeights; then, with a class field, the class
// attribute, which also sets Classification and Regression.
void getFieldInfo(const std::vector<const ZYRGeneralField*>& inputFields,
                  const ZYRGeneralField* classField, Array<Feature*>& features);

} // namespace zyr::tree

#endif
