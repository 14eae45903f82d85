// ZYRClassifySettings: the run preparation (field checks, program, result
// type, call line), the whole kernel parameter file with its common, tree
// and neural function parts, and the texts a run carries along.
#include "api/models/ZYRClassifySettings.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYROFStream.h"
#include "api/core/ZYRUseRel.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRValueMapping.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/models/ZYRModelSettingsSupport.h"
#include "api/results/ZYRResult.h"

#include <exception>

using namespace zyrmodels;

namespace {
constexpr long cvNoInputField = 1808;
constexpr long cvNoOutputField = 1809;
constexpr long cvClassFieldMissing = 1810;
constexpr long cvInputResultMissing = 1811;
constexpr long cvTypeZero = 1815;
constexpr long cvUnknownType = 1816;
constexpr long cvNoWord = 1824;
} // namespace

bool ZYRClassifySettings::fieldChecksSkipped(const ZYROutputInfoSet& outputInfo) const {
    ZYRData* input = getInputData();
    if (input == nullptr)
        return false;
    if (outputInfo.count(ZYROutputInfo("I" + input->getName())) != 0)
        return true;
    const std::string identity = input->getVantraInfoString();
    return !identity.empty() && outputInfo.count(ZYROutputInfo("D" + identity)) != 0;
}

short ZYRClassifySettings::checkWords() const {
    if (ZYRModelWords::useMode(ivUseMode) == nullptr)
        return assignException(pcvException, -2, cvNoWord, ivName, std::to_string(ivUseMode));
    if (ivClassifyAlg == ZYR_NEURAL_CLASSIFICATION) {
        if (ZYRModelWords::networkModel(ivNetworkModel) == nullptr)
            return assignException(pcvException, -2, cvNoWord, ivName,
                                   std::to_string(ivNetworkModel));
        if (ZYRModelWords::outlierTreatment(ivOutlierTreatment) == nullptr)
            return assignException(pcvException, -2, cvNoWord, ivName,
                                   std::to_string(ivOutlierTreatment));
    }
    return 0;
}

std::set<ZYRValueMapping*> ZYRClassifySettings::getValueMappings() {
    std::set<ZYRValueMapping*> mappings;
    if (ZYRValueMapping* table = getErrorWeightTable())
        mappings.insert(table);
    return mappings;
}

short ZYRClassifySettings::prepareRun(std::string& kernelCall, std::string& copyCall,
                                      ZYROutputInfoSet& outputInfo, long requested, long traceLevel,
                                      const std::vector<std::string>& callStack,
                                      const std::string& lastMsgFile, const std::string& statusFile,
                                      const std::string& settingsName, ZYR_MiningClass cls) {
    try {
        ivCreatesResult = ivUseMode != ZYR_USE_APPLICATION ? 1 : 0;
        short rc = prepareRunChecks(callStack);
        if (rc < 0)
            return rc;
        if ((rc = checkWords()) < 0 || (rc = checkLineBreaks()) < 0)
            return rc;

        if (!fieldChecksSkipped(outputInfo)) {
            std::set<std::string> selected;
            if ((rc = checkSelections(selected)) < 0)
                return rc;
            ivParamFields.clear();
            addParamFields(selected);
            std::set<std::string> names;
            if (ZYRData* input = getInputData())
                if ((rc = input->getDataTable().getFieldNames(names)) < 0)
                    return rc;
            const std::vector<std::string> inputs = inTable(ivInputFields, names);
            if (inputs.empty())
                return assignException(pcvException, -1, cvNoInputField);
            addParamFields(inputs);
            if (getOutputData() != nullptr) {
                const std::vector<std::string> outputs = inTable(ivOutputFields, names);
                if (outputs.empty())
                    return assignException(pcvException, -1, cvNoOutputField);
                addParamFields(outputs);
            }
            if (ivUseMode != ZYR_USE_APPLICATION) {
                if (names.count(ivClassField) == 0)
                    return assignException(pcvException, -1, cvClassFieldMissing);
                addParamField(ivClassField);
            }
        }

        ZYR_KernelType kernelType = 0;
        long processes = 0;
        if ((rc = prepareMiningExec(requested, kernelType, processes)) < 0)
            return rc;
        const int variant = kernelType >= 0 && kernelType <= 2 ? kernelType : 0;
        const int mode = ivUseMode;
        std::string program;
        std::string algorithm;
        if (ivClassifyAlg == ZYR_TREE_CLASSIFICATION) {
            static const char* const programs[] = {"zyrtree", "zyrtreep", "zyrtreei"};
            program = programs[variant];
            algorithm = "tree-classification";
            ivResult.setResultType(static_cast<ZYR_ResultType>(ZYR_CLF_TREE_RESULT + mode));
        } else if (ivClassifyAlg == ZYR_NEURAL_CLASSIFICATION) {
            static const char* const programs[] = {"zyrnclass", "zyrnclassp", "zyrnclassi"};
            program = programs[variant];
            algorithm = "neural-classification";
            ivResult.setResultType(static_cast<ZYR_ResultType>(ZYR_CLF_NEURAL_RESULT + mode));
        } else if (ivClassifyAlg == 0) {
            return assignException(pcvException, -2, cvTypeZero, ivName);
        } else {
            return assignException(pcvException, -2, cvUnknownType, ivName);
        }
        kernelCall = program + " ";

        if ((rc = checkResultFile()) < 0 || (rc = checkOutputData(outputInfo)) < 0)
            return rc;
        std::string parameterFile;
        rc = createParameterFile(algorithm, traceLevel, lastMsgFile, statusFile, callStack,
                                 settingsName.empty() ? ivName : settingsName, cls, outputInfo,
                                 parameterFile);
        if (rc < 0)
            return rc;
        std::string arguments =
            ivClassifyAlg == ZYR_TREE_CLASSIFICATION ? "-par " + parameterFile : parameterFile;
        if (ivClassifyAlg == ZYR_TREE_CLASSIFICATION && processes >= 2)
            arguments += " -paraQuiet";
        kernelCall += arguments;
        copyCall.clear();
        return rc;
    } catch (const std::exception& e) {
        return assignException(pcvException, -3, &e);
    }
}

