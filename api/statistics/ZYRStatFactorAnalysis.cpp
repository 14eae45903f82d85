// ZYRStatFactorAnalysis: checks, mining-base lines, run preparation and
// function part of the factor-analysis settings.
#include "api/statistics/ZYRStatFactorAnalysis.h"

#include "api/core/ZYRAssignException.h"
#include "api/data/ZYRData.h"

#include <exception>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>

namespace {
// Most of these numbers travel with return code -1 or are handed to a base-class check that
// reports them. A caller tells the failures apart by number, so two different conditions must not
// share one.
constexpr long cvPercentage = 7335;
constexpr long cvCount = 7336;
constexpr long cvChoice = 7217;
constexpr long cvTrainingResult = 7338;
constexpr long cvNoOutput = 7339;
constexpr long cvNoPrefix = 7340;
constexpr long cvNoSelected = 7341;
constexpr long cvNoAdditional = 7342;
// Unlike the other numbers here, this one goes out with return code 1. The `rc < 0` tests used
// throughout let it pass, so the settings are accepted with a warning.
constexpr long cvAdditionalWithoutOutput = 1568;

const ZYRStatRegistration<ZYRStatFactorAnalysis> cvRegistration;
} // namespace

ZYRStatFactorAnalysis* ZYRStatFactorAnalysis::pcvOriginalPtr = nullptr;
const std::string ZYRStatFactorAnalysis::cvKeyPrefix = "FAC";

// Checking and storing are handed to createChecked as two separate lambdas. The first passes the
// raw arguments to checkParameters, the second copies them into the members. Both capture by
// reference, so they may not be kept beyond this call. The input and output data are absent from
// the copying lambda because they travel through ownInput and ownOutput.
ZYRStatFactorAnalysis::ZYRStatFactorAnalysis(
    short& rc, const std::string& name, ZYRMiningBase* base, ZYRData* input,
    const Selections& selections, ZYR_UseMode mode, ZYRData* output,
    const ZYRStringList& additional, const ZYRStringList& selected, ZYR_StDiagonalChange diagonal,
    ZYR_StHowNumberOfFactor choice, double percentage, long count, ZYR_StFactorRotation rotation,
    int structure, const std::string& trainingResult, const std::string& prefix) {
    rc = createChecked(
        name, base, selections,
        [&](ZYRData*& ownInput, ZYRData*& ownOutput) {
            return checkParameters(name, base, input, selections, mode, output, additional,
                                   selected, diagonal, choice, percentage, count, rotation,
                                   structure, trainingResult, prefix, ownInput, ownOutput);
        },
        [&] {
            ivUseMode = mode;
            ivSelected = selected;
            ivDiagonal = diagonal;
            ivChoice = choice;
            ivPercentage = percentage;
            ivCount = count;
            ivRotation = rotation;
            ivStructure = structure;
            ivTrainingResult = trainingResult;
            ivPrefix = prefix;
            ivAdditional = additional;
        });
    // A constructor cannot return a code, so it goes to the caller through rc and is also kept in
    // the object, where get() tests it later.
    ivRc = rc;
}

ZYRStatFactorAnalysis::ZYRStatFactorAnalysis(short& rc, ZYRMiningBase* base, std::istream& in) {
    rc = loadStored(base, in);
    ivRc = rc;
}

// The stored text has no field names, so the reads must follow the order in saveValues exactly. A
// value added in one place but not the other shifts all that follow. The casts accept any number:
// a stored choice of 7 is read without complaint and is refused later, by the default branch of
// checkNumberOfFactors.
void ZYRStatFactorAnalysis::readValues(std::istream& in) {
    ivUseMode = static_cast<ZYR_UseMode>(readLong(in));
    ivSelected = readList(in);
    ivDiagonal = static_cast<ZYR_StDiagonalChange>(readLong(in));
    ivChoice = static_cast<ZYR_StHowNumberOfFactor>(readLong(in));
    ivPercentage = readDouble(in);
    ivCount = readLong(in);
    ivRotation = static_cast<ZYR_StFactorRotation>(readLong(in));
    ivStructure = static_cast<int>(readLong(in));
    ivTrainingResult = readText(in);
    ivPrefix = readText(in);
    ivAdditional = readList(in);
}

