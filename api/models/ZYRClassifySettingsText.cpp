// ZYRClassifySettings: the object's lines in the mining-base text (current
// form, the form without the outlier treatment, and the old form), and the
// registration of its readers and its typed-pointer deleter.
#include "api/models/ZYRClassifySettings.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRUseRel.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRValueMapping.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/models/ZYRModelSettingsSupport.h"
#include "api/results/ZYRResult.h"
#include "api/rpc/ZYRRemoteJob.h"

#include <exception>
#include <memory>
#include <new>
#include <ostream>

using namespace zyrmodels;

namespace {
const char* const cvCurrentVersion = "Version6.1.00";

const SettingsRegistration<ZYRClassifySettings> cvRegistration;
} // namespace

void ZYRClassifySettings::saveValues(std::ostream& out) const {
    writeLines(out, ivInputFields);
    writeLines(out, ivOutputFields);
    out << ivUseMode << '\n'
        << ivClassField << '\n'
        << ivInputResultName << '\n'
        << ivClassOutputField << '\n'
        << ivClassStrengthField << '\n'
        << real(ivAverageClassifError) << '\n'
        << real(ivWorstCaseClassifError) << '\n'
        << ivComputeSensitivity << '\n'
        << ivNormalizeData << '\n'
        << ivNetworkModel << '\n'
        << ivInFraction << '\n'
        << ivOutFraction << '\n'
        << ivMaxNbOfPasses << '\n'
        << ivNbHiddenUnits1 << '\n'
        << ivNbHiddenUnits2 << '\n'
        << ivNbHiddenUnits3 << '\n'
        << real(ivLearnRate) << '\n'
        << real(ivMomentum) << '\n'
        << ivOutlierTreatment << '\n'
        << ivTreeType << '\n'
        << ivProdUnprunedTree << '\n'
        << ivProdDistributions << '\n'
        << ivMaxTreeDepth << ' ' << ivMinNbRecordsPerNode << ' ' << real(ivPurity) << '\n';
    out << ivAttributeWeights.size() << '\n';
    for (double weight : ivAttributeWeights)
        out << real(weight) << '\n';
    if (ZYRValueMapping* table = getErrorWeightTable())
        out << "1\n" << table->getName() << '\n';
    else
        out << "0\n";
    out << static_cast<int>(ivClassifyAlg) << '\n';
}

