// ZYRClusPredParameters: the part of a parameter file that clustering and
// prediction share: the use mode and the active, supplementary and output
// fields. The clustering and the prediction layers derive from it.
#ifndef ZYR_KERNEL_PARAMS_ZYRCLUSPREDPARAMETERS_H
#define ZYR_KERNEL_PARAMS_ZYRCLUSPREDPARAMETERS_H

#include "kernel/params/ZYRMiningParameters.h"
#include "kernel/params/ZYRUseMode.h"

class ZYRClusPredParameters : public ZYRMiningParameters {
public:
    ZYRClusPredParameters() = delete;

    static ZYR_UseMode cvUseMode;
    static ZYRArray<char*>* pcvActiveFields;
    static ZYRArray<char*>* pcvSupplementaryFields;
    static ZYRArray<char*>* pcvOutputFields;

    // Reads the common part and this layer; a failure throws ParamError.
    static void readParameterFile(std::istream& in, const char* algorithm);
    static void show();
    static void reinitStaticVars();
};

#endif
