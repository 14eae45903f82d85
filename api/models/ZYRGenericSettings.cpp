// ZYRGenericSettings: construction and checks against the declaration, get
// and update, the object operations, the run preparation with the
// "generic-kernel" part, and the mining-base text.
#include "api/models/ZYRGenericSettings.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRException.h"
#include "api/core/ZYROFStream.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataField.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/models/ZYRClusSettingsInternal.h"
#include "api/results/ZYRResult.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <new>

using namespace zyrclus;

ZYRGenericSettings* ZYRGenericSettings::pcvOriginalPtr = nullptr;

namespace {
// Given when there is no input data or when the registered input is itself invalid.
constexpr long cvNoValidInput = 1200;
// No declaration for the pair of type and subtype; checked at creation, update and load, and again
// at each run.
constexpr long cvNotDeclared = 1651;
// None of the output fields is a column of the input, although there is output data.
constexpr long cvNoOutputField = 1654;
// The declared program is empty or contains white space.
constexpr long cvBadProgram = 1655;

// A line break in any string that becomes a line of the files: 1017.
short checkLines(const std::vector<const std::string*>& texts) {
    // Stops at the first bad string, so one message is given even if several strings have line
    // breaks. The pointers must stay valid during the call; nothing is copied.
    for (const std::string* text : texts) {
        const short rc = zyrCheckNoLineBreak(*text);
        if (rc < 0)
            return rc;
    }
    return 0;
}
} // namespace

ZYRGenericSettings::ZYRGenericSettings() {
    ivClassType = cvMiningClass;
}

ZYRGenericSettings::ZYRGenericSettings(short& rc, std::string name, std::string type,
                                       std::string subtype, ZYRMiningBase* miningBase,
                                       ZYRData* inputData, const Selections& selection,
                                       const ZYRFieldUsageSet& fieldUsages,
                                       const ZYRFieldParameterRel& fieldParameters,
                                       const ZYRGlobalParameterSet& globalParameters,
                                       ZYRData* outputData, const Strings& outputFields,
                                       const ZYROutputFieldParameterSet& outputFieldParameters) {
    ivClassType = cvMiningClass;
    try {
        // Filled by checkParameters() with the registered objects. These, and not the pointers the
        // caller passed, are what the settings are tied to.
        ZYRData* input = nullptr;
        ZYRData* output = nullptr;
        rc = checkParameters(name, type, subtype, miningBase, inputData, fieldUsages,
                             fieldParameters, globalParameters, outputData, outputFields,
                             outputFieldParameters, input, output);
        if (rc < 0) {
            ivRc = rc;
            return;
        }
        // The arguments are moved only after the checks, which still need them.
        ivName = std::move(name);
        ivType = std::move(type);
        ivSubtype = std::move(subtype);
        pivMiningBase = miningBase;
        ivResult.setMiningBase(miningBase);
        // Input and output data are tied before the object is registered, so the base never
        // receives settings whose data was refused.
        if ((rc = setInputData(input)) < 0 || (rc = setOutputData(output)) < 0) {
            ivRc = rc;
            return;
        }
        ivSelections = selection;
        ivFieldUsages = fieldUsages;
        ivFieldParameters = fieldParameters;
        ivGlobalParameters = globalParameters;
        ivOutputFields = outputFields;
        ivOutputFieldParameters = outputFieldParameters;
        // Counts as valid from here on, so that the registration works on a valid object; its
        // result, which may be a warning, then replaces the 0.
        ivRc = 0;
        rc = Pattern::createElement(miningBase, this);
        if (rc >= 0)
            rc = setUpdateMarks();
        ivRc = rc;
    } catch (const std::exception& e) {
        rc = ivRc = assignException(pcvException, -2, &e);
    }
}

ZYRGenericSettings::~ZYRGenericSettings() {
    Pattern::destroy(*this);
}

// Sets both pointers to null after deletion, so a second call does nothing.
void ZYRGenericSettings::deleteUseRelations() {
    delete pivInputData;
    pivInputData = nullptr;
    delete pivOutputData;
    pivOutputData = nullptr;
}

