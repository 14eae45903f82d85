// Mapping of the run's kernel fields to attribute descriptions.
#include "mining/tree/data/FieldInfo.h"

#include "kernel/fields/ZYRGeneralField.h"
#include "mining/tree/data/CategFtr.h"
#include "mining/tree/program/TreeRun.h"

namespace zyr::tree {

namespace {

// Turns kernel fields into Feature objects and appends them to the caller's array, inputs first
// and the class attribute last. The field type picks CategFtr or Feature, and the name leads to
// the weight. Names must therefore be in FeatureNames, with their weights set, before getFieldInfo
// runs.
bool categorical(const ZYRGeneralField* field) {
    ZYR_FieldType t = field->getFieldType();
    return t == ZYR_FT_CATEGORICAL || t == ZYR_FT_BINARY;
}

std::string nameOf(const ZYRGeneralField* field) {
    // A std::string must not be built from a null pointer, so a field without a name gets the
    // empty one.
    const char* n = field->getName();
    return n != nullptr ? n : "";
}

} // namespace

void getFieldInfo(const std::vector<const ZYRGeneralField*>& inputFields,
                  const ZYRGeneralField* classField, Array<Feature*>& features) {
    for (std::size_t i = 0; i < inputFields.size(); ++i) {
        const ZYRGeneralField* field = inputFields[i];
        std::string name = nameOf(field);
        Feature* f = categorical(field) ? new CategFtr(name, FtrCategorical)
                                        : new Feature(name, FtrContinuous);
        features.insert(f);
        f->fieldIndex = static_cast<int>(i);
        f->attIndex = static_cast<int>(i);
        int index = FeatureNames.lookup(name.c_str());
        // A name without an entry keeps the default weight 1.0.
        if (index >= 0) {
            f->weight = FeatureWeights[index];
        }
    }
    if (classField != nullptr) {
        std::string name = nameOf(classField);
        // Both flags are written together, so exactly one is 1 afterwards; without a class field
        // they keep their earlier values.
        if (categorical(classField)) {
            Classification = 1;
            Regression = 0;
            features.insert(new CategFtr(name, FtrClassification));
        } else {
            Regression = 1;
            Classification = 0;
            features.insert(new Feature(name, FtrRegression));
        }
    }
}

} // namespace zyr::tree
