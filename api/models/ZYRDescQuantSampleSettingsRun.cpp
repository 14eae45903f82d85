// ZYRDescQuantSampleSettings: the run preparation (field checks, program,
// result type, sort step, call line), the parameter file with its
// "desc-quant-sample" part, the saved-settings text and the mining-base
// text.
#include "api/models/ZYRDescQuantSampleSettings.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRException.h"
#include "api/core/ZYROFStream.h"
#include "api/core/ZYRPathNames.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataField.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/models/ZYRClusSettingsInternal.h"
#include "api/results/ZYRResult.h"

#include <exception>
#include <new>
#include <sstream>

using namespace zyrclus;

namespace {
// Message numbers for what only a run can find out, such as fields that the input table does not
// have. prepareRun() returns -2 with each of them.
constexpr long cvSortedParallel = 1513;
constexpr long cvNoStatsField = 1856;
constexpr long cvNoBivarField = 1857;
constexpr long cvNoQuantileField = 1858;
constexpr long cvNoSampleField = 1859;
constexpr long cvNoOutputField = 1860;
constexpr long cvSampleTypeOutsideTable = 1864;
} // namespace

// Splits the option text at white space and compares complete words, so "-explorer" does not count
// as "-explore". Upper and lower case differ.
bool ZYRDescQuantSampleSettings::hasOption(const std::string& word) const {
    std::istringstream words(ivOptions.getText());
    for (std::string w; words >> w;)
        if (w == word)
            return true;
    return false;
}

ZYRDescQuantSampleSettings::Strings
ZYRDescQuantSampleSettings::inTable(const Strings& fields) const {
    return inInputTable(getInputData(), fields);
}