short ZYRGenericSettings::createObject(
    std::string name, std::string type, std::string subtype, ZYRMiningBase* miningBase,
    ZYRData* inputData, const Selections& selection, const ZYRFieldUsageSet& fieldUsages,
    const ZYRFieldParameterRel& fieldParameters, const ZYRGlobalParameterSet& globalParameters,
    ZYRData* outputData, const Strings& outputFields,
    const ZYROutputFieldParameterSet& outputFieldParameters, ZYRGenericSettings*& created) {
    return Pattern::createObject(created, std::move(name), std::move(type), std::move(subtype),
                                 miningBase, inputData, selection, fieldUsages, fieldParameters,
                                 globalParameters, outputData, outputFields, outputFieldParameters);
}

// The order of the checks decides which message a caller sees when several things are wrong:
// declaration, input object, output object, name, line breaks, valid input, mining base. Nothing
// of the settings is changed, so update() can refuse and leave the object as it was.
short ZYRGenericSettings::checkParameters(const std::string& name, const std::string& type,
                                          const std::string& subtype, ZYRMiningBase* miningBase,
                                          ZYRData* inputData, const ZYRFieldUsageSet& fieldUsages,
                                          const ZYRFieldParameterRel& fieldParameters,
                                          const ZYRGlobalParameterSet& globalParameters,
                                          ZYRData* outputData, const Strings& outputFields,
                                          const ZYROutputFieldParameterSet& outputFieldParameters,
                                          ZYRData*& registeredInput, ZYRData*& registeredOutput) {
    // Reset first, so that after an early refusal the caller doesn't find pointers of an earlier
    // call.
    registeredInput = nullptr;
    registeredOutput = nullptr;
    if (ZYRGenericSettingsDecl::get(type, subtype) == nullptr)
        return assignException(pcvException, -1, cvNotDeclared, type, subtype);
    short rc = 0;
    // A null input is let through here and refused further down with 1200, after the name and the
    // line breaks have been checked.
    if (inputData != nullptr && (rc = inputData->originalPtr(registeredInput, pcvException)) < 0)
        return rc;
    // Keeps the code of the output lookup apart from rc, which later checks overwrite. If it is a
    // warning, it becomes the result once everything else has passed.
    short kept = 0;
    if (outputData != nullptr &&
        (kept = outputData->originalPtr(registeredOutput, pcvException)) < 0)
        return kept;
    if (name.empty())
        return assignException(pcvException, -1, cvEmptyNameMsg);
    // Every string below is a line of the parameter file and of the
    // mining-base text.
    std::vector<const std::string*> lines{&name, &type, &subtype};
    // Collects pointers to the strings in the caller's containers. A value such as "a\nb" would be
    // written as two lines, and a reader that goes by counts and line order would take each later
    // line for the wrong item.
    for (const auto& [key, usage] : fieldUsages) {
        lines.push_back(&usage.ivName);
        for (const std::string& field : usage.ivFields)
            lines.push_back(&field);
    }
    for (const auto& [key, p] : fieldParameters)
        lines.insert(lines.end(), {&p.ivFieldName, &p.ivParameterName, &p.ivValue});
    for (const auto& [key, p] : globalParameters)
        lines.insert(lines.end(), {&p.ivName, &p.ivValue});
    for (const auto& [key, p] : outputFieldParameters)
        lines.insert(lines.end(), {&p.ivName, &p.ivValue});
    for (const std::string& field : outputFields)
        lines.push_back(&field);
    if ((rc = checkLines(lines)) < 0)
        return rc;
    // Covers both a missing input and one that is registered but invalid.
    if (registeredInput == nullptr || registeredInput->getRc() < 0)
        return assignException(pcvException, -1, cvNoValidInput);
    // The only check of its own here that answers -2 rather than -1: the arguments are fine, but
    // there is no base to hold the object.
    if (miningBase == nullptr)
        return assignException(pcvException, -2, cvNoMiningBaseMsg);
    return kept;
}

