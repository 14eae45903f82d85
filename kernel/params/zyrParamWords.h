// The keyword choices that several parameter classes share, with the values
// they stand for.
#ifndef ZYR_KERNEL_PARAMS_ZYRPARAMWORDS_H
#define ZYR_KERNEL_PARAMS_ZYRPARAMWORDS_H

#include "kernel/params/ZYRMiningParameters.h"

namespace ZYRParamWords {

inline const char* const useModes[] = {"training", "test", "application"};
inline const long useModeValues[] = {0, 1, 2};

inline const char* const networkModels[] = {"default-model", "back-propagation", "kohonen-map"};
inline const long networkModelValues[] = {0, 2, 1};

inline const char* const outlierTreatments[] = {"as-valid-values", "increasing-bucket-sizes",
                                                "as-missing-values", "as-extreme-values"};
inline const long outlierTreatmentValues[] = {0, 1, 2, 3};

// The ranges of the network values that both back-propagation functions
// read. A hidden layer is held as a weight matrix with the next layer, so its
// size is bounded to keep the networks within memory; a momentum of 1 or more
// makes the weight steps grow without end.
inline constexpr long maxHiddenUnits = 1000;
// The window and the forecast horizon of a time series, in records: the
// network has one input per field and window record, and the records of the
// horizon are held in memory.
inline constexpr long maxWindowRecords = 10000;
// The rows and the columns of a feature map: each unit holds a weight per
// input, and each unit is a cluster.
inline constexpr long maxMapSide = 1000;
inline constexpr ZYRMiningParameters::RealRange learnRates = {0.0, 100.0, false, false};
inline constexpr ZYRMiningParameters::RealRange momentums = {0.0, 1.0, false, true};

} // namespace ZYRParamWords

#endif
