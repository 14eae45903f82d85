// ZYRSettings: the members of the settings base, their checks, the common
// part of the mining-base text and the free functions results call.
#include "api/core/ZYRSettings.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRAtomicSelection.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRUseRel.h"
#include "api/core/ZYRUseRelT.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataField.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rpc/ZYRRemoteJob.h"

#include <algorithm>
#include <istream>
#include <memory>
#include <new>
#include <ostream>
#include <sstream>

namespace {
constexpr long cvEmptyName = 1001;
constexpr long cvNoMemory = 1003;
constexpr long cvLineBreak = 1017;
constexpr long cvNoMiningBase = 1102;
constexpr long cvHasMiningBase = 1514;
constexpr long cvNoInputData = 1564;
constexpr long cvSameResultName = 1575;
constexpr long cvUnknownField = 1604;

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Leading decimal number of a line, 0 when there is none.
long leadingNumber(const std::string& line) {
    std::istringstream in(line);
    in.imbue(std::locale::classic());
    long value = 0;
    in >> value;
    return in.fail() ? 0 : value;
}

ZYRData* dataOf(const ZYRUseRel* relation) {
    return relation != nullptr ? static_cast<ZYRData*>(relation->getObject()) : nullptr;
}
} // namespace

std::vector<ZYRSettings*> ZYRSettings::cvRunningSettings;
ZYRSettings::SynchronousStart ZYRSettings::pcvSynchronousStart = nullptr;

ZYRSettings::ZYRSettings() {
    ivRc = -2;
}

ZYRSettings::ZYRSettings(const std::string& name, ZYRMiningBase* base, ZYRException*& holder) {
    ivName = name;
    if (base == nullptr) {
        ivRc = assignException(holder, -2, cvNoMiningBase);
        return;
    }
    if (name.empty()) {
        ivRc = assignException(holder, -1, cvEmptyName);
        return;
    }
    pivMiningBase = base;
    ivResult.setMiningBase(base);
    ivRc = 0;
}

ZYRSettings::~ZYRSettings() {
    disposeJob();
    if (ZYRResult* output = getOutputResult())
        output->setUsingSettings(nullptr);
    removeSettings(this);
    delete pivInputData;
    delete pivOutputData;
}

void ZYRSettings::disposeJob() {
    if (pivJob == nullptr)
        return;
    if (pivJob->getReleaseAtReset() != 0 || pivMiningBase == nullptr)
        delete pivJob;
    else
        ZYRAddDeletedRemoteJob(*pivMiningBase, pivJob);
    pivJob = nullptr;
}

std::string ZYRSettings::getCurrentSettingsFile() const {
    return pivJob != nullptr ? ivResult.getFileName() : std::string();
}

void ZYRSettings::registerSynchronousStart(SynchronousStart hook) {
    pcvSynchronousStart = hook;
}

bool ZYRSettings::parallelPlatform() {
    const int platform = getPlatform();
    return platform == 4 || platform == 5 || platform == 8 || platform == 9;
}

// --- virtual defaults ---

std::set<ZYRValueMapping*> ZYRSettings::getValueMappings() {
    return {};
}

short ZYRSettings::optimizeForTime(int flag) {
    ivOptimizeForTime = flag;
    return 0;
}

std::string ZYRSettings::getInputResultName() const {
    return "";
}

short ZYRSettings::setResultName(const std::string& name, int replace) {
    // The name is one line of the mining-base text.
    if (name.find_first_of("\r\n") != std::string::npos)
        return assignException(pcvException, -1, cvLineBreak, name);
    const short rc = checkResultNames(getInputResultName(), name, getName());
    if (rc != 0)
        return rc;
    ivResultName = name;
    ivReplaceResult = replace;
    return 0;
}

short ZYRSettings::checkResultNames(const std::string& inputResultName, const std::string& name,
                                    const std::string& settingsName) {
    if (!name.empty() && name == inputResultName)
        return assignException(pcvException, -2, cvSameResultName, settingsName, inputResultName);
    return 0;
}

// --- access ---

short ZYRSettings::set(const std::string& comment, const std::string& options,
                       const std::string& resultName, int replace, int optimize, long processes) {
    short rc = setComment(comment);
    if (rc < 0)
        return rc;
    rc = setOptions(options);
    if (rc < 0)
        return rc;
    rc = setResultName(resultName, replace);
    if (rc < 0)
        return rc;
    rc = optimizeForTime(optimize);
    if (rc < 0)
        return rc;
    ivNbProcessesToStart = processes == 1 ? 0 : processes;
    return rc;
}