short ZYRGenericSettings::get(std::string& name, std::string& type, std::string& subtype,
                              ZYRMiningBase*& miningBase, ZYRData*& inputData,
                              Selections& selection, ZYRFieldUsageSet& fieldUsages,
                              ZYRFieldParameterRel& fieldParameters,
                              ZYRGlobalParameterSet& globalParameters, ZYRData*& outputData,
                              Strings& outputFields,
                              ZYROutputFieldParameterSet& outputFieldParameters) {
    // An invalid object gives nothing away: the caller's variables stay untouched.
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidObjectMsg, ivName);
    try {
        name = ivName;
        type = ivType;
        subtype = ivSubtype;
        miningBase = pivMiningBase;
        inputData = getInputData();
        selection = ivSelections;
        fieldUsages = ivFieldUsages;
        fieldParameters = ivFieldParameters;
        globalParameters = ivGlobalParameters;
        outputData = getOutputData();
        outputFields = ivOutputFields;
        outputFieldParameters = ivOutputFieldParameters;
        // A warning kept from creation comes back here again, so callers have to test for a
        // negative code, not for a code other than 0.
        return ivRc;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRGenericSettings::update(std::string name, std::string type, std::string subtype,
                                 ZYRData* inputData, const Selections& selection,
                                 const ZYRFieldUsageSet& fieldUsages,
                                 const ZYRFieldParameterRel& fieldParameters,
                                 const ZYRGlobalParameterSet& globalParameters, ZYRData* outputData,
                                 const Strings& outputFields,
                                 const ZYROutputFieldParameterSet& outputFieldParameters) {
    try {
        ZYRData* input = nullptr;
        ZYRData* output = nullptr;
        // All arguments are checked against the current mining base before the first change.
        short rc = checkParameters(name, type, subtype, pivMiningBase, inputData, fieldUsages,
                                   fieldParameters, globalParameters, outputData, outputFields,
                                   outputFieldParameters, input, output);
        if (rc < 0)
            return rc;
        // The steps that can still be refused, the rename and the data relations, come before the
        // plain members. A warning of the rename is kept and returned at the end.
        const short renamed = renameAsValid(name);
        if (renamed < 0)
            return renamed;
        if ((rc = setInputData(input)) < 0 || (rc = setOutputData(output)) < 0)
            return rc;
        ivType = std::move(type);
        ivSubtype = std::move(subtype);
        ivSelections = selection;
        ivFieldUsages = fieldUsages;
        ivFieldParameters = fieldParameters;
        ivGlobalParameters = globalParameters;
        ivOutputFields = outputFields;
        ivOutputFieldParameters = outputFieldParameters;
        setUpdateMarks();
        // A successful update makes the object valid even if it was invalid before. A rename
        // warning is only returned, not stored.
        ivRc = 0;
        return renamed;
    } catch (const std::exception& e) {
        return assignException(pcvException, -3, &e);
    }
}

// --- run ---

std::set<std::string> ZYRGenericSettings::inputFieldNames() const {
    // Stays empty if the settings have no input data, and then no field passes the filters that
    // use it.
    std::set<std::string> names;
    if (ZYRData* input = getInputData())
        input->getDataTable().getFieldNames(names);
    return names;
}

namespace {
// Keeps the order and any repeats of the list and drops the names that aren't in the set: {B, Z,
// A} with the names {A, B} gives {B, A}.
std::vector<std::string> intersection(const std::vector<std::string>& list,
                                      const std::set<std::string>& names) {
    std::vector<std::string> kept;
    for (const std::string& name : list)
        if (names.count(name) != 0)
            kept.push_back(name);
    return kept;
}
} // namespace

// Runs in a fixed order: declaration, common checks, fields, kind of kernel, program, result file,
// output data and last the parameter file. Each step may end the preparation with its own code.
short ZYRGenericSettings::prepareRun(std::string& kernelCall, std::string& copyCall,
                                     ZYROutputInfoSet& outputInfo, long requested, long traceLevel,
                                     const std::vector<std::string>& callStack,
                                     const std::string& lastMsgFile, const std::string& statusFile,
                                     const std::string& settingsName, ZYR_MiningClass cls) {
    try {
        // The settings keep only the texts of type and subtype, no pointer to the declaration. It
        // is looked up for each run, since it need not be registered any more.
        const ZYRGenericSettingsDecl* decl = ZYRGenericSettingsDecl::get(ivType, ivSubtype);
        if (decl == nullptr)
            return assignException(pcvException, -1, cvNotDeclared, ivType, ivSubtype);
        short rc = prepareRunChecks(callStack);
        if (rc < 0)
            return rc;
        // If the input comes out of an earlier step, its table isn't consulted here, and the field
        // checks are left out. writeParameters() makes the same distinction and then writes the
        // lists unfiltered.
        if (!inputWrittenEarlier(outputInfo)) {
            std::set<std::string> fields;
            rc = checkSelections(fields);
            if (rc < 0)
                return rc;
            // Without this, a second preparation would add its fields to those of the previous
            // run.
            ivParamFields.clear();
            addParamFields(fields);
            const std::set<std::string> names = inputFieldNames();
            // Usage fields that the input doesn't have are dropped silently; a usage may end up
            // with no field at all.
            for (const auto& [key, usage] : ivFieldUsages)
                addParamFields(intersection(usage.ivFields, names));
            if (getOutputData() != nullptr) {
                // Missing output fields are dropped as well, but one must remain: with the single
                // input column A, {A, Z} is reduced to {A}, while {Z} is refused.
                const Strings kept = intersection(ivOutputFields, names);
                if (kept.empty())
                    return assignException(pcvException, -2, cvNoOutputField, ivName);
                addParamFields(kept);
            }
        }
        // A kernel without a parallel build runs serially.
        if ((requested > 1 || requested == -1) && decl->getParallelProgram().empty())
            requested = 0;
        // Both values are set by prepareMiningExec() from the request, which by now is 0 if it was
        // -1 or above 1 and the declaration has no parallel program.
        ZYR_KernelType kernelType = 0;
        long processes = 0;
        rc = prepareMiningExec(requested, kernelType, processes);
        if (rc < 0)
            return rc;
        // Kind 1 takes the parallel program, kind 2 the partitioned one and any other the serial
        // one. Only the chosen program is tested below, so an unusable name in another slot
        // doesn't stop this run.
        const std::string& program = kernelType == 1   ? decl->getParallelProgram()
                                     : kernelType == 2 ? decl->getPartitionedProgram()
                                                       : decl->getSerialProgram();
        // The run control splits the call at blanks: the program must be
        // one word.
        if (program.empty() || std::any_of(program.begin(), program.end(),
                                           [](unsigned char c) { return std::isspace(c) != 0; }))
            return assignException(pcvException, -2, cvBadProgram, ivType, ivSubtype);
        kernelCall = program + " ";
        // All generic settings share this one result type; the text from the declaration tells
        // their results apart.
        ivResult.setResultType(static_cast<ZYR_ResultType>(28));
        ivResult.setResultTypeString(decl->getResultTypeText());
        // The result file and the output data are checked before the parameter file is opened, so
        // a refusal here doesn't leave one behind.
        rc = checkResultFile();
        if (rc < 0)
            return rc;
        rc = checkOutputData(outputInfo);
        if (rc < 0)
            return rc;
        std::string parameterFile;
        // The object's own name is used when the caller doesn't give a settings name for the file.
        rc = createParameterFile("generic-kernel", traceLevel, lastMsgFile, statusFile, callStack,
                                 settingsName.empty() ? ivName : settingsName, cls, outputInfo,
                                 parameterFile);
        if (rc < 0)
            return rc;
        // The path of the parameter file is known only now, because createParameterFile() fills it
        // in.
        kernelCall += " " + parameterFile;
        // This kind of run has no copy step; clearing removes whatever the caller's string held
        // before.
        copyCall.clear();
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -3, &e);
    }
}

