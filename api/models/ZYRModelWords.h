// Use modes, network models and outlier treatments of the model settings,
// with the words their parameter files carry. The kernel's readers take the
// same words (kernel/params/zyrParamWords.h); the writers here index by value.
#ifndef ZYR_API_MODELS_ZYRMODELWORDS_H
#define ZYR_API_MODELS_ZYRMODELWORDS_H

#include "kernel/params/ZYRUseMode.h"

enum ZYR_NetworkModel { ZYR_DEFAULT_MODEL = 0, ZYR_KOHONEN_MAP = 1, ZYR_BACK_PROPAGATION = 2 };

enum ZYR_OutlierTreatment {
    ZYR_AS_VALID_VALUES = 0,
    ZYR_INCREASING_BUCKET_SIZES = 1,
    ZYR_AS_MISSING_VALUES = 2,
    ZYR_AS_EXTREME_VALUES = 3
};

namespace ZYRModelWords {

// The word of a value, or nullptr for a value outside the enumeration; the
// writers then write the key and its blank and no value.
inline const char* useMode(long v) {
    static const char* const words[] = {"training", "test", "application"};
    return v >= 0 && v < 3 ? words[v] : nullptr;
}

inline const char* networkModel(long v) {
    static const char* const words[] = {"default-model", "kohonen-map", "back-propagation"};
    return v >= 0 && v < 3 ? words[v] : nullptr;
}

inline const char* outlierTreatment(long v) {
    static const char* const words[] = {"as-valid-values", "increasing-bucket-sizes",
                                        "as-missing-values", "as-extreme-values"};
    return v >= 0 && v < 4 ? words[v] : nullptr;
}

} // namespace ZYRModelWords

#endif
