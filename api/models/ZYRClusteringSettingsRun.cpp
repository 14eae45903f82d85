// ZYRClusteringSettings: the run preparation (field checks, program, result
// type, call line), the whole parameter file and its "demo-clustering" and
// "neural-clustering" function parts, the value mappings and the
// saved-settings text that a run needs.
#include "api/models/ZYRClusteringSettings.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRException.h"
#include "api/core/ZYROFStream.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataField.h"
#include "api/data/ZYRStaticTable.h"
#include "api/data/ZYRValueMapping.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/models/ZYRClusSettingsInternal.h"
#include "api/results/ZYRResult.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <sstream>

using namespace zyrclus;

namespace {
// Message numbers of the run preparation. cvNoSupplementaryField is raised with code 1 and lets
// the run go on; the others are raised with -2 and end it.
constexpr long cvNoActiveField = 1923;
constexpr long cvNoSupplementaryField = 1924;
constexpr long cvNoOutputField = 1925;
constexpr long cvNoInputResult = 1935;
constexpr long cvTypeZero = 1936;
constexpr long cvUnknownType = 1937;
constexpr long cvValueOutsideTable = 1948;
constexpr long cvGridTooLarge = 1949;

// The word after the whole word "-orderby" of an option text, empty when
// there is none.
std::string orderByField(const std::string& options) {
    // Words are split at white space and the first "-orderby" decides: "-x 1 -orderby AGE -y"
    // gives "AGE".
    std::istringstream words(options);
    for (std::string word; words >> word;) {
        if (word != "-orderby")
            continue;
        // When "-orderby" is the last word, the extraction fails and field stays empty, so the
        // caller sees the same as without the option.
        std::string field;
        words >> field;
        return field;
    }
    return "";
}
} // namespace

namespace zyrclus {
// Returns 0 when the stream closes, -3 when the failure carries one of the two write-failure
// numbers and -2 for any other failure. The number is copied out before the failure is moved to
// pcvException, so the return value does not depend on the moved object.
short closeParameterFile(ZYROFStream* stream) {
    // A warning of the preparation stays when the close succeeds.
    ZYRException* failure = nullptr;
    stream->close(failure);
    if (failure == nullptr)
        return 0;
    ZYR_ExceptionType type;
    long number = 0;
    failure->get(type, number);
    ZYRException::move(failure, ZYRBase::pcvException);
    return number == cvLocalWriteFailed || number == cvServerWriteFailed ? -3 : -2;
}
} // namespace zyrclus

// Filters by the input table and nothing else. The callers skip it and take the full lists
// themselves when an earlier step writes the input, since the table cannot be asked about its
// fields then.
ZYRClusteringSettings::Strings ZYRClusteringSettings::runFields(const Strings& fields) const {
    return inInputTable(getInputData(), fields);
}

// A grid of 3 rows and 4 columns gives 12; with either side 0, or for a demographic run, the
// maximum is used. The cast comes before the multiplication so that the product is formed in long
// long even where long has 32 bits. The parameter file, the saved text and the size check all go
// through this value and so agree.
long long ZYRClusteringSettings::writtenClusterCount() const {
    if (ivClusType == ZYR_NEURAL_CLUSTERING && ivNbOfNetworkRows != 0 && ivNbOfNetworkColumns != 0)
        return static_cast<long long>(ivNbOfNetworkRows) * ivNbOfNetworkColumns;
    return ivMaxNbOfClusters;
}

