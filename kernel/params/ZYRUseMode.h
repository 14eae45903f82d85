// ZYR_UseMode: what a classification, clustering or prediction run does with
// its model: train it, test it, or apply it to new data.
#ifndef ZYR_KERNEL_PARAMS_ZYRUSEMODE_H
#define ZYR_KERNEL_PARAMS_ZYRUSEMODE_H

enum ZYR_UseMode { ZYR_USE_TRAINING = 0, ZYR_USE_TEST = 1, ZYR_USE_APPLICATION = 2 };

#endif