// The order is result type, fields, program, sort step, result file, output data and last the
// parameter file, so that settings which cannot run are refused before that file is opened. The
// result type comes first because it also decides whether the run creates a result at all.
short ZYRDescQuantSampleSettings::prepareRun(
    std::string& kernelCall, std::string& copyCall, ZYROutputInfoSet& outputInfo, long requested,
    long traceLevel, const std::vector<std::string>& callStack, const std::string& lastMsgFile,
    const std::string& statusFile, const std::string& settingsName, ZYR_MiningClass cls) {
    try {
        ZYR_ResultType type = ZYR_NO_RESULT;
        // Statistics fields win over sample fields. With sample fields only, type 12 gives the
        // statistics-and-sample result and type 5 the plain data sample. With output fields only,
        // the type stays ZYR_NO_RESULT.
        if (!ivStatsFields.empty())
            type = ZYR_DESC_STAT_QUANT_RESULT;
        else if (!ivSampleFields.empty())
            type = ivSampleType == 12 ? ZYR_DESC_STAT_QUANT_SAMPLE_RESULT : ZYR_DATA_SAMPLE_RESULT;
        // The option changes the kind of a result but does not create one for a run that has none.
        if (type != ZYR_NO_RESULT && hasOption("-explore"))
            type = ZYR_DESC_STAT_QUANT_SAMPLE_RESULT;
        // Set anew for each run, since update() may have changed the lists since the last one.
        ivCreatesResult = type != ZYR_NO_RESULT ? 1 : 0;
        if (type != ZYR_NO_RESULT)
            ivResult.setResultType(type);

        short rc = prepareRunChecks(callStack);
        if (rc < 0)
            return rc;
        // If the input comes from an earlier step, its fields are not looked up in the table here.
        // writeParameters() makes the same test and then writes the lists unfiltered, so the two
        // places have to agree.
        if (!inputWrittenEarlier(outputInfo)) {
            std::set<std::string> fields;
            rc = checkSelections(fields);
            if (rc < 0)
                return rc;
            // Cleared first, or fields of a former run would stay among those of this one.
            ivParamFields.clear();
            addParamFields(fields);
            // Each list is paired with the message for the case that none of its fields is in the
            // table. The statistics fields have to stay at index 0, which the loop tests for the
            // bivariate field.
            const std::pair<const Strings*, long> lists[] = {{&ivStatsFields, cvNoStatsField},
                                                             {&ivQuantileFields, cvNoQuantileField},
                                                             {&ivSampleFields, cvNoSampleField}};
            for (int i = 0; i < 3; ++i) {
                const auto& [list, message] = lists[i];
                if (list->empty())
                    continue;
                // A list is refused only if nothing of it is left. Of AGE and INCOME with only AGE
                // in the table, AGE is kept and the run goes on. writeParameters() filters in the
                // same way, so the parameter fields match the lists written there.
                const Strings kept = inTable(*list);
                if (kept.empty())
                    return assignException(pcvException, -2, message, ivName);
                addParamFields(kept);
                // The bivariate field is a single name, so there is no partial case: if it is not
                // in the table, the run is refused.
                if (i == 0 && !ivBivarStatField.empty()) {
                    if (inTable({ivBivarStatField}).empty())
                        return assignException(pcvException, -2, cvNoBivarField, ivName);
                    addParamField(ivBivarStatField);
                }
            }
            // Covers the case that the loop skips. writeParameters() writes the bivariate field
            // even without statistics fields, so it has to be checked here as well.
            if (ivStatsFields.empty() && !ivBivarStatField.empty()) {
                if (inTable({ivBivarStatField}).empty())
                    return assignException(pcvException, -2, cvNoBivarField, ivName);
                addParamField(ivBivarStatField);
            }
            // Without output data the output fields are not looked up at all; checkParameters()
            // has accepted that case with a warning.
            if (getOutputData() != nullptr) {
                const Strings kept = inTable(ivOutputFields);
                if (kept.empty())
                    return assignException(pcvException, -2, cvNoOutputField, ivName);
                addParamFields(kept);
            }
        }

        ZYR_KernelType kernelType = 0;
        long processes = 0;
        rc = prepareMiningExec(requested, kernelType, processes);
        if (rc < 0)
            return rc;
        static const char* const programs[] = {"zyrdesc", "zyrdescp", "zyrdesci"};
        // Type 1 picks "zyrdescp" and 2 "zyrdesci". A type outside 0 to 2 falls back to the serial
        // entry instead of reading past the table.
        const std::string program = programs[kernelType >= 0 && kernelType <= 2 ? kernelType : 0];
        // A type without keyword would leave "sample-type" without value.
        if (sampleTypeWord(ivSampleType) == nullptr)
            return assignException(pcvException, -2, cvSampleTypeOutsideTable, ivName,
                                   std::to_string(ivSampleType));
        // The sort driver runs one serial program; refused before any file
        // is written.
        const bool sortStep = !ivSortSpec.empty() && checkForVantraTables() == 0;
        // With a sort step, requested has to be 0 or less and processes at most 1.
        if (sortStep && (requested > 0 || processes > 1))
            return assignException(pcvException, -2, cvSortedParallel);

        rc = checkResultFile();
        if (rc < 0)
            return rc;
        rc = checkOutputData(outputInfo);
        if (rc < 0)
            return rc;
        std::string parameterFile, sortFile;
        // An empty settingsName stands for the object's own name.
        rc = createParameterFile("desc-quant-sample", traceLevel, lastMsgFile, statusFile,
                                 callStack, settingsName.empty() ? ivName : settingsName, cls,
                                 outputInfo, parameterFile, sortFile);
        if (rc < 0)
            return rc;
        // The sort driver receives the sort file and then the complete call of the program as its
        // arguments: "zyrsort", sort file, "zyrdesc", parameter file. Without a sort step only the
        // last two are left.
        kernelCall = sortStep ? "zyrsort " + sortFile + " " + program + " " + parameterFile
                              : program + " " + parameterFile;
        copyCall.clear();
        return rc;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRDescQuantSampleSettings::createParameterFile(
    const std::string& algorithm, long traceLevel, const std::string& lastMsgFile,
    const std::string& statusFile, const std::vector<std::string>& callStack,
    const std::string& settingsName, ZYR_MiningClass cls, ZYROutputInfoSet& outputInfo,
    std::string& parameterFile, std::string& sortFile) {
    // buildFileNames() supplies the whole set of names for a run, parameterFile among them, so the
    // files of one run belong together.
    std::string result, out, err, lst, trc, sts;
    short rc = ivResult.buildFileNames(result, parameterFile, out, err, lst, trc, sts);
    if (rc < 0)
        return rc;
    // Names given by the caller win over the ones just built. They are kept in members, and the
    // header below is written from those.
    ivLastMsgFileName = lastMsgFile.empty() ? lst : lastMsgFile;
    ivStatusFileName = statusFile.empty() ? sts : statusFile;
    // Done before the parameter file is opened, so an error here leaves no open stream behind.
    rc = saveSettingsInString();
    if (rc < 0)
        return rc;
    sortFile.clear();
    // The same condition as sortStep in prepareRun(). If the two differed, the call line could
    // name an empty sort file.
    if (!ivSortSpec.empty() && checkForVantraTables() == 0 &&
        (rc = ZYRSortFileName(parameterFile, sortFile)) < 0)
        return rc;
    ZYROFStream* stream = nullptr;
    rc = openParameterFile(parameterFile, stream);
    if (rc < 0)
        return rc;
    // The first function writes the common header with the sort details, the second the part of
    // this class. Both capture local variables by reference and so must not be kept beyond this
    // call.
    return writeParameterFile(
        stream, getOutputData(), out, outputInfo,
        [&](ZYROFStream& file) {
            return writeParameterHeader(file, algorithm, result, err, ivLastMsgFileName, trc,
                                        traceLevel, ivStatusFileName, callStack, settingsName, cls,
                                        outputInfo, ivSortSpec, sortFile, nullptr);
        },
        [&](ZYROFStream& file) { return writeParameters(file, outputInfo); });
}

short ZYRDescQuantSampleSettings::writeParameters(std::ostream& out,
                                                  const ZYROutputInfoSet& outputInfo) {
    try {
        const bool all = inputWrittenEarlier(outputInfo);
        // Writes the key and then the fields, filtered by the input table unless the input comes
        // from an earlier step.
        auto list = [&](const char* key, const Strings& fields) {
            out << key << ' ';
            writeList(out, all ? fields : inTable(fields));
        };
        list("statistics-fields", ivStatsFields);
        // The name stands on a line of its own, which is why checkParameters() refuses names with
        // line breaks.
        if (!ivBivarStatField.empty())
            out << "bivar-stat-field\n" << ivBivarStatField << '\n';
        out << "compute-ftest " << ivComputeFTest << '\n';
        list("quantile-fields", ivQuantileFields);
        // The count comes first, so that a reader knows how many numbers follow: three limits give
        // "quantiles 3" and three values, none gives "quantiles 0".
        out << "quantiles " << ivQuantileLimits.size();
        for (double q : ivQuantileLimits)
            out << ' ' << zyrParameterDouble(q);
        out << '\n';
        out << "nb-extreme-values " << ivNbExtremeValues << '\n';
        // Keeps the "output-fields" key with the count 0 and lets "allcolumns" take the place of
        // the names.
        if (ivAllColumns != 0)
            out << "output-fields 0\nallcolumns\n";
        else
            list("output-fields", ivOutputFields);
        list("sample-fields", ivSampleFields);
        out << "sample-size " << ivSampleSize << '\n';
        out << "sample-type " << sampleTypeWord(ivSampleType) << '\n';
        if (hasOption("-complementOfSample"))
            out << "sample-complement 1\n";
        std::string resultFile;
        if (prepareResultFile(resultFile) >= 0)
            out << "result-file " << resultFile << '\n';
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

// Called for each parameter file, so the text in ivSettingsText reflects the settings as they are
// at that run.
short ZYRDescQuantSampleSettings::saveSettingsInString() {
    try {
        return saveDataSettingsText(pivMiningBase, getInputData(), getOutputData(), this,
                                    ivSettingsText);
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

// --- mining-base text ---

short ZYRDescQuantSampleSettings::save(std::ostream& out) {
    // Any nonzero code ends the saving, a positive one included, and nothing of this class is
    // written then.
    short rc = saveCommon(out);
    if (rc != 0)
        return rc;
    try {
        // The lines below carry no keys; only their order tells what they are. A line added,
        // dropped or moved here needs the same change in the stream constructor.
        writeList(out, ivStatsFields);
        // An empty bivariate field still takes up its line, so that the lines after it keep their
        // places.
        out << ivBivarStatField << '\n' << ivComputeFTest << '\n';
        writeList(out, ivQuantileFields);
        out << ivQuantileLimits.size();
        for (double q : ivQuantileLimits)
            out << ' ' << zyrParameterDouble(q);
        out << '\n' << ivNbExtremeValues << '\n';
        writeList(out, ivOutputFields);
        writeList(out, ivSampleFields);
        // The sample type is saved as its number, not as its keyword.
        out << ivSampleSize << '\n' << ivSampleType << '\n';
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

// Mirrors save(): the common part, then the values of this class line by line, and after that the
// same checks as for a new object. As in the other constructor, errors end up in rc and ivRc and
// the object stays behind as invalid.
ZYRDescQuantSampleSettings::ZYRDescQuantSampleSettings(short& rc, ZYRMiningBase* miningBase,
                                                       std::istream& in) {
    ivClassType = cvMiningClass;
    try {
        ZYRData* input = nullptr;
        ZYRData* output = nullptr;
        short warning = loadCommon(in, miningBase, input, output);
        if (warning < 0) {
            rc = ivRc = warning;
            return;
        }
        ivStatsFields = readList(in);
        ivBivarStatField = readLine(in);
        ivComputeFTest = static_cast<int>(toLong(readLine(in)));
        ivQuantileFields = readList(in);
        {
            // The line is taken apart separately, so a wrong count cannot shift the reads that
            // follow. "3 25 50 75" gives three limits; with fewer numbers than the count says, the
            // loop ends at the last one, and numbers beyond the count are ignored.
            std::istringstream words(readLine(in));
            std::string word;
            words >> word;
            const long count = toLong(word);
            for (long i = 0; i < count && words >> word; ++i)
                ivQuantileLimits.push_back(toDouble(word));
        }
        ivNbExtremeValues = toLong(readLine(in));
        ivOutputFields = readList(in);
        ivSampleFields = readList(in);
        ivSampleSize = toLong(readLine(in));
        ivSampleType = static_cast<ZYR_SampleType>(toLong(readLine(in)));
        ZYRData* registeredInput = nullptr;
        ZYRData* registeredOutput = nullptr;
        // The text may have been changed since it was saved, so it is checked like fresh
        // arguments; limits out of order, for example, are refused here too.
        const short checked =
            checkParameters(ivName, miningBase, input, ivSelections, ivStatsFields,
                            ivBivarStatField, ivComputeFTest, ivQuantileFields, ivQuantileLimits,
                            ivNbExtremeValues, output, ivOutputFields, ivSampleFields, ivSampleSize,
                            ivSampleType, registeredInput, registeredOutput);
        if (checked < 0) {
            rc = ivRc = checked;
            return;
        }
        // Output fields without output data count as a warning after loading as well, and replace
        // a code left by loadCommon().
        if (checked == 1)
            warning = 1;
        // Takes the registered pointers from the check, not those that loadCommon() delivered.
        // store() is not needed, as the members were filled while reading.
        const short inserted = relateAndRegister(miningBase, registeredInput, registeredOutput);
        // A nonzero code from the registration takes precedence; otherwise the warning, or 0,
        // becomes the state of the object.
        rc = ivRc = inserted != 0 ? inserted : warning;
    } catch (const std::exception& e) {
        rc = ivRc = assignException(pcvException, -2, &e);
    }
}

short ZYRDescQuantSampleSettings::load(std::istream& in, ZYRMiningBase* miningBase) {
    return loadObject(in, miningBase);
}