// Checks the fields, picks the program and the result type, writes the parameter file and builds
// the call line. A negative code ends it at once with the cause in pcvException. The steps depend
// on each other: the writers behind createParameterFile read ivRunActiveFields and stream the
// words checked here without testing them again.
short ZYRClusteringSettings::prepareRun(std::string& kernelCall, std::string& copyCall,
                                        ZYROutputInfoSet& outputInfo, long requested,
                                        long traceLevel, const std::vector<std::string>& callStack,
                                        const std::string& lastMsgFile,
                                        const std::string& statusFile,
                                        const std::string& settingsName, ZYR_MiningClass cls) {
    // A neural run counts as creating a result in every use mode, a demographic one in all but
    // application mode.
    ivCreatesResult =
        ivClusType == ZYR_NEURAL_CLUSTERING || ivUseMode != ZYR_USE_APPLICATION ? 1 : 0;
    short rc = prepareRunChecks(callStack);
    if (rc < 0)
        return rc;

    const bool skip = inputWrittenEarlier(outputInfo);
    try {
        // With input written by an earlier step the active fields are taken as they stand, and
        // neither the selections nor ivParamFields are touched here.
        if (skip) {
            ivRunActiveFields = ivActiveFields;
        } else {
            std::set<std::string> fields;
            rc = checkSelections(fields);
            if (rc < 0)
                return rc;
            // Emptied first so that a repeated preparation does not keep fields of the previous
            // one. The selection fields go in first, then the active, supplementary and output
            // fields.
            ivParamFields.clear();
            addParamFields(fields);
            // Kept in a member because the per-field lists of the file are written from it. With
            // active fields A, B and C and no B in the table, each of those lists has two entries,
            // for A and C.
            ivRunActiveFields = runFields(ivActiveFields);
            if (ivRunActiveFields.empty())
                return assignException(pcvException, -2, cvNoActiveField);
            addParamFields(ivRunActiveFields);
            if (!ivSupplementaryFields.empty()) {
                const Strings supplementary = runFields(ivSupplementaryFields);
                // Supplementary fields that are all missing from the table are no reason to stop:
                // a warning is left in pcvException and an empty list is written.
                if (supplementary.empty())
                    assignException(pcvException, 1, cvNoSupplementaryField);
                addParamFields(supplementary);
            }
            // Output fields matter when there is an output data object; then at least one of them
            // has to remain after the filtering.
            if (getOutputData() != nullptr) {
                const Strings output = runFields(ivOutputFields);
                if (output.empty())
                    return assignException(pcvException, -2, cvNoOutputField);
                addParamFields(output);
            }
        }
    } catch (const std::exception& e) {
        return assignException(pcvException, -3, &e);
    }

    long processes = 0;
    // The kernel type picks the program further down, and the process count decides whether a
    // demographic call gets a second argument.
    rc = prepareMiningExec(requested, ivKernelType, processes);
    if (rc < 0)
        return rc;

    // Both tables are indexed by the kernel type, 0 to 2, so their entries must keep the same
    // order.
    static const char* const demographic[] = {"zyrdclus", "zyrdclusp", "zyrdclusi"};
    static const char* const neural[] = {"zyrnclus", "zyrnclusp", "zyrnclusi"};
    const char* const* programs = nullptr;
    const char* algorithm = nullptr;
    int firstType = 0;
    if (ivClusType == ZYR_DEMOGRAPHIC_CLUSTERING) {
        programs = demographic;
        algorithm = "demo-clustering";
        firstType = ZYR_CLUS_DEMO_RESULT;
    } else if (ivClusType == ZYR_NEURAL_CLUSTERING) {
        programs = neural;
        algorithm = "neural-clustering";
        firstType = ZYR_CLUS_NEURAL_RESULT;
    } else {
        return assignException(pcvException, -2, ivClusType == 0 ? cvTypeZero : cvUnknownType,
                               ivName);
    }
    // A value outside its word table would leave a key without value in
    // the file, which the program refuses only after the start.
    if (ZYRModelWords::useMode(ivUseMode) == nullptr)
        return assignException(pcvException, -2, cvValueOutsideTable, ivName,
                               std::to_string(ivUseMode));
    if (ZYRModelWords::outlierTreatment(ivOutlierTreatment) == nullptr)
        return assignException(pcvException, -2, cvValueOutsideTable, ivName,
                               std::to_string(ivOutlierTreatment));
    if (ivClusType == ZYR_NEURAL_CLUSTERING &&
        ZYRModelWords::networkModel(ivNetworkModel) == nullptr)
        return assignException(pcvException, -2, cvValueOutsideTable, ivName,
                               std::to_string(ivNetworkModel));
    // The largest count let through is 2147483647. A grid of 46340 x 46340 gives 2147395600 and
    // passes, 46341 x 46341 gives 2147488281 and is refused. This has to come before
    // createParameterFile, where saveSettingsInString narrows the count to long.
    if (writtenClusterCount() > std::numeric_limits<int32_t>::max())
        return assignException(pcvException, -2, cvGridTooLarge, std::to_string(ivNbOfNetworkRows),
                               std::to_string(ivNbOfNetworkColumns));
    // A kernel type outside 0 to 2 falls back to the first program instead of reading past the
    // table.
    const int kernel = ivKernelType >= 0 && ivKernelType <= 2 ? ivKernelType : 0;
    // The use mode is added as an offset to the first result type of the clustering type, so the
    // result types of each kind must stay consecutive and in the order of the use modes.
    ivResult.setResultType(static_cast<ZYR_ResultType>(firstType + ivUseMode));
    kernelCall = std::string(programs[kernel]) + " ";

    rc = checkResultFile();
    if (rc < 0)
        return rc;
    rc = checkOutputData(outputInfo);
    if (rc < 0)
        return rc;

    std::string parameterFile;
    // An empty settings name is replaced by the object's own. A positive code is kept in written
    // and becomes the return code of the whole preparation.
    const short written = createParameterFile(
        algorithm, traceLevel, lastMsgFile, statusFile, callStack,
        settingsName.empty() ? ivName : settingsName, cls, outputInfo, parameterFile);
    if (written < 0)
        return written;
    std::string arguments = " " + parameterFile;
    // A demographic run with more than one process gets the path of "zyrhseg.set" as a second
    // argument after the parameter file; the other runs get the parameter file alone.
    if (ivClusType == ZYR_DEMOGRAPHIC_CLUSTERING && processes > 1) {
        std::string path;
        rc = getRemotePath("ZYR_MNB_DIR", "", "zyrhseg.set", path);
        if (rc != 0)
            return rc;
        arguments += " " + path;
    }
    kernelCall += arguments;
    // The caller's string is emptied, so a call left from an earlier preparation cannot be taken
    // for one of this run.
    copyCall.clear();
    return written;
}