// Here the members already hold the values just read, so they are passed as the arguments of the
// check that new objects go through. This keeps one set of rules for created, updated and loaded
// settings.
short ZYRStatFactorAnalysis::checkStored(ZYRMiningBase* base, ZYRData* input, ZYRData* output,
                                         ZYRData*& ownInput, ZYRData*& ownOutput) {
    return checkParameters(ivName, base, input, ivSelections, ivUseMode, output, ivAdditional,
                           ivSelected, ivDiagonal, ivChoice, ivPercentage, ivCount, ivRotation,
                           ivStructure, ivTrainingResult, ivPrefix, ownInput, ownOutput);
}

// The call belongs in this destructor and not in a base class: while this body runs, the members
// and the derived type are still intact, which is no longer so in a base destructor.
ZYRStatFactorAnalysis::~ZYRStatFactorAnalysis() {
    Pattern::destroy(*this);
}

short ZYRStatFactorAnalysis::createObject(
    const std::string& name, ZYRMiningBase* base, ZYRData* input, const Selections& selections,
    ZYR_UseMode mode, ZYRData* output, const ZYRStringList& additional,
    const ZYRStringList& selected, ZYR_StDiagonalChange diagonal, ZYR_StHowNumberOfFactor choice,
    double percentage, long count, ZYR_StFactorRotation rotation, int structure,
    const std::string& trainingResult, ZYRStatFactorAnalysis*& object, const std::string& prefix) {
    // After the object pointer, the arguments must stand in the order of the constructor's
    // parameters behind rc. That is why prefix comes last here, while object precedes it in this
    // method's own signature.
    return Pattern::createObject(object, name, base, input, selections, mode, output, additional,
                                 selected, diagonal, choice, percentage, count, rotation, structure,
                                 trainingResult, prefix);
}

short ZYRStatFactorAnalysis::get(std::string& name, ZYRMiningBase*& base, ZYRData*& input,
                                 Selections& selections, ZYR_UseMode& mode, ZYRData*& output,
                                 ZYRStringList& additional, ZYRStringList& selected,
                                 ZYR_StDiagonalChange& diagonal, ZYR_StHowNumberOfFactor& choice,
                                 double& percentage, long& count, ZYR_StFactorRotation& rotation,
                                 int& structure, std::string& trainingResult,
                                 std::string& prefix) const {
    // With a negative stored code the method returns before the first assignment, so the caller's
    // variables keep their old values. A stored 1 is a warning and passes.
    if (ivRc < 0)
        return assignException(pcvException, -2, ZYR_STAT_INVALID);
    name = ivName;
    base = pivMiningBase;
    input = getInputData();
    selections = ivSelections;
    mode = ivUseMode;
    output = getOutputData();
    additional = ivAdditional;
    selected = ivSelected;
    diagonal = ivDiagonal;
    choice = ivChoice;
    percentage = ivPercentage;
    count = ivCount;
    rotation = ivRotation;
    structure = ivStructure;
    trainingResult = ivTrainingResult;
    prefix = ivPrefix;
    return ivRc;
}