short ZYRGenericSettings::createParameterFile(const std::string& algorithm, long traceLevel,
                                              const std::string& lastMsgFile,
                                              const std::string& statusFile,
                                              const std::vector<std::string>& callStack,
                                              const std::string& settingsName, ZYR_MiningClass cls,
                                              ZYROutputInfoSet& outputInfo,
                                              std::string& parameterFile) {
    std::string result, out, err, lst, trc, sts;
    // Supplies the whole set of names for one run, including the parameter file's own name, which
    // goes back to the caller.
    short rc = ivResult.buildFileNames(result, parameterFile, out, err, lst, trc, sts);
    if (rc < 0)
        return rc;
    // A name given by the caller wins over the built one: with an empty lastMsgFile the built lst
    // is used. The choice is kept in members, and the header below is written from them.
    ivLastMsgFileName = lastMsgFile.empty() ? lst : lastMsgFile;
    ivStatusFileName = statusFile.empty() ? sts : statusFile;
    // Done before the file is opened, so that a failure here doesn't leave an open stream.
    rc = saveSettingsInString();
    if (rc < 0)
        return rc;
    ZYROFStream* stream = nullptr;
    rc = openParameterFile(parameterFile, stream);
    if (rc < 0)
        return rc;
    // Passes the opened stream on with two writers, one for the common header and one for the
    // generic function part; this method doesn't use the stream itself after that.
    return writeParameterFile(
        stream, getOutputData(), out, outputInfo,
        [&](ZYROFStream& file) {
            return writeParameterHeader(file, algorithm, result, err, ivLastMsgFileName, trc,
                                        traceLevel, ivStatusFileName, callStack, settingsName, cls,
                                        outputInfo, {}, "", nullptr);
        },
        [&](ZYROFStream& file) { return writeParameters(file, outputInfo); });
}