// Builds the file names, saves the settings text, and then opens and writes the file. The text is
// saved before the opening so that a failure there leaves no half-written parameter file.
// prepareRun must have set ivRunActiveFields before.
short ZYRClusteringSettings::createParameterFile(const std::string& algorithm, long traceLevel,
                                                 const std::string& lastMsgFile,
                                                 const std::string& statusFile,
                                                 const std::vector<std::string>& callStack,
                                                 const std::string& settingsName,
                                                 ZYR_MiningClass cls, ZYROutputInfoSet& outputInfo,
                                                 std::string& parameterFile) {
    std::string result, out, err, lst, trc, sts;
    short rc = ivResult.buildFileNames(result, parameterFile, out, err, lst, trc, sts);
    // A name given by the caller wins over the generated one. Both members are set before the code
    // is looked at, so they are filled even when buildFileNames fails.
    ivLastMsgFileName = lastMsgFile.empty() ? lst : lastMsgFile;
    ivStatusFileName = statusFile.empty() ? sts : statusFile;
    if (rc < 0)
        return rc;
    rc = saveSettingsInString();
    if (rc < 0)
        return rc;

    std::vector<ZYRSortSpec> sorts;
    ZYRData* input = getInputData();
    // The sort field is passed on for a demographic run whose input table is of kind 2. A failing
    // getTableType is not reported here; it just leaves the sort list empty.
    if (ivClusType == ZYR_DEMOGRAPHIC_CLUSTERING && input != nullptr) {
        ZYR_TableType kind = 0;
        if (input->getDataTable().getTableType(kind) >= 0 && kind == 2) {
            const std::string field = orderByField(ivOptions.getText());
            if (!field.empty())
                sorts.emplace_back(field, 1);
        }
    }

    ZYROFStream* stream = nullptr;
    rc = openParameterFile(parameterFile, stream);
    if (rc < 0)
        return rc;
    // Two writers are handed over: one for the header, one for the function part. The second
    // writes the lines common to both types and then those of the type. Everything not demographic
    // counts as neural here, which holds because prepareRun refuses other types.
    return writeParameterFile(
        stream, getOutputData(), out, outputInfo,
        [&](ZYROFStream& file) {
            return writeParameterHeader(file, algorithm, result, err, ivLastMsgFileName, trc,
                                        traceLevel, ivStatusFileName, callStack, settingsName, cls,
                                        outputInfo, sorts, "", nullptr);
        },
        [&](ZYROFStream& file) {
            const short rc = writeClusteringParameters(file, outputInfo);
            if (rc < 0)
                return rc;
            return ivClusType == ZYR_DEMOGRAPHIC_CLUSTERING ? writeDemographicParameters(file)
                                                            : writeNeuralParameters(file);
        });
}

