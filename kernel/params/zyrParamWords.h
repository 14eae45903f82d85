// The keyword choices that several parameter classes share, with the values
// they stand for.
#ifndef ZYR_KERNEL_PARAMS_ZYRPARAMWORDS_H
#define ZYR_KERNEL_PARAMS_ZYRPARAMWORDS_H

namespace ZYRParamWords {

inline const char* const useModes[] = {"training", "test", "application"};
inline const long useModeValues[] = {0, 1, 2};

inline const char* const networkModels[] = {"default-model", "back-propagation", "kohonen-map"};
inline const long networkModelValues[] = {0, 2, 1};

inline const char* const outlierTreatments[] = {"as-valid-values", "increasing-bucket-sizes",
                                                "as-missing-values", "as-extreme-values"};
inline const long outlierTreatmentValues[] = {0, 1, 2, 3};

} // namespace ZYRParamWords

#endif
