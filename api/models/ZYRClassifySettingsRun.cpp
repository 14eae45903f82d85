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
        short rc = startRun(callStack);
        if (rc < 0)
            return rc;

        if (!inputWrittenEarlier(outputInfo)) {
            std::set<std::string> names;
            if ((rc = startParamFields(names)) < 0)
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

        int variant = 0;
        long processes = 0;
        if ((rc = kernelVariant(requested, variant, processes)) < 0)
            return rc;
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

        std::string parameterFile;
        rc = writeRunFiles(algorithm, traceLevel, lastMsgFile, statusFile, callStack, settingsName,
                           cls, outputInfo, parameterFile);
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

short ZYRClassifySettings::writeFunctionParts(ZYROFStream& out, ZYROutputInfoSet& outputInfo) {
    const short written = writeClassificationParameters(out, outputInfo);
    if (written < 0)
        return written;
    return ivClassifyAlg == ZYR_TREE_CLASSIFICATION ? writeTreeClassifParameters(out)
                                                    : writeNeuralClassifParameters(out);
}

short ZYRClassifySettings::writeClassificationParameters(ZYROFStream& out,
                                                         ZYROutputInfoSet& outputInfo) {
    try {
        std::vector<std::string> inputs = ivInputFields;
        std::vector<std::string> outputs = ivOutputFields;
        if (!inputWrittenEarlier(outputInfo)) {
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
            std::string inputFile;
            if (const short rc = inputResultFile(inputFile, cvInputResultMissing); rc < 0)
                return rc;
            out << "input-result-file " << inputFile << '\n';
        }
        std::string resultFile;
        const short fileRc = prepareResultFile(resultFile);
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

void ZYRClassifySettings::addRunObjects(std::vector<ZYRObjectSet>& sets) {
    if (ZYRValueMapping* table = getErrorWeightTable())
        sets[ZYRGetMclIndex(pivMiningBase, ZYRValueMapping::cvMiningClass)][table->getName()] =
            table;
}
