// ZYRClassificationParameters: reader of the classification layer and the
// entry point of both classification functions.
#include "kernel/params/ZYRClassificationParameters.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/input/ZYRDValueMapping.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/params/zyrParamWords.h"

#include <iostream>

ZYR_UseMode ZYRClassificationParameters::cvUseMode = ZYR_USE_TRAINING;
ZYRArray<char*>* ZYRClassificationParameters::pcvInputFields = nullptr;
ZYRArray<char*>* ZYRClassificationParameters::pcvOutputFields = nullptr;
char* ZYRClassificationParameters::pcvClassOutputField = nullptr;
char* ZYRClassificationParameters::pcvClassField = nullptr;
char* ZYRClassificationParameters::pcvResultFile = nullptr;
char* ZYRClassificationParameters::pcvInputResultFile = nullptr;
char* ZYRClassificationParameters::pcvClassStrengthField = nullptr;
ZYRDValueMapping* ZYRClassificationParameters::pcvErrorWeightVmp = nullptr;

void ZYRClassificationParameters::readParameterFile(std::istream& in, const char* algorithm) {
    if (ZYRMiningParameters::readParameterFile(in, algorithm, 0) < 0) {
        throw ParamError(1);
    }
    if (pcvDataSourceInput != nullptr) {
        pcvDataSourceInput->allValuesAreValid(0);
    }

    cvUseMode = static_cast<ZYR_UseMode>(
        readChoice("use-mode", in, 3, ZYRParamWords::useModes, ZYRParamWords::useModeValues));
    if (cvUseMode == ZYR_USE_TRAINING) {
        ZYRMsg::trace(0, 2099, "ZYR_TRAINING_MODE requires multiple passes");
    }
    if (pcvDataSourceInput != nullptr) {
        pcvDataSourceInput->needMultiplePasses(cvUseMode == ZYR_USE_TRAINING ? 1 : 0);
    }

    reinit(pcvInputFields);
    pcvInputFields = readArrayOfStrings("input-fields", in);
    reinit(pcvClassField);
    if (cvUseMode != ZYR_USE_APPLICATION) {
        pcvClassField = readString("class-field", in, 1);
    }
    setStatisticsFields(pcvInputFields, nullptr);
    if (pcvClassField != nullptr) {
        pcvStatisticsFields->addAsLast(pcvClassField);
    }
    removeDublicateStrings(pcvStatisticsFields);

    reinit(pcvOutputFields);
    pcvOutputFields = readArrayOfStrings("output-fields", in);
    completeOutputFields(pcvOutputFields);

    assign(pcvClassOutputField, readOptionalString("class-output-field", in, 1));
    assign(pcvClassStrengthField, readOptionalString("class-strength-field", in, 1));
    assign(pcvInputResultFile, readOptionalString("input-result-file", in, 1));
    assign(pcvResultFile, readString("result-file", in, 1));

    // The name stands on its keyword's line; an empty one names no mapping.
    pcvErrorWeightVmp = nullptr;
    char* name = readOptionalString("error-weight-vmp", in, 0);
    if (name != nullptr && name[0] != '\0') {
        pcvErrorWeightVmp = ZYRDValueMapping::get(name);
        if (pcvErrorWeightVmp == nullptr) {
            ZYRMsg::exception(-2, 0, 2016, name);
            delete[] name;
            throw ParamError(1);
        }
    }
    delete[] name;
}

void ZYRClassificationParameters::show() {
    ZYRMiningParameters::show();
    std::cout << "Classification parameters:\n";
    showParam("input fields: ", pcvInputFields);
    std::cout << "class field:              " << text(pcvClassField) << "\n";
    showParam("output fields: ", pcvOutputFields);
    std::cout << "class output field:       " << text(pcvClassOutputField) << "\n";
    std::cout << "class strength field:     " << text(pcvClassStrengthField) << "\n";
    std::cout << "Input Result File:        " << text(pcvInputResultFile) << "\n";
    std::cout << "Use mode:           " << cvUseMode << "\n";
    std::cout << "Result File:        " << text(pcvResultFile) << "\n";
    std::cout << "Error Weights Value Map: " << (pcvErrorWeightVmp != nullptr ? "yes" : "no")
              << "\n";
}

void ZYRClassificationParameters::reinitStaticVars() {
    ZYRMiningParameters::reinitStaticVars();
    cvUseMode = ZYR_USE_TRAINING;
    reinit(pcvInputFields);
    reinit(pcvOutputFields);
    reinit(pcvClassOutputField);
    reinit(pcvClassField);
    reinit(pcvResultFile);
    reinit(pcvInputResultFile);
    reinit(pcvClassStrengthField);
    pcvErrorWeightVmp = nullptr;
}