short ZYRClassifySettings::createParameterFile(const std::string& algorithm, long traceLevel,
                                               const std::string& lastMsgFile,
                                               const std::string& statusFile,
                                               const std::vector<std::string>& callStack,
                                               const std::string& settingsName, ZYR_MiningClass cls,
                                               ZYROutputInfoSet& outputInfo,
                                               std::string& parameterFile) {
    std::string result, out, err, lst, trc, sts;
    short rc = ivResult.buildFileNames(result, parameterFile, out, err, lst, trc, sts);
    ivLastMsgFileName = lastMsgFile.empty() ? lst : lastMsgFile;
    ivStatusFileName = statusFile.empty() ? sts : statusFile;
    if (rc < 0)
        return rc;
    if ((rc = saveSettingsInString()) < 0)
        return rc;

    ZYROFStream* stream = nullptr;
    if ((rc = openParameterFile(parameterFile, stream)) < 0)
        return rc;
    // From here on a failure leaves no parameter file behind.
    return writeParameterFile(
        stream, getOutputData(), out, outputInfo,
        [&](ZYROFStream& file) {
            return writeParameterHeader(file, algorithm, result, err, ivLastMsgFileName, trc,
                                        traceLevel, ivStatusFileName, callStack, settingsName, cls,
                                        outputInfo, {}, "", nullptr);
        },
        [&](ZYROFStream& file) {
            const short written = writeClassificationParameters(file, outputInfo);
            if (written < 0)
                return written;
            return ivClassifyAlg == ZYR_TREE_CLASSIFICATION ? writeTreeClassifParameters(file)
                                                            : writeNeuralClassifParameters(file);
        });
}