short ZYRSettings::get(ZYR_MiningClass& cls, std::string& name, std::string& comment,
                       std::string& created, std::string& changed, std::string& options,
                       std::string& resultName, int& replace, int& optimize,
                       long& processes) const {
    const short rc = ZYRMiningClass::get(cls, name, comment, created, changed);
    if (rc < 0)
        return rc;
    options = ivOptions.getText();
    resultName = ivResultName;
    replace = ivReplaceResult;
    optimize = ivOptimizeForTime;
    processes = ivNbProcessesToStart;
    return rc;
}

short ZYRSettings::get(ZYR_MiningClass& cls, std::string& name, std::string& comment,
                       ZYRTimeStamp& created, ZYRTimeStamp& changed, std::string& options,
                       std::string& resultName, int& replace, int& optimize,
                       long& processes) const {
    const short rc = ZYRMiningClass::get(cls, name, comment, created, changed);
    if (rc < 0)
        return rc;
    options = ivOptions.getText();
    resultName = ivResultName;
    replace = ivReplaceResult;
    optimize = ivOptimizeForTime;
    processes = ivNbProcessesToStart;
    return rc;
}

short ZYRSettings::setOptions(const std::string& options) {
    return ivOptions.set(options);
}

short ZYRSettings::setResultComment(const std::string& comment) {
    ivResultComment.set(trimmed(comment));
    return 0;
}

short ZYRSettings::setSelection(const Selections& selections) {
    if (getInputData() == nullptr)
        return assignException(pcvException, -2, cvNoInputData, getName(),
                               classNameAsString(ivClassType));
    // A selection the base could not store or the kernel could not read is
    // refused here, not at the next load or run; the earlier one stays.
    for (const auto& conjunction : selections) {
        for (const ZYRAtomicSelection& selection : conjunction) {
            int sign = 0;
            std::string predicate;
            std::vector<std::string> operands;
            short rc = selection.get(sign, predicate, operands);
            if (rc == 0)
                rc = ZYRAtomicSelection::checkParameters(predicate, operands);
            if (rc != 0)
                return rc < 0 ? rc : -2;
        }
    }
    ivSelections = selections;
    return 0;
}

void ZYRSettings::addParamField(const std::string& field) {
    ivParamFields.insert(field);
}

void ZYRSettings::addParamFields(const std::set<std::string>& fields) {
    ivParamFields.insert(fields.begin(), fields.end());
}

void ZYRSettings::addParamFields(const std::vector<std::string>& fields) {
    ivParamFields.insert(fields.begin(), fields.end());
}

short ZYRSettings::checkSelections(std::set<std::string>& fields) {
    fields.clear();
    ZYRData* input = getInputData();
    for (const auto& conjunction : ivSelections) {
        for (const ZYRAtomicSelection& selection : conjunction) {
            int sign = 0;
            std::string predicate;
            std::vector<std::string> operands;
            selection.get(sign, predicate, operands);
            for (const std::string& operand : operands) {
                if (!ZYRAtomicSelection::isFieldName(operand))
                    continue;
                // Without input data no field can be there.
                if (input != nullptr && input->getDataTable().getField(operand) != nullptr) {
                    fields.insert(operand);
                    continue;
                }
                return assignException(pcvException, -2, cvUnknownField, operand, predicate,
                                       getName());
            }
        }
    }
    return 0;
}

short ZYRSettings::initializeMiningBase(ZYRMiningBase* base) {
    if (pivMiningBase != nullptr)
        return assignException(pcvException, -2, cvHasMiningBase, getName());
    if (base == nullptr)
        return assignException(pcvException, -2, cvNoMiningBase);
    pivMiningBase = base;
    ivResult.setMiningBase(base);
    return 0;
}

short ZYRSettings::setInputData(ZYRData* data) {
    delete pivInputData;
    pivInputData = nullptr;
    if (data == nullptr)
        return 0;
    pivInputData = new (std::nothrow) ZYRUseRel(typedSelf(), static_cast<void*>(data));
    return pivInputData == nullptr ? assignException(pcvException, -3, cvNoMemory) : 0;
}

short ZYRSettings::setOutputData(ZYRData* data) {
    delete pivOutputData;
    pivOutputData = nullptr;
    if (data == nullptr)
        return 0;
    pivOutputData = new (std::nothrow) ZYRUseRel(typedSelf(), static_cast<void*>(data));
    return pivOutputData == nullptr ? assignException(pcvException, -3, cvNoMemory) : 0;
}

bool ZYRSettings::inputWrittenEarlier(const ZYROutputInfoSet& outputInfo) const {
    const ZYRData* input = getInputData();
    if (input == nullptr)
        return false;
    if (outputInfo.count(ZYROutputInfo("I" + input->getName())) != 0)
        return true;
    const std::string identity = input->getVantraInfoString();
    return !identity.empty() && outputInfo.count(ZYROutputInfo("D" + identity)) != 0;
}