// Writes the lines that both clustering types share. The words for the use mode and the outlier
// treatment are streamed as plain pointers and must not be null, which prepareRun has checked.
short ZYRClusteringSettings::writeClusteringParameters(std::ostream& out,
                                                       const ZYROutputInfoSet& outputInfo) {
    try {
        const bool skip = inputWrittenEarlier(outputInfo);
        const Strings& active = ivRunActiveFields;
        const Strings supplementary =
            skip ? ivSupplementaryFields : runFields(ivSupplementaryFields);
        const Strings output = skip ? ivOutputFields : runFields(ivOutputFields);
        out << "use-mode " << ZYRModelWords::useMode(ivUseMode) << '\n';
        out << "active-fields ";
        writeList(out, active);
        out << "supplementary-fields ";
        writeList(out, supplementary);
        out << "output-fields ";
        writeList(out, output);
        const std::pair<const char*, const std::string*> named[] = {
            {"cluster-output-field", &ivClusterOutputField},
            {"score-output-field", &ivScoreField},
            {"confidence-field", &ivConfidenceField},
            {"second-cluster-field", &ivSecondClusterField},
            {"second-score-field", &ivSecondScoreField}};
        // A key with an empty name is left out altogether, so no key stands in the file without a
        // value.
        for (const auto& [key, value] : named)
            if (!value->empty())
                out << key << ' ' << *value << '\n';
        // The weights follow the order of active-fields, and their count is written first. A field
        // without parameters weighs 1.0: for A with weight 2 and B without parameters the count is
        // 2 and the weights are 2 and 1.
        out << "field-weights " << active.size() << '\n';
        for (const std::string& field : active) {
            auto found = ivFieldParams.find(field);
            out << zyrParameterDouble(found != ivFieldParams.end() ? found->second->getWeight()
                                                                   : 1.0)
                << ' ';
        }
        out << '\n';
        out << "max-number-of-clusters " << writtenClusterCount() << '\n';
        out << "max-number-of-passes " << ivMaxNbOfPasses << '\n';
        out << "outlier-treatment " << ZYRModelWords::outlierTreatment(ivOutlierTreatment) << '\n';

        ZYRResult* input = nullptr;
        // Application needs an input result, so the lookup is done even with an empty name. Test
        // mode looks up none, and any other mode does so when a name is set.
        const bool lookUp = ivUseMode == ZYR_USE_APPLICATION ||
                            (ivUseMode != ZYR_USE_TEST && !ivInputResultName.empty());
        if (lookUp) {
            short rc = ZYRGetElement(pivMiningBase, ivInputResultName, input);
            if (rc < 0)
                return rc;
            // A lookup can succeed and still find nothing; that case gets its own message with the
            // name in it.
            if (input == nullptr)
                return assignException(pcvException, -2, cvNoInputResult, ivInputResultName);
        }
        std::string resultFile;
        // Done after the lookup, so that a missing input result ends the run before the result
        // file is prepared.
        short rc = prepareResultFile(resultFile);
        if (rc < 0)
            return rc;
        out << "result-file " << resultFile << '\n';
        if (input != nullptr)
            out << "input-result-file " << input->getFileName() << '\n';
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

// Each per-field list starts with the field count and has one entry per run field, in the order of
// active-fields. The position is the only link between an entry and its field, so a field without
// parameters still writes a default: 0, -1.0 or an empty line.
short ZYRClusteringSettings::writeDemographicParameters(std::ostream& out) {
    try {
        const Strings& fields = ivRunActiveFields;
        auto params = [this](const std::string& field) -> const ZYRClusFieldParams* {
            auto found = ivFieldParams.find(field);
            return found != ivFieldParams.end() ? found->second : nullptr;
        };
        out << "accuracy " << zyrParameterDouble(ivAccuracy) << '\n';
        out << "similarity-threshold " << zyrParameterDouble(ivSimilarityThreshold) << '\n';
        out << "weighting-flags " << fields.size() << '\n';
        for (const std::string& f : fields)
            out << (params(f) != nullptr ? params(f)->getWeightingType() : 0) << ' ';
        out << '\n';
        out << "distance-units " << fields.size() << '\n';
        for (const std::string& f : fields)
            out << zyrParameterDouble(params(f) != nullptr ? params(f)->getDistanceUnit() : -1.0)
                << ' ';
        out << '\n';
        out << "width-units " << fields.size() << '\n';
        for (const std::string& f : fields)
            out << (params(f) != nullptr ? params(f)->getWidthUnit() : 0) << ' ';
        out << '\n';
        // Names stand one to a line because they can be empty. For A, B and C with a mapping M on
        // B alone, the lines are empty, M, empty.
        out << "similarity-matrix-vmps " << fields.size() << '\n';
        for (const std::string& f : fields) {
            const ZYRValueMapping* vm =
                params(f) != nullptr ? params(f)->getValueMapping() : nullptr;
            out << (vm != nullptr ? vm->getName() : std::string()) << '\n';
        }
        out << "similarity-functions " << fields.size() << '\n';
        for (const std::string& f : fields)
            out << (params(f) != nullptr ? params(f)->getSimilarityFunction() : std::string())
                << '\n';
        out << "npara " << ivNPara << '\n';
        out << "nstripe " << ivNStripe << '\n';
        out << "nspan " << ivNSpan << '\n';
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

// Rows and columns are written as they are held, 0 included; max-number-of-clusters in the common
// part already carries their product when both are set.
short ZYRClusteringSettings::writeNeuralParameters(std::ostream& out) {
    try {
        out << "normalize-data " << ivNormalizeData << '\n';
        out << "network-model " << ZYRModelWords::networkModel(ivNetworkModel) << '\n';
        out << "nb-network-rows " << ivNbOfNetworkRows << '\n';
        out << "nb-network-columns " << ivNbOfNetworkColumns << '\n';
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

// The set holds a mapping once even when several fields share it. All field parameters are
// searched, also those of fields that are not active in this run.
std::set<ZYRValueMapping*> ZYRClusteringSettings::getValueMappings() {
    std::set<ZYRValueMapping*> mappings;
    if (ivClusType != ZYR_DEMOGRAPHIC_CLUSTERING)
        return mappings;
    for (const auto& [field, params] : ivFieldParams)
        if (ZYRValueMapping* vm = params->getValueMapping())
            mappings.insert(vm);
    return mappings;
}

// Collects the data objects, the value mappings, these settings and the input result, and saves
// them as one text in ivSettingsText.
short ZYRClusteringSettings::saveSettingsInString() {
    try {
        SettingsTextObjects objects(pivMiningBase);
        const short kept = objects.addData(getInputData(), getOutputData());
        for (ZYRValueMapping* vm : getValueMappings())
            objects.add(vm);
        objects.add(this);
        // An input result that is not found is passed over here; writeClusteringParameters reports
        // it for the runs that look it up.
        if (!ivInputResultName.empty()) {
            ZYRResult* result = nullptr;
            if (ZYRGetElement(pivMiningBase, ivInputResultName, result) >= 0 && result != nullptr)
                objects.add(result);
        }
        if (kept < 0)
            return kept;
        // The saved text holds the grid size of a neural run.
        const long held = ivMaxNbOfClusters;
        // save writes the member itself, so the grid size has to stand in it during the call. With
        // 5 x 4 and a maximum of 9 the text says 20, as the parameter file does.
        if (ivClusType == ZYR_NEURAL_CLUSTERING && ivNbOfNetworkRows != 0 &&
            ivNbOfNetworkColumns != 0)
            ivMaxNbOfClusters = static_cast<long>(writtenClusterCount());
        const short rc = objects.save(ivSettingsText);
        ivMaxNbOfClusters = held;
        // A failed save wins; otherwise the code of the data objects is returned, so their warning
        // is not lost.
        return rc < 0 ? rc : kept;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}