short ZYRClassifySettings::writeClassificationParameters(ZYROFStream& out,
                                                         ZYROutputInfoSet& outputInfo) {
    try {
        std::vector<std::string> inputs = ivInputFields;
        std::vector<std::string> outputs = ivOutputFields;
        if (!fieldChecksSkipped(outputInfo)) {
            std::set<std::string> names;
            if (ZYRData* input = getInputData())
                input->getDataTable().getFieldNames(names);
            // Weights go to the i-th input field of the file: the weights of
            // fields that the table lacks leave with those fields.
            if (ivAttributeWeights.size() == ivInputFields.size()) {
                std::vector<double> weights;
                for (size_t i = 0; i < ivInputFields.size(); ++i)
                    if (names.count(ivInputFields[i]) != 0)
                        weights.push_back(ivAttributeWeights[i]);
                ivWrittenWeights = weights;
            } else {
                ivWrittenWeights = ivAttributeWeights;
            }
            inputs = inTable(ivInputFields, names);
            outputs = inTable(ivOutputFields, names);
        } else {
            ivWrittenWeights = ivAttributeWeights;
        }
        const char* mode = ZYRModelWords::useMode(ivUseMode);
        out << "use-mode " << (mode != nullptr ? mode : "") << '\n';
        writeList(out, "input-fields", inputs);
        if (ivUseMode != ZYR_USE_APPLICATION)
            out << "class-field\n" << ivClassField << '\n';
        writeList(out, "output-fields", outputs);
        if (!ivClassOutputField.empty())
            out << "class-output-field " << ivClassOutputField << '\n';
        if (!ivClassStrengthField.empty())
            out << "class-strength-field " << ivClassStrengthField << '\n';
        if (ivUseMode == ZYR_USE_TEST || ivUseMode == ZYR_USE_APPLICATION) {
            ZYRResult* input = nullptr;
            short rc = ZYRResult::getElement(pivMiningBase, ivInputResultName, input);
            if (rc < 0)
                return rc;
            if (input == nullptr)
                return assignException(pcvException, -2, cvInputResultMissing, ivInputResultName);
            out << "input-result-file " << input->getFileName() << '\n';
        }
        std::string resultFile;
        const short fileRc = getResultFile(resultFile);
        if (fileRc >= 0)
            out << "result-file " << resultFile << '\n';
        if (ZYRValueMapping* table = getErrorWeightTable())
            out << "error-weight-vmp " << table->getName() << '\n';
        return fileRc < 0 ? fileRc : 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRClassifySettings::writeTreeClassifParameters(ZYROFStream& out) {
    try {
        out << "treetype " << (ivTreeType == ZYR_PRUNED_TREE ? "pruned-tree" : "unpruned-tree")
            << '\n';
        out << "produce-distribution " << ivProdDistributions << '\n';
        out << "produce-unpruned-tree " << ivProdUnprunedTree << '\n';
        out << "max-tree-depths " << ivMaxTreeDepth << '\n';
        out << "purity " << real(ivPurity) << '\n';
        out << "min-nb-records-per-node " << ivMinNbRecordsPerNode << '\n';
        out << "attribute-weights " << ivWrittenWeights.size() << '\n';
        if (!ivWrittenWeights.empty()) {
            for (double weight : ivWrittenWeights)
                out << real(weight) << ' ';
            out << '\n';
        }
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRClassifySettings::writeNeuralClassifParameters(ZYROFStream& out) {
    try {
        const char* model = ZYRModelWords::networkModel(ivNetworkModel);
        const char* outliers = ZYRModelWords::outlierTreatment(ivOutlierTreatment);
        out << "network-model " << (model != nullptr ? model : "") << '\n';
        out << "classif-errors\n"
            << real(ivAverageClassifError) << ' ' << real(ivWorstCaseClassifError) << '\n';
        out << "compute-sensitivity " << ivComputeSensitivity << '\n';
        out << "normalize-data " << ivNormalizeData << '\n';
        out << "in-fraction " << ivInFraction << '\n';
        out << "out-fraction " << ivOutFraction << '\n';
        out << "max-number-of-passes " << ivMaxNbOfPasses << '\n';
        out << "nb-hidden-units " << ivNbHiddenUnits1 << ' ' << ivNbHiddenUnits2 << ' '
            << ivNbHiddenUnits3 << '\n';
        out << "learn-rate " << real(ivLearnRate) << '\n';
        out << "momentum " << real(ivMomentum) << '\n';
        out << "outlier-treatment " << (outliers != nullptr ? outliers : "") << '\n';
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRClassifySettings::saveSettingsInString() {
    if (pivMiningBase == nullptr)
        return 0;
    std::vector<ZYRObjectSet> sets(ZYRMiningBase::cvNumberOfSlots);
    short rc = 0;
    ZYRData* input = getInputData();
    if (input != nullptr) {
        rc = input->getVmpDisNmpObjs(sets.data());
        sets[ZYRGetMclIndex(pivMiningBase, ZYRData::cvMiningClass)][input->getName()] = input;
    }
    if (ZYRData* output = getOutputData())
        sets[ZYRGetMclIndex(pivMiningBase, ZYRData::cvMiningClass)][output->getName()] = output;
    if (ZYRValueMapping* table = getErrorWeightTable())
        sets[ZYRGetMclIndex(pivMiningBase, ZYRValueMapping::cvMiningClass)][table->getName()] =
            table;
    sets[ZYRGetMclIndex(pivMiningBase, cvMiningClass)][ivName] = this;
    if (!ivInputResultName.empty() && ivUseMode != ZYR_USE_TRAINING) {
        ZYRResult* result = nullptr;
        if (ZYRResult::getElement(pivMiningBase, ivInputResultName, result) >= 0 &&
            result != nullptr)
            sets[ZYRGetMclIndex(pivMiningBase, ZYRResult::cvMiningClass)][ivInputResultName] =
                result;
    }
    if (rc < 0)
        return rc;
    return ZYRSaveInString(pivMiningBase, sets.data(), ZYRTaxRelationSet(), ivSettingsText);
}