ZYRData* ZYRSettings::getInputData() const {
    return dataOf(pivInputData);
}

ZYRData* ZYRSettings::getOutputData() const {
    return dataOf(pivOutputData);
}

ZYRResult* ZYRSettings::getOutputResult() const {
    std::set<ZYRResult*> users;
    ZYRException* local = nullptr;
    ZYRUseRelT<ZYRResult>::getReferences(const_cast<void*>(static_cast<const void*>(this)), users,
                                         local);
    ZYRException::clear(local);
    return users.empty() ? nullptr : *users.begin();
}

// --- common part of the mining-base text ---

short ZYRSettings::saveCommon(std::ostream& out) {
    short rc = saveBasic(out);
    if (rc < 0)
        return rc;
    ZYR_PortState port = ZYR_PortNormal;
    if (pivMiningBase != nullptr)
        ZYRQueryPortState(pivMiningBase, port);

    if (ZYRData* input = getInputData())
        out << "1\n" << input->getName() << '\n';
    else
        out << "0\n";

    // A failed selection stops the texts but not the counts already written;
    // the caller discards the stream on the negative result.
    bool failed = false;
    out << ivSelections.size() << '\n';
    for (const auto& conjunction : ivSelections) {
        out << conjunction.size() << '\n';
        for (const ZYRAtomicSelection& selection : conjunction) {
            if (failed)
                break;
            if (selection.save(out) != 0)
                failed = true;
        }
    }

    if (ZYRData* output = getOutputData())
        out << "1\n" << output->getName() << '\n';
    else
        out << "0\n";
    out << ivOutputDataUpdated << '\n';

    if (port == ZYR_PortExportWithoutResults || port == ZYR_PortSaveAsWithoutResults) {
        out << "0\n";
    } else {
        out << "1\n";
        rc = ivResult.save(out);
        if (rc < 0)
            return rc;
    }

    if (pivJob != nullptr && port != ZYR_PortExport && port != ZYR_PortExportWithoutResults) {
        out << "1\n";
        pivJob->save(out);
    } else {
        out << "0\n";
    }

    ivOptions.save(out);
    out << ivOptimizeForTime << ' ' << ivNbProcessesToStart << ' ' << ivActualNbProcesses << '\n';
    out << ivResultName << '\n';
    out << "+\n";
    ivResultComment.save(out);
    out << ivReplaceResult;
    if (ZYRResult* output = getOutputResult())
        out << ' ' << output->getName();
    out << '\n';
    out << ivLastExitCode;
    if (!ivOutermostSequence.empty())
        out << ' ' << ivOutermostSequence;
    out << '\n';
    if (port == ZYR_PortExport || port == ZYR_PortExportWithoutResults)
        out << "\n\n";
    else
        out << ivLastMsgFileName << '\n' << ivStatusFileName << '\n';
    ivStartTimeStamp.save(out);
    return failed ? -2 : 0;
}

