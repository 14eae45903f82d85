// ZYRStatLinearRegression: checks, mining-base lines, run preparation and
// function part of the linear-regression settings.
#include "api/statistics/ZYRStatLinearRegression.h"

#include "api/core/ZYRAssignException.h"
#include "api/data/ZYRData.h"

#include <exception>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>

namespace {
// The seven output names have their own numbers in cvNameMessages, and the conditions on the other
// values are numbered here. cvAdditionalWithoutOutput is the exception in kind: it goes out with
// return code 1, as a warning.
constexpr long cvNoDependent = 7247;
constexpr long cvLevel = 7242;
constexpr long cvLag = 7241;
constexpr long cvNoOutput = 7244;
constexpr long cvTrainingResult = 7245;
constexpr long cvDependentMissing = 7262;
constexpr long cvNoIndependent = 7263;
constexpr long cvNoOrderedBy = 7264;
constexpr long cvNoAdditional = 7265;
// Per output name: empty, and among the additional output fields.
constexpr long cvNameMessages[7][2] = {{7248, 7249}, {7250, 7251}, {7252, 7253}, {7254, 7255},
                                       {7256, 7257}, {7258, 7259}, {7260, 7261}};
constexpr long cvAdditionalWithoutOutput = 1568;

const ZYRStatRegistration<ZYRStatLinearRegression> cvRegistration;
} // namespace

ZYRStatLinearRegression* ZYRStatLinearRegression::pcvOriginalPtr = nullptr;
const std::string ZYRStatLinearRegression::cvKeyPrefix = "LIN";
// The position of a name is its identity: the same index picks its row in cvNameMessages and its
// line in the stored text and the run's parameters. Index 2, STDRESIDUAL, belongs to 7252 and
// 7253. Reordering the list would change the meaning of settings already stored.
const ZYRStatLinearRegression::OutputNames ZYRStatLinearRegression::cvDefaultNames = {
    "FITTED", "RESIDUAL", "STDRESIDUAL", "LOWMEAN", "UPPMEAN", "LOWINDIVIDUAL", "UPPINDIVIDUAL"};

// createChecked receives the check and the copying as two lambdas, so the rules stay in
// checkParameters, which update and loading use as well. A new setting has to be added to both
// lambdas here and to both in update.
ZYRStatLinearRegression::ZYRStatLinearRegression(
    short& rc, const std::string& name, ZYRMiningBase* base, ZYRData* input,
    const Selections& selections, const ZYRStringList& orderedBy, ZYR_UseMode mode, ZYRData* output,
    const ZYRStringList& additional, const std::string& dependent, const ZYRStringList& independent,
    int throughOrigin, double level, long lag, const std::string& trainingResult,
    const OutputNames& names) {
    rc = createChecked(
        name, base, selections,
        [&](ZYRData*& ownInput, ZYRData*& ownOutput) {
            return checkParameters(name, base, input, selections, orderedBy, mode, output,
                                   additional, dependent, independent, throughOrigin, level, lag,
                                   trainingResult, names, ownInput, ownOutput);
        },
        [&] {
            ivUseMode = mode;
            ivOrderedBy = orderedBy;
            ivDependent = dependent;
            ivIndependent = independent;
            ivThroughOrigin = throughOrigin;
            ivLevel = level;
            ivLag = lag;
            ivTrainingResult = trainingResult;
            ivNames = names;
            ivAdditional = additional;
        });
    ivRc = rc;
}

// The object is filled from the stored text instead of from arguments. The code is kept in ivRc as
// well, so that get() refuses an object whose loading failed.
ZYRStatLinearRegression::ZYRStatLinearRegression(short& rc, ZYRMiningBase* base, std::istream& in) {
    rc = loadStored(base, in);
    ivRc = rc;
}

// The order is that of saveValues and is the only thing that tells the values apart. The seven
// names have no count in front of them; the size of ivNames decides how many lines are taken, so a
// changed size would misread older text from that point on.
void ZYRStatLinearRegression::readValues(std::istream& in) {
    ivUseMode = static_cast<ZYR_UseMode>(readLong(in));
    ivOrderedBy = readList(in);
    ivDependent = readText(in);
    ivIndependent = readList(in);
    ivThroughOrigin = static_cast<int>(readLong(in));
    ivLevel = readDouble(in);
    ivLag = readLong(in);
    ivTrainingResult = readText(in);
    for (std::string& n : ivNames)
        n = readText(in);
    ivAdditional = readList(in);
}

// Passing the loaded members through the ordinary check means that a rule tightened in
// checkParameters also applies to settings stored earlier, which may then no longer load.
short ZYRStatLinearRegression::checkStored(ZYRMiningBase* base, ZYRData* input, ZYRData* output,
                                           ZYRData*& ownInput, ZYRData*& ownOutput) {
    return checkParameters(ivName, base, input, ivSelections, ivOrderedBy, ivUseMode, output,
                           ivAdditional, ivDependent, ivIndependent, ivThroughOrigin, ivLevel,
                           ivLag, ivTrainingResult, ivNames, ownInput, ownOutput);
}