short ZYRStatFactorAnalysis::update(const std::string& name, ZYRData* input,
                                    const Selections& selections, ZYR_UseMode mode, ZYRData* output,
                                    const ZYRStringList& additional, const ZYRStringList& selected,
                                    ZYR_StDiagonalChange diagonal, ZYR_StHowNumberOfFactor choice,
                                    double percentage, long count, ZYR_StFactorRotation rotation,
                                    int structure, const std::string& trainingResult,
                                    const std::string& prefix) {
    // The mining base is not a parameter of update, so the check uses the one the object already
    // belongs to. The last lambda compares the new training result with the object's own result
    // name, a check that creation does not make.
    return updateChecked(
        name, selections, true,
        [&](ZYRData*& ownInput, ZYRData*& ownOutput) {
            return checkParameters(name, pivMiningBase, input, selections, mode, output, additional,
                                   selected, diagonal, choice, percentage, count, rotation,
                                   structure, trainingResult, prefix, ownInput, ownOutput);
        },
        [&] {
            ivUseMode = mode;
            ivSelected = selected;
            ivDiagonal = diagonal;
            ivChoice = choice;
            ivPercentage = percentage;
            ivCount = count;
            ivRotation = rotation;
            ivStructure = structure;
            ivTrainingResult = trainingResult;
            ivPrefix = prefix;
            ivAdditional = additional;
        },
        [&] { return checkResultNames(trainingResult, ivResultName, name); });
}

short ZYRStatFactorAnalysis::checkNumberOfFactors(const ZYRStringList& selected,
                                                  ZYR_StHowNumberOfFactor choice, double percentage,
                                                  long count) {
    // The cast lets plain numbers serve as labels and sends values outside the enumeration, which
    // can come from stored text, to the default branch. Choice 0 looks at neither percentage nor
    // count, so leftovers in them do no harm.
    switch (static_cast<int>(choice)) {
    case 0:
        return 0;
    case 1:
        // The condition is written as a negated range so that NaN is refused too, since its
        // comparisons are false. Exactly 100 is accepted, 0 is not.
        if (!(percentage > 0.0 && percentage <= 100.0))
            return assignException(pcvException, -1, cvPercentage);
        return 0;
    case 2:
        // There can be no more factors than selected fields: with five fields a count of 5 passes
        // and 6 is refused. The cast keeps the comparison signed.
        if (count < 1 || count > static_cast<long>(selected.size()))
            return assignException(pcvException, -1, cvCount);
        return 0;
    default:
        return assignException(pcvException, -1, cvChoice);
    }
}

// The order matters: errors return at once and the single warning comes last. The unnamed
// parameters, diagonal change, rotation and structure, are accepted with any value.
short ZYRStatFactorAnalysis::checkParameters(
    const std::string& name, ZYRMiningBase* base, ZYRData* input, const Selections& selections,
    ZYR_UseMode mode, ZYRData* output, const ZYRStringList& additional,
    const ZYRStringList& selected, ZYR_StDiagonalChange, ZYR_StHowNumberOfFactor choice,
    double percentage, long count, ZYR_StFactorRotation, int, const std::string& trainingResult,
    const std::string& prefix, ZYRData*& ownInput, ZYRData*& ownOutput) {
    // The later tests look at ownOutput, which this call receives by address, and not at the
    // output argument. It therefore has to come first.
    short rc = checkOpening(name, input, ownInput, selections, output, &ownOutput);
    if (rc < 0)
        return rc;
    // These values are later written unquoted, one to a line, both to the stored text and to the
    // run's parameters. A line break inside one of them would shift the lines behind it.
    rc = checkLines({&trainingResult, &prefix}, {&selected, &additional});
    if (rc < 0)
        return rc;
    if (selected.size() < 2)
        return assignException(pcvException, -1, ZYR_STAT_TOO_FEW_FIELDS);
    // Training runs check these values in prepareRun, so that objects stored
    // without the check still load.
    if (mode == ZYR_USE_APPLICATION) {
        rc = checkNumberOfFactors(selected, choice, percentage, count);
        if (rc < 0)
            return rc;
        // An application run creates no result of its own, as createsResult shows, so without
        // output data its scores would have nowhere to go.
        if (ownOutput == nullptr)
            return assignException(pcvException, -1, cvNoOutput);
    }
    // The prefix names the score fields and matters only when there is output data. Without
    // output, an empty prefix is accepted.
    if (ownOutput != nullptr && prefix.empty())
        return assignException(pcvException, -1, cvNoPrefix);
    rc = checkTrainingResult(base, mode, trainingResult, ZYR_STAT_FACTOR_ANALYSIS_RESULT,
                             cvTrainingResult);
    if (rc < 0)
        return rc;
    // This test stands last because returning 1 earlier would skip the remaining checks and hide
    // an error behind the warning. The extra fields stay stored, and startRun leaves them out of
    // the run.
    if (!additional.empty() && ownOutput == nullptr)
        return assignException(pcvException, 1, cvAdditionalWithoutOutput);
    return 0;
}