short ZYRSettings::loadCommon(std::istream& in, ZYRMiningBase* base, ZYRData*& input,
                              ZYRData*& output) {
    input = nullptr;
    output = nullptr;
    short rc = loadBasic(in);
    pivMiningBase = base;
    ivResult.setMiningBase(base);
    if (rc < 0)
        return rc;
    short warning = 0;
    auto note = [&warning](short result) {
        if (result == 1)
            warning = 1;
        return result;
    };

    std::string line;
    std::getline(in, line);
    if (trimmed(line) == "1" && (rc = note(ZYRData::load(in, base, input))) < 0)
        return rc;

    ivSelections.clear();
    std::getline(in, line);
    const long conjunctions = leadingNumber(line);
    for (long c = 0; c < conjunctions; ++c) {
        std::getline(in, line);
        const long count = leadingNumber(line);
        std::vector<ZYRAtomicSelection> conjunction;
        for (long s = 0; s < count; ++s) {
            ZYRAtomicSelection* selection = nullptr;
            rc = ZYRAtomicSelection::load(in, selection);
            std::unique_ptr<ZYRAtomicSelection> owned(selection);
            if (rc < 0)
                return rc;
            if (owned)
                conjunction.push_back(*owned);
        }
        ivSelections.push_back(std::move(conjunction));
    }

    std::getline(in, line);
    if (trimmed(line) == "1" && (rc = note(ZYRData::load(in, base, output))) < 0)
        return rc;
    // The updated flag belongs to the run that wrote it, not to this object.
    std::getline(in, line);

    std::getline(in, line);
    if (trimmed(line) == "1") {
        short resultRc = 0;
        auto* read = new (std::nothrow) ZYRResult(resultRc, base, in, 1);
        if (read == nullptr)
            return assignException(pcvException, -3, cvNoMemory);
        if (resultRc >= 0)
            ivResult = *read;
        delete read;
        ivResult.setMiningBase(base);
        if (note(resultRc) < 0)
            return resultRc;
    }

    disposeJob();
    std::getline(in, line);
    if (trimmed(line) == "1") {
        ZYR_Permission permission = 0;
        if (base != nullptr)
            ZYRQueryPermission(base, permission);
        pivJob = new (std::nothrow) ZYRRemoteJob(in, permission);
        if (pivJob == nullptr)
            return assignException(pcvException, -3, cvNoMemory);
    }

    ivOptions.load(in);
    std::getline(in, line);
    {
        std::istringstream numbers(line);
        numbers.imbue(std::locale::classic());
        numbers >> ivOptimizeForTime >> ivNbProcessesToStart >> ivActualNbProcesses;
        if ((ivNbProcessesToStart != 0 || ivActualNbProcesses != 0) && !parallelPlatform()) {
            ivNbProcessesToStart = 0;
            ivActualNbProcesses = 0;
        }
    }
    std::getline(in, ivResultName);
    std::getline(in, line);
    if (trimmed(line) == "+") {
        ivResultComment.load(in);
        std::getline(in, line);
    }
    ivReplaceResult = static_cast<int>(leadingNumber(line));

    std::getline(in, line);
    {
        std::istringstream words(line);
        words.imbue(std::locale::classic());
        words >> ivLastExitCode;
        std::string rest;
        std::getline(words >> std::ws, rest);
        ivOutermostSequence = trimmed(rest);
    }
    std::getline(in, ivLastMsgFileName);
    std::getline(in, ivStatusFileName);
    ivStartTimeStamp.load(in);
    return warning;
}

short ZYRSettings::loadCommonV1(ZYRIFStream& in, ZYRMiningBase* base, ZYRData*& input,
                                Selections& selections, ZYRData*& output, int& outputDataUpdated,
                                ZYRResult*& result, ZYRRemoteJob*& job, std::string& line,
                                ZYRException*& holder) {
    input = nullptr;
    output = nullptr;
    result = nullptr;
    job = nullptr;
    short warning = 0;
    short rc = 0;
    auto handOver = [&](short loaded) {
        if (loaded != 0)
            ZYRException::move(pcvException, holder);
        if (loaded == 1)
            warning = 1;
        return loaded;
    };

    std::getline(in, line);
    if (trimmed(line) == "1" && (rc = handOver(ZYRData::loadV1(in, base, input))) < 0)
        return rc;

    selections.clear();
    std::getline(in, line);
    const long conjunctions = leadingNumber(line);
    for (long c = 0; c < conjunctions; ++c) {
        std::getline(in, line);
        const long count = leadingNumber(line);
        std::vector<ZYRAtomicSelection> conjunction;
        for (long s = 0; s < count; ++s) {
            ZYRAtomicSelection* selection = nullptr;
            rc = handOver(ZYRAtomicSelection::loadV1(in, selection));
            std::unique_ptr<ZYRAtomicSelection> owned(selection);
            if (rc < 0)
                return rc;
            if (owned)
                conjunction.push_back(*owned);
        }
        selections.push_back(std::move(conjunction));
    }

    std::getline(in, line);
    if (trimmed(line) == "1" && (rc = handOver(ZYRData::loadV1(in, base, output))) < 0)
        return rc;
    std::getline(in, line);
    outputDataUpdated = static_cast<int>(leadingNumber(line));

    std::getline(in, line);
    if (trimmed(line) == "1") {
        rc = ZYRResult::loadV1(in, base, result);
        if (rc < 0)
            return rc;
        if (rc == 1)
            warning = 1;
    } else {
        result = new (std::nothrow) ZYRResult();
        if (result == nullptr)
            return assignException(holder, -3, cvNoMemory);
    }

    std::getline(in, line);
    if (trimmed(line) == "+") {
        ZYR_Permission permission = 0;
        if (base != nullptr)
            ZYRQueryPermission(base, permission);
        job = new (std::nothrow) ZYRRemoteJob(in, permission);
        if (job == nullptr)
            return assignException(holder, -3, cvNoMemory);
        std::getline(in, line);
    }
    return warning;
}

// --- what a result asks of its settings ---

short zyrStopSettings(ZYRSettings& settings) {
    return settings.stop();
}

std::string zyrGetSettingsName(ZYRSettings& settings) {
    return settings.getName();
}

ZYR_MiningClass zyrGetSettingsClassType(ZYRSettings& settings) {
    return settings.getClassType();
}