// The reader finds its way by keywords, counts and line order alone, so a change in order or count
// here needs the same change in the kernel's reader.
short ZYRGenericSettings::writeParameters(std::ostream& out, const ZYROutputInfoSet& outputInfo) {
    try {
        // With an input that is written earlier no column names are available to filter by, so the
        // set stays empty and isn't consulted.
        const bool all = inputWrittenEarlier(outputInfo);
        const std::set<std::string> names = all ? std::set<std::string>() : inputFieldNames();
        // The same filter as in prepareRun(), so the fields written here agree with the ones
        // collected there.
        auto keep = [&](const Strings& list) { return all ? list : intersection(list, names); };
        out << "type " << ivType << '\n';
        out << "subtype " << ivSubtype << '\n';
        out << "field-usages " << ivFieldUsages.size() << '\n';
        // A usage whose fields were all filtered out is still written, with an empty list, so the
        // number of entries matches the count above.
        for (const auto& [key, usage] : ivFieldUsages) {
            out << usage.ivName << '\n';
            writeList(out, keep(usage.ivFields));
        }
        // Grouped by field name, in the relation's order.
        std::vector<std::pair<std::string, std::vector<const ZYRFieldParameter*>>> fields;
        // Groups are built first because their number has to be written ahead of them and the
        // filter may remove some. For parameters x and y of A and x of B, the file gets
        // "field-parameters 2", then A with 2 parameters and B with 1.
        for (const auto& [field, p] : ivFieldParameters) {
            if (!all && names.count(field) == 0)
                continue;
            // Comparing with the last group is enough, because the relation keeps entries of the
            // same field next to each other.
            if (fields.empty() || fields.back().first != field)
                fields.emplace_back(field, std::vector<const ZYRFieldParameter*>());
            // Points into ivFieldParameters, which must not change until the groups are written.
            fields.back().second.push_back(&p);
        }
        out << "field-parameters " << fields.size() << '\n';
        for (const auto& [field, params] : fields) {
            out << field << '\n' << params.size() << '\n';
            for (const ZYRFieldParameter* p : params)
                out << p->ivParameterName << '\n' << p->ivValue << '\n';
        }
        out << "global-parameters " << ivGlobalParameters.size() << '\n';
        for (const auto& [key, p] : ivGlobalParameters)
            out << p.ivName << '\n' << p.ivValue << '\n';
        out << "output-fields ";
        writeList(out, keep(ivOutputFields));
        // Written in full: these parameters aren't tied to input columns, so the filter doesn't
        // apply.
        out << "output-field-parameters " << ivOutputFieldParameters.size() << '\n';
        for (const auto& [key, p] : ivOutputFieldParameters)
            out << p.ivName << '\n' << p.ivValue << '\n';
        // Requested last, after the lists; if it fails, the function part ends without its
        // result-file line and the error goes back to the caller.
        std::string resultFile;
        const short rc = prepareResultFile(resultFile);
        if (rc < 0)
            return rc;
        out << "result-file " << resultFile << '\n';
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

// Gathers the settings and their input and output data as text in ivSettingsText.
// createParameterFile() calls it for each run, so the text matches the settings as they are at
// that moment.
short ZYRGenericSettings::saveSettingsInString() {
    try {
        // A warning of collecting the input's objects is not the run's.
        const short rc = saveDataSettingsText(pivMiningBase, getInputData(), getOutputData(), this,
                                              ivSettingsText);
        return rc < 0 ? rc : 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

// --- mining-base text ---

short ZYRGenericSettings::save(std::ostream& out) {
    short rc = saveCommon(out);
    if (rc != 0)
        return rc;
    try {
        // From here to the end, the loading constructor reads the same items in the same order;
        // every list is preceded by its count. Both sides have to change together, or saved bases
        // can't be read.
        out << ivType << '\n' << ivSubtype << '\n';
        out << ivFieldUsages.size() << '\n';
        for (const auto& [key, usage] : ivFieldUsages)
            usage.save(out);
        out << ivFieldParameters.size() << '\n';
        for (const auto& [key, p] : ivFieldParameters)
            p.save(out);
        out << ivGlobalParameters.size() << '\n';
        for (const auto& [key, p] : ivGlobalParameters)
            p.save(out);
        // Unlike the parameter file, the saved text keeps fields that the input lacks at present,
        // so they are used again once the column exists.
        writeList(out, ivOutputFields);
        out << ivOutputFieldParameters.size() << '\n';
        for (const auto& [key, p] : ivOutputFieldParameters)
            p.save(out);
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

ZYRGenericSettings::ZYRGenericSettings(short& rc, ZYRMiningBase* miningBase, std::istream& in) {
    ivClassType = cvMiningClass;
    try {
        ZYRData* input = nullptr;
        ZYRData* output = nullptr;
        // Reads the common part and finds the input and output data. A positive code is only
        // remembered, and loading goes on.
        short warning = loadCommon(in, miningBase, input, output);
        if (warning < 0) {
            rc = ivRc = warning;
            return;
        }
        ivType = readLine(in);
        ivSubtype = readLine(in);
        // The test of the stream ends the loop when the text runs out: a count of 5 followed by
        // only two usages doesn't go on to 5. Of several usages with one name, the first is kept.
        for (long i = 0, n = toLong(readLine(in)); i < n && in; ++i) {
            ZYRFieldUsage usage(in);
            ivFieldUsages.try_emplace(usage.ivName, usage);
        }
        for (long i = 0, n = toLong(readLine(in)); i < n && in; ++i) {
            ZYRFieldParameter p(in);
            // A field may have several parameters, so only an entry equal to one already there is
            // skipped: A with x = 1 given twice is kept once, while x = 1 and y = 2 are both kept.
            auto [first, last] = ivFieldParameters.equal_range(p.ivFieldName);
            if (std::none_of(first, last, [&p](const auto& entry) { return entry.second == p; }))
                ivFieldParameters.emplace(p.ivFieldName, p);
        }
        for (long i = 0, n = toLong(readLine(in)); i < n && in; ++i) {
            ZYRGlobalParameter p(in);
            // As with the usages, the first entry of a name stays and later ones are ignored.
            ivGlobalParameters.try_emplace(p.ivName, p);
        }
        ivOutputFields = readList(in);
        for (long i = 0, n = toLong(readLine(in)); i < n && in; ++i) {
            ZYROutputFieldParameter p(in);
            ivOutputFieldParameters.try_emplace(p.ivName, p);
        }
        ZYRData* registeredInput = nullptr;
        ZYRData* registeredOutput = nullptr;
        // Loaded settings pass the same checks as new ones. The type and subtype must therefore be
        // declared before the base is loaded, and settings whose input wasn't found are refused
        // with 1200.
        const short checked =
            checkParameters(ivName, ivType, ivSubtype, miningBase, input, ivFieldUsages,
                            ivFieldParameters, ivGlobalParameters, output, ivOutputFields,
                            ivOutputFieldParameters, registeredInput, registeredOutput);
        if (checked < 0) {
            rc = ivRc = checked;
            return;
        }
        // Ties the data and enters the object into the base, using the registered objects found by
        // the checks.
        const short inserted = relateAndRegister(miningBase, registeredInput, registeredOutput);
        // An error of the registration comes first, then the warning of the common part, then the
        // registration's own result: warning 1 with result 0 gives 1, warning 1 with result -2
        // gives -2.
        rc = ivRc = inserted < 0 ? inserted : (warning != 0 ? warning : inserted);
    } catch (const std::exception& e) {
        rc = ivRc = assignException(pcvException, -2, &e);
    }
}

short ZYRGenericSettings::load(std::istream& in, ZYRMiningBase* miningBase) {
    return loadObject(in, miningBase);
}

void ZYRDelete(ZYRGenericSettings* settings) {
    ZYRGenericSettings::Pattern::zyrDelete(settings);
}