void ZYRStatFactorAnalysis::saveValues(std::ostream& out) const {
    out << static_cast<int>(ivUseMode) << '\n';
    saveList(out, ivSelected);
    out << static_cast<int>(ivDiagonal) << '\n' << static_cast<int>(ivChoice) << '\n';
    out << realText(ivPercentage) << '\n' << ivCount << '\n';
    out << static_cast<int>(ivRotation) << '\n' << ivStructure << '\n';
    out << ivTrainingResult << '\n' << ivPrefix << '\n';
    saveList(out, ivAdditional);
}

// The run works on copies, so narrowing them to the fields of one input leaves the settings as the
// user gave them, and the next run starts from the full lists again.
short ZYRStatFactorAnalysis::startRun() {
    // This makes up for the check that checkParameters leaves out in training mode. It runs before
    // the lists are touched, so a refusal leaves those of the previous run in place.
    if (ivUseMode == ZYR_USE_TRAINING) {
        const short rc = checkNumberOfFactors(ivSelected, ivChoice, ivPercentage, ivCount);
        if (rc < 0)
            return rc;
    }
    ivSelectedRun = ivSelected;
    // The list may still hold fields from an earlier run. If the output data has been removed
    // since, they would otherwise stay in the parameters.
    ivAdditionalRun.clear();
    if (getOutputData() != nullptr)
        ivAdditionalRun = ivAdditional;
    return 0;
}

// This narrows the lists that startRun filled, so it must run after it. Selected fields are
// required and their failure ends the run; the outcome for the additional fields is not tested, so
// the run goes on without them.
short ZYRStatFactorAnalysis::restrictRun(const std::set<std::string>& names) {
    const short rc = restrictRequired(ivSelectedRun, names, cvNoSelected);
    if (rc < 0)
        return rc;
    restrictOptional(ivAdditionalRun, names, cvNoAdditional);
    return 0;
}

short ZYRStatFactorAnalysis::writeParameters(std::string& text) {
    std::ostringstream out;
    // A new stream takes the global locale, under which 87.5 could come out as "87,5" or 1000 with
    // a group separator. The classic locale keeps the numbers in one form everywhere.
    out.imbue(std::locale::classic());
    out << "FactorAnalysis\n" << useModeWord(ivUseMode) << '\n';
    putList(out, ivSelectedRun);
    out << static_cast<int>(ivDiagonal) << '\n' << static_cast<int>(ivChoice) << '\n';
    out << ivPercentage << '\n' << ivCount << '\n';
    out << static_cast<int>(ivRotation) << '\n' << ivStructure << '\n';
    std::string training;
    short rc = 0;
    // The training file is looked up before the result file is prepared, although its line comes
    // after it in the text. A missing training result thus ends the method before anything is
    // prepared for the new one.
    if (ivUseMode != ZYR_USE_TRAINING) {
        rc = trainingResultFile(ivTrainingResult, cvTrainingResult, training);
        if (rc < 0)
            return rc;
    }
    std::string resultFile;
    rc = prepareResultFile(resultFile);
    if (rc < 0)
        return rc;
    out << resultFile << '\n';
    // This line exists only outside training, so the position of the lines after it depends on the
    // mode word near the top of the text.
    if (ivUseMode != ZYR_USE_TRAINING)
        out << training << '\n';
    out << ivPrefix << '\n';
    putList(out, ivAdditionalRun);
    // The caller's text is set only here, so the error returns above leave it unchanged.
    text = out.str();
    return 0;
}

void ZYRDelete(ZYRStatFactorAnalysis* object) {
    ZYRStatFactorAnalysis::Pattern::zyrDelete(object);
}
