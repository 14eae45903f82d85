// ZYRGenericParameters: the function part of a generic kernel
// ("generic-kernel"): its type and subtype, field usages, per-field, global
// and output-field parameters, the output fields and the result file, held in
// class-level members for the program.
#ifndef ZYR_KERNEL_PARAMS_ZYRGENERICPARAMETERS_H
#define ZYR_KERNEL_PARAMS_ZYRGENERICPARAMETERS_H

#include "kernel/params/ZYRMiningParameters.h"

class ZYRDFieldUsage;
class ZYRDFieldParameters;
class ZYRDGlobalParameter;
class ZYRDOutputFieldParameter;

class ZYRGenericParameters : public ZYRMiningParameters {
public:
    ZYRGenericParameters() = delete;

    static char* pcvType;
    static char* pcvSubtype;
    // Lists of owned objects.
    static ZYRArray<ZYRDFieldUsage*>* pcvFieldUsages;
    static ZYRArray<ZYRDFieldParameters*>* pcvFieldParameters;
    static ZYRArray<ZYRDGlobalParameter*>* pcvGlobalParameters;
    static ZYRArray<char*>* pcvOutputFields;
    static ZYRArray<ZYRDOutputFieldParameter*>* pcvOutputFieldParameters;
    static char* pcvResultFile;

    // Reads the file named by argv[1]; the third argument is not used. The
    // common part's code (0 or its warning) on success, negative on failure.
    static short readParameterFile(long argc, char** argv, const char* name);
    static void show();
    static void reinitStaticVars();

private:
    static void readFunctionPart(std::istream& in);
};

#endif