ZYRClassifySettings::ZYRClassifySettings(short& rc, ZYRMiningBase* base, std::istream& in,
                                         const std::string& version) {
    setDefaults();
    ZYRData* input = nullptr;
    ZYRData* output = nullptr;
    rc = loadCommon(in, base, input, output);
    if (rc < 0) {
        ivRc = rc;
        return;
    }
    short warning = rc;
    // The message of a lost error-weight table, shown once the object loads.
    ZYRException* lost = nullptr;

    stringList(in, ivInputFields);
    stringList(in, ivOutputFields);
    ivUseMode = static_cast<int>(longLine(in));
    ivClassField = line(in);
    ivInputResultName = line(in);
    ivClassOutputField = line(in);
    ivClassStrengthField = line(in);
    ivAverageClassifError = realLine(in);
    ivWorstCaseClassifError = realLine(in);
    ivComputeSensitivity = static_cast<int>(longLine(in));
    ivNormalizeData = static_cast<int>(longLine(in));
    ivNetworkModel = static_cast<int>(longLine(in));
    ivInFraction = longLine(in);
    ivOutFraction = longLine(in);
    ivMaxNbOfPasses = longLine(in);
    ivNbHiddenUnits1 = longLine(in);
    ivNbHiddenUnits2 = longLine(in);
    ivNbHiddenUnits3 = longLine(in);
    ivLearnRate = realLine(in);
    ivMomentum = realLine(in);
    if (version == cvCurrentVersion)
        ivOutlierTreatment = static_cast<int>(longLine(in));
    ivTreeType = static_cast<int>(longLine(in));
    ivProdUnprunedTree = static_cast<int>(longLine(in));
    ivProdDistributions = static_cast<int>(longLine(in));
    {
        const std::vector<std::string> words = zyrWords(line(in));
        long value = 0;
        ivMaxTreeDepth = words.size() > 0 && zyrParseLong(words[0], value) ? value : 0;
        value = 0;
        ivMinNbRecordsPerNode = words.size() > 1 && zyrParseLong(words[1], value) ? value : 0;
        ivPurity = words.size() > 2 ? realOf(words[2]) : 0.0;
        if (ivMinNbRecordsPerNode == 0)
            ivMinNbRecordsPerNode = 5;
        if (ivPurity == 0.0)
            ivPurity = 100.0;
    }
    ivAttributeWeights.clear();
    for (long i = 0, n = longLine(in); i < n && in; ++i)
        ivAttributeWeights.push_back(realLine(in));
    if (longLine(in) == 1) {
        // A name line always follows the flag, also when the reader gives
        // up before it reads it.
        const std::string unread = "\n";
        std::string name = unread;
        ZYRValueMapping* table = nullptr;
        const short found = ZYRValueMapping::load(in, base, name, table);
        if (name == unread)
            line(in);
        if (found < 0) {
            ZYRException::move(pcvException, lost);
            warning = 1;
        } else if (table != nullptr) {
            relateErrorWeightTable(table);
        }
    }
    ivClassifyAlg = static_cast<ZYR_ClassificationType>(longLine(in));

    ZYRData* registeredInput = nullptr;
    ZYRData* registeredOutput = nullptr;
    const short check =
        clfCheckCommonParameters(ivClassifyAlg, ivName, base, input, ivSelections, ivUseMode,
                                 ivInputFields, ivOutputFields, ivClassField, ivInputResultName,
                                 output, ivClassOutputField, registeredInput, registeredOutput);
    if (check < 0) {
        ZYRException::clear(lost);
        rc = ivRc = check;
        return;
    }
    pivMiningBase = base;
    ivResult.setMiningBase(base);
    const short inserted = relateAndRegister(base, registeredInput, registeredOutput);
    rc = inserted != 0 ? inserted : check;
    if (rc == 0 && warning != 0) {
        rc = warning;
        if (lost != nullptr)
            ZYRException::move(lost, pcvException);
    }
    ZYRException::clear(lost);
    ivRc = rc;
}

short ZYRClassifySettings::loadV1(ZYRIFStream& in, ZYRMiningBase* base) {
    const long count = longLine(in);
    for (long k = 0; k < count; ++k) {
        const std::string name = line(in);
        OldCommon old;
        const short rc = old.read<ZYRClassifySettings>(in, base);
        if (rc < 0)
            return rc;
        std::vector<std::string> inputFields = old.firstList(in);
        std::vector<std::string> outputFields;
        stringList(in, outputFields);
        const long useMode = longLine(in);
        const std::string classField = line(in);
        const std::string inputResultName = line(in);
        const std::string classOutputField = line(in);
        const double averageError = realLine(in);
        const double worstError = realLine(in);
        const long computeSensitivity = longLine(in);
        const long normalizeData = longLine(in);
        const long networkModel = longLine(in);
        const long inFraction = longLine(in);
        const long outFraction = longLine(in);
        for (int ignored = 0; ignored < 3; ++ignored)
            line(in);
        const long type = longLine(in);

        short made = 0;
        auto* settings = new (std::nothrow) ZYRClassifySettings(
            made, static_cast<ZYR_ClassificationType>(type), name, base, old.input, old.selections,
            inputFields, outputFields, classField,
            static_cast<ZYR_UseMode>(useMode >= 0 && useMode <= 2 ? useMode : 0), inputResultName,
            old.output, classOutputField);
        if ((made = adoptOld(settings, made, old, base, useMode)) < 0)
            return made;
        settings->ivNetworkModel = static_cast<int>(networkModel);
        settings->ivAverageClassifError = averageError;
        settings->ivWorstCaseClassifError = worstError;
        settings->ivComputeSensitivity = static_cast<int>(computeSensitivity);
        settings->ivNormalizeData = static_cast<int>(normalizeData);
        settings->ivInFraction = inFraction;
        settings->ivOutFraction = outFraction;
    }
    return 0;
}
