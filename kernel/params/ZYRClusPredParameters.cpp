// ZYRClusPredParameters: reader of the layer that clustering and prediction
// share.
#include "kernel/params/ZYRClusPredParameters.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/params/zyrParamWords.h"

#include <iostream>

ZYR_UseMode ZYRClusPredParameters::cvUseMode = ZYR_USE_TRAINING;
ZYRArray<char*>* ZYRClusPredParameters::pcvActiveFields = nullptr;
ZYRArray<char*>* ZYRClusPredParameters::pcvSupplementaryFields = nullptr;
ZYRArray<char*>* ZYRClusPredParameters::pcvOutputFields = nullptr;

void ZYRClusPredParameters::readParameterFile(std::istream& in, const char* algorithm) {
    if (ZYRMiningParameters::readParameterFile(in, algorithm, 0) < 0) {
        throw ParamError(1);
    }
    if (pcvDataSourceInput != nullptr) {
        pcvDataSourceInput->allValuesAreValid(0);
    }
    cvUseMode = static_cast<ZYR_UseMode>(
        readChoice("use-mode", in, 3, ZYRParamWords::useModes, ZYRParamWords::useModeValues));
    reinit(pcvActiveFields);
    pcvActiveFields = readArrayOfStrings("active-fields", in);
    reinit(pcvSupplementaryFields);
    pcvSupplementaryFields = readArrayOfStrings("supplementary-fields", in);
    reinit(pcvOutputFields);
    pcvOutputFields = readArrayOfStrings("output-fields", in);

    if (cvUseMode == ZYR_USE_TRAINING) {
        ZYRMsg::trace(0, 2099, "ZYR_TRAINING_MODE requires multiple passes");
    }
    if (pcvDataSourceInput != nullptr) {
        pcvDataSourceInput->needMultiplePasses(cvUseMode == ZYR_USE_TRAINING ? 1 : 0);
    }
    setStatisticsFields(pcvActiveFields, pcvSupplementaryFields);
    removeDublicateStrings(pcvStatisticsFields);
    completeOutputFields(pcvOutputFields);
}

void ZYRClusPredParameters::show() {
    ZYRMiningParameters::show();
    std::cout << "Clustering/prediction parameters:\n";
    std::cout << "Use mode:           " << cvUseMode << "\n";
    showParam("active fields: ", pcvActiveFields);
    showParam("supplementary fields: ", pcvSupplementaryFields);
    showParam("output fields: ", pcvOutputFields);
}

void ZYRClusPredParameters::reinitStaticVars() {
    ZYRMiningParameters::reinitStaticVars();
    cvUseMode = ZYR_USE_TRAINING;
    reinit(pcvActiveFields);
    reinit(pcvSupplementaryFields);
    reinit(pcvOutputFields);
}