ZYRStatLinearRegression::~ZYRStatLinearRegression() {
    // This must happen while the object is still a complete ZYRStatLinearRegression, before its
    // members and base are destroyed.
    Pattern::destroy(*this);
}

short ZYRStatLinearRegression::createObject(
    const std::string& name, ZYRMiningBase* base, ZYRData* input, const Selections& selections,
    const ZYRStringList& orderedBy, ZYR_UseMode mode, ZYRData* output,
    const ZYRStringList& additional, const std::string& dependent, const ZYRStringList& independent,
    int throughOrigin, double level, long lag, const std::string& trainingResult,
    ZYRStatLinearRegression*& object, const OutputNames& names) {
    return Pattern::createObject(object, name, base, input, selections, orderedBy, mode, output,
                                 additional, dependent, independent, throughOrigin, level, lag,
                                 trainingResult, names);
}

short ZYRStatLinearRegression::get(std::string& name, ZYRMiningBase*& base, ZYRData*& input,
                                   Selections& selections, ZYRStringList& orderedBy,
                                   ZYR_UseMode& mode, ZYRData*& output, ZYRStringList& additional,
                                   std::string& dependent, ZYRStringList& independent,
                                   int& throughOrigin, double& level, long& lag,
                                   std::string& trainingResult, OutputNames& names) const {
    // Only negative codes block the read. Settings stored with warning 1 are handed out in full,
    // and the same 1 is returned at the end.
    if (ivRc < 0)
        return assignException(pcvException, -2, ZYR_STAT_INVALID);
    name = ivName;
    base = pivMiningBase;
    input = getInputData();
    selections = ivSelections;
    orderedBy = ivOrderedBy;
    mode = ivUseMode;
    output = getOutputData();
    additional = ivAdditional;
    dependent = ivDependent;
    independent = ivIndependent;
    throughOrigin = ivThroughOrigin;
    level = ivLevel;
    lag = ivLag;
    trainingResult = ivTrainingResult;
    names = ivNames;
    return ivRc;
}

short ZYRStatLinearRegression::update(const std::string& name, ZYRData* input,
                                      const Selections& selections, const ZYRStringList& orderedBy,
                                      ZYR_UseMode mode, ZYRData* output,
                                      const ZYRStringList& additional, const std::string& dependent,
                                      const ZYRStringList& independent, int throughOrigin,
                                      double level, long lag, const std::string& trainingResult,
                                      const OutputNames& names) {
    // The object stays in its mining base, so pivMiningBase takes the place of an argument. The
    // final lambda sets the new training result against the object's own result name and its new
    // name.
    return updateChecked(
        name, selections, true,
        [&](ZYRData*& ownInput, ZYRData*& ownOutput) {
            return checkParameters(name, pivMiningBase, input, selections, orderedBy, mode, output,
                                   additional, dependent, independent, throughOrigin, level, lag,
                                   trainingResult, names, ownInput, ownOutput);
        },
        [&] {
            ivUseMode = mode;
            ivOrderedBy = orderedBy;
            ivDependent = dependent;
            ivIndependent = independent;
            ivThroughOrigin = throughOrigin;
            ivLevel = level;
            ivLag = lag;
            ivTrainingResult = trainingResult;
            ivNames = names;
            ivAdditional = additional;
        },
        [&] { return checkResultNames(trainingResult, ivResultName, name); });
}

// The unnamed int is the through-origin switch, which is accepted with any value. Errors return -1
// as soon as they are found, so a caller learns of the first one only, and the warning waits until
// the end.
short ZYRStatLinearRegression::checkParameters(
    const std::string& name, ZYRMiningBase* base, ZYRData* input, const Selections& selections,
    const ZYRStringList& orderedBy, ZYR_UseMode mode, ZYRData* output,
    const ZYRStringList& additional, const std::string& dependent, const ZYRStringList& independent,
    int, double level, long lag, const std::string& trainingResult, const OutputNames& names,
    ZYRData*& ownInput, ZYRData*& ownOutput) {
    short rc = checkOpening(name, input, ownInput, selections, output, &ownOutput);
    if (rc < 0)
        return rc;
    // The names are listed one by one because the call takes a braced list of pointers. An eighth
    // name would need an entry here as well as in the defaults and in cvNameMessages.
    rc = checkLines({&dependent, &trainingResult, &names[0], &names[1], &names[2], &names[3],
                     &names[4], &names[5], &names[6]},
                    {&orderedBy, &independent, &additional});
    if (rc < 0)
        return rc;
    // One independent field is enough, because the dependent field is held separately and tested
    // below.
    if (independent.empty())
        return assignException(pcvException, -1, ZYR_STAT_TOO_FEW_FIELDS);
    // These three values are required for training only. An application run may leave the
    // dependent field empty and the level at 0 and still pass.
    if (mode == ZYR_USE_TRAINING) {
        if (dependent.empty())
            return assignException(pcvException, -1, cvNoDependent);
        // The level is a fraction and both bounds are included: 0.95 passes, 95 does not. The
        // negated form also turns away NaN.
        if (!(level >= 0.5 && level <= 0.9999))
            return assignException(pcvException, -1, cvLevel);
        if (lag < 0)
            return assignException(pcvException, -1, cvLag);
    }
    // This looks at ownOutput, which checkOpening was given to fill, and not at the raw argument.
    if (mode == ZYR_USE_APPLICATION && ownOutput == nullptr)
        return assignException(pcvException, -1, cvNoOutput);
    // Without output data no fields are written, so empty or clashing names do not matter and are
    // left alone.
    if (ownOutput != nullptr) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i].empty())
                return assignException(pcvException, -1, cvNameMessages[i][0]);
            // An additional field is copied to the output under its own name, so it must not equal
            // a generated one. With "RESIDUAL" among the additional fields, index 1 matches and
            // 7251 is reported together with the name. The comparison is exact, including case.
            for (const std::string& a : additional)
                if (a == names[i])
                    return assignException(pcvException, -1, cvNameMessages[i][1], names[i]);
        }
    }
    rc = checkTrainingResult(base, mode, trainingResult, ZYR_STAT_LINEAR_REGRESSION_RESULT,
                             cvTrainingResult);
    if (rc < 0)
        return rc;
    // Kept to the end so that an error found by the checks above is not masked by a mere warning.
    // Callers test for negative codes and therefore carry on.
    if (!additional.empty() && ownOutput == nullptr)
        return assignException(pcvException, 1, cvAdditionalWithoutOutput);
    return 0;
}

