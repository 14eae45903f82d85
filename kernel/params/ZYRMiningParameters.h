// ZYRMiningParameters: the parameters of a run, read from the common part of
// its parameter file. Everything is class-level: one run per process. The
// values stay until reinitStaticVars returns them to their reset values.
//
// This file holds the class-level members and their reset; the readers of
// the parameter file add their operations to the same class.
#ifndef ZYR_KERNEL_PARAMS_ZYRMININGPARAMETERS_H
#define ZYR_KERNEL_PARAMS_ZYRMININGPARAMETERS_H

#include "kernel/base/ZYRArray.h"

class ZYRDataSourceInput;
class ZYROutputCursor;

class ZYRMiningParameters {
public:
    ZYRMiningParameters() = delete;

    // Texts are owned (new[]); null means none.
    static char* pcvParameterFileName;
    static char* pcvTBVersion;
    static char* pcvSettingsName;
    // The four file names of the header, made per-task on tasks other than 0.
    static char* pcvMessageFileName;
    static char* pcvLastMessageFileName;
    static char* pcvTraceFileName;
    static char* pcvStatusFileName;
    static long pcvTraceLevel;
    // Contents of the settings file.
    static char* pcvMiningSettings;
    // A mining-class number.
    static long cvMclType;
    // Lines of "callstack", owned with their texts.
    static ZYRArray<char*>* pcvCallStack;
    static char* pcvTempDirectory;
    static char* pcvWorkingDirectory;
    static long cvMemorySize;
    // Also copied into ZYRField::cvMaxNbOfNumericValues.
    static long cvMaxNbOfNumericValues;
    static char* pcvOptions;
    static long cvResultType;
    // The input and the output cursor of the run, owned.
    static ZYRDataSourceInput* pcvDataSourceInput;
    static ZYROutputCursor* pcvOutputCursor;
    // 0 flat file ("UVXFILE"), 1 database table ("Vantra"); not reset.
    static long cvOutputType;
    // Names of the fields whose statistics a function wants, owned.
    static ZYRArray<char*>* pcvStatisticsFields;

    // Returns every class-level value to its reset value: destroys the
    // input, the output cursor and the lists, frees the texts (the
    // last-message file name is kept).
    static void reinitStaticVars();
};

#endif
