// ZYRClassificationParameters: the part of a parameter file that both
// classification functions share: use mode, input, class and output fields,
// output field names, result files and the error-weight value mapping. The
// tree and the neural classification classes derive from it.
#ifndef ZYR_KERNEL_PARAMS_ZYRCLASSIFICATIONPARAMETERS_H
#define ZYR_KERNEL_PARAMS_ZYRCLASSIFICATIONPARAMETERS_H

#include "kernel/params/ZYRMiningParameters.h"
#include "kernel/params/ZYRUseMode.h"

class ZYRDValueMapping;

class ZYRClassificationParameters : public ZYRMiningParameters {
public:
    ZYRClassificationParameters() = delete;

    static ZYR_UseMode cvUseMode;
    static ZYRArray<char*>* pcvInputFields;
    static ZYRArray<char*>* pcvOutputFields;
    static char* pcvClassOutputField;
    // Read in training and test mode only.
    static char* pcvClassField;
    static char* pcvResultFile;
    static char* pcvInputResultFile;
    static char* pcvClassStrengthField;
    // Belongs to the value-mapping registry.
    static ZYRDValueMapping* pcvErrorWeightVmp;

    // Reads the common part and this layer; a failure throws ParamError.
    static void readParameterFile(std::istream& in, const char* algorithm);
    static void show();
    static void reinitStaticVars();
};

#endif