// Each value ends with a line break and nothing else marks it, so an empty dependent field or
// training result still takes up a line. Leaving such lines out would shift what readValues finds
// next.
void ZYRStatLinearRegression::saveValues(std::ostream& out) const {
    out << static_cast<int>(ivUseMode) << '\n';
    saveList(out, ivOrderedBy);
    out << ivDependent << '\n';
    saveList(out, ivIndependent);
    out << ivThroughOrigin << '\n' << realText(ivLevel) << '\n' << ivLag << '\n';
    out << ivTrainingResult << '\n';
    for (const std::string& n : ivNames)
        out << n << '\n';
    saveList(out, ivAdditional);
}

// The lists are copied because restrictRun shortens them. The dependent field needs no copy: it is
// either there or the run is refused, and it is never changed.
short ZYRStatLinearRegression::startRun() {
    ivOrderedByRun = ivOrderedBy;
    ivIndependentRun = ivIndependent;
    // Clearing comes first so that fields from an earlier run with output data do not carry over
    // into one without it.
    ivAdditionalRun.clear();
    if (getOutputData() != nullptr)
        ivAdditionalRun = ivAdditional;
    return 0;
}

short ZYRStatLinearRegression::restrictRun(const std::set<std::string>& names) {
    // Training cannot do without the dependent field, while an application run can work on data
    // that lacks it. For that reason its absence is tested in one mode only.
    if (ivUseMode == ZYR_USE_TRAINING) {
        const short rc = requireField(ivDependent, names, cvDependentMissing);
        if (rc < 0)
            return rc;
    }
    const short rc = restrictRequired(ivIndependentRun, names, cvNoIndependent);
    if (rc < 0)
        return rc;
    // Losing ordering or additional fields does not stop the run, so these two calls are not
    // followed by a test. They come after the required fields, whose failure ends the method
    // first.
    restrictOptional(ivOrderedByRun, names, cvNoOrderedBy);
    restrictOptional(ivAdditionalRun, names, cvNoAdditional);
    return 0;
}

short ZYRStatLinearRegression::writeParameters(std::string& text) {
    std::ostringstream out;
    // The level has a decimal point, which the global locale might turn into a comma. The classic
    // locale fixes the form whatever the surrounding program has set.
    out.imbue(std::locale::classic());
    out << "LinearRegression\n" << useModeWord(ivUseMode) << '\n';
    putList(out, ivOrderedByRun);
    // The dependent field leads the field list and is counted with it. With dependent Y and
    // independents A and B the lines are 3, Y, A, B. Outside training an empty dependent still
    // gives a blank line, so the count stays right.
    out << ivIndependentRun.size() + 1 << '\n' << ivDependent << '\n';
    for (const std::string& field : ivIndependentRun)
        out << field << '\n';
    out << ivThroughOrigin << '\n' << ivLevel << '\n' << ivLag << '\n';
    std::string training;
    short rc = 0;
    // Looking up the training file can fail, so it is done before prepareResultFile. The found
    // name is held in a local variable until its place in the text, after the result file.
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
    if (ivUseMode != ZYR_USE_TRAINING)
        out << training << '\n';
    // The names are written even when there is no output data, which keeps the additional fields
    // behind them at a fixed distance.
    for (const std::string& n : ivNames)
        out << n << '\n';
    putList(out, ivAdditionalRun);
    // Assigned after the last possible failure, so a caller that receives a negative code still
    // has its old text.
    text = out.str();
    return 0;
}

void ZYRDelete(ZYRStatLinearRegression* object) {
    ZYRStatLinearRegression::Pattern::zyrDelete(object);
}
