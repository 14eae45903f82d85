// ZYRStatUnivariateCurve: checks, mining-base lines, run preparation and
// function part of the univariate curve-fit settings.
#include "api/statistics/ZYRStatUnivariateCurve.h"

#include "api/core/ZYRAssignException.h"
#include "api/data/ZYRData.h"

#include <exception>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>

namespace {
// Message numbers handed to assignException and the field checks. Those for the three output field
// names, 7288 to 7293, are kept in a table inside checkParameters.
constexpr long cvSeasonal = 7281;
constexpr long cvForecast = 7282;
constexpr long cvNoDependent = 7294;
constexpr long cvDependentMissing = 7295;
constexpr long cvNoOrderedBy = 7296;
constexpr long cvNoAdditional = 7297;
constexpr long cvAdditionalWithoutOutput = 1568;

// Nothing else in this file refers to this object. Whatever it does happens in its constructor
// during static initialization, so it must stay although it looks unused.
const ZYRStatRegistration<ZYRStatUnivariateCurve> cvRegistration;
} // namespace

ZYRStatUnivariateCurve* ZYRStatUnivariateCurve::pcvOriginalPtr = nullptr;
const std::string ZYRStatUnivariateCurve::cvKeyPrefix = "UNI";

ZYRStatUnivariateCurve::ZYRStatUnivariateCurve(
    short& rc, const std::string& name, ZYRMiningBase* base, ZYRData* input,
    const Selections& selections, const ZYRStringList& orderedBy, ZYRData* output,
    const ZYRStringList& additional, const std::string& dependent, ZYR_StCurveType curve,
    long forecast, long seasonal, const std::string& periodName, const std::string& fittedName,
    const std::string& residualName) {
    // The first callable only checks and the second only stores, so the fields need not change
    // before the values have passed. Both capture the parameters by reference and are valid only
    // until the constructor returns.
    rc = createChecked(
        name, base, selections,
        [&](ZYRData*& ownInput, ZYRData*& ownOutput) {
            return checkParameters(name, base, input, selections, orderedBy, output, additional,
                                   dependent, curve, forecast, seasonal, periodName, fittedName,
                                   residualName, ownInput, ownOutput);
        },
        [&] {
            ivDependent = dependent;
            ivOrderedBy = orderedBy;
            ivCurve = curve;
            ivForecast = forecast;
            ivSeasonal = seasonal;
            ivPeriodName = periodName;
            ivFittedName = fittedName;
            ivResidualName = residualName;
            ivAdditional = additional;
        });
    // The code is kept in the object as well as handed to the caller, because get later refuses an
    // object whose ivRc is negative.
    ivRc = rc;
}

ZYRStatUnivariateCurve::ZYRStatUnivariateCurve(short& rc, ZYRMiningBase* base, std::istream& in) {
    rc = loadStored(base, in);
    ivRc = rc;
}

// Reads the values in exactly the order saveValues writes them. A swap could go unnoticed:
// forecast 6 and seasonal 12 read the wrong way round are both still in range, so checkParameters
// would accept them.
void ZYRStatUnivariateCurve::readValues(std::istream& in) {
    ivDependent = readText(in);
    ivOrderedBy = readList(in);
    ivCurve = static_cast<ZYR_StCurveType>(readLong(in));
    ivForecast = readLong(in);
    ivSeasonal = readLong(in);
    ivPeriodName = readText(in);
    ivFittedName = readText(in);
    ivResidualName = readText(in);
    ivAdditional = readList(in);
}

// Puts values read back from text through the same checks as values given by a caller. Input and
// output arrive as arguments because readValues does not restore them.
short ZYRStatUnivariateCurve::checkStored(ZYRMiningBase* base, ZYRData* input, ZYRData* output,
                                          ZYRData*& ownInput, ZYRData*& ownOutput) {
    return checkParameters(ivName, base, input, ivSelections, ivOrderedBy, output, ivAdditional,
                           ivDependent, ivCurve, ivForecast, ivSeasonal, ivPeriodName, ivFittedName,
                           ivResidualName, ownInput, ownOutput);
}

ZYRStatUnivariateCurve::~ZYRStatUnivariateCurve() {
    // The body runs before the members and the base class are destroyed, so the pattern code still
    // sees a complete object here.
    Pattern::destroy(*this);
}

short ZYRStatUnivariateCurve::createObject(
    const std::string& name, ZYRMiningBase* base, ZYRData* input, const Selections& selections,
    const ZYRStringList& orderedBy, ZYRData* output, const ZYRStringList& additional,
    const std::string& dependent, ZYR_StCurveType curve, long forecast, long seasonal,
    ZYRStatUnivariateCurve*& object, const std::string& periodName, const std::string& fittedName,
    const std::string& residualName) {
    // Only the object reference changes place, moving to the front. The other arguments must stay
    // in the order of the constructor's parameters after rc.
    return Pattern::createObject(object, name, base, input, selections, orderedBy, output,
                                 additional, dependent, curve, forecast, seasonal, periodName,
                                 fittedName, residualName);
}

short ZYRStatUnivariateCurve::get(std::string& name, ZYRMiningBase*& base, ZYRData*& input,
                                  Selections& selections, ZYRStringList& orderedBy,
                                  ZYRData*& output, ZYRStringList& additional,
                                  std::string& dependent, ZYR_StCurveType& curve, long& forecast,
                                  long& seasonal, std::string& periodName, std::string& fittedName,
                                  std::string& residualName) const {
    // Tested before anything is assigned, so the caller's variables keep their values when the
    // object is invalid. A positive ivRc passes, and is returned at the end with all values filled
    // in.
    if (ivRc < 0)
        return assignException(pcvException, -2, ZYR_STAT_INVALID);
    name = ivName;
    base = pivMiningBase;
    input = getInputData();
    selections = ivSelections;
    orderedBy = ivOrderedBy;
    output = getOutputData();
    additional = ivAdditional;
    dependent = ivDependent;
    curve = ivCurve;
    forecast = ivForecast;
    seasonal = ivSeasonal;
    periodName = ivPeriodName;
    fittedName = ivFittedName;
    residualName = ivResidualName;
    return ivRc;
}

short ZYRStatUnivariateCurve::update(const std::string& name, ZYRData* input,
                                     const Selections& selections, const ZYRStringList& orderedBy,
                                     ZYRData* output, const ZYRStringList& additional,
                                     const std::string& dependent, ZYR_StCurveType curve,
                                     long forecast, long seasonal, const std::string& periodName,
                                     const std::string& fittedName,
                                     const std::string& residualName) {
    // Works like the constructor, with one callable to check and one to store. The check gets the
    // object's present mining base, since update takes no base of its own.
    return updateChecked(
        name, selections, true,
        [&](ZYRData*& ownInput, ZYRData*& ownOutput) {
            return checkParameters(name, pivMiningBase, input, selections, orderedBy, output,
                                   additional, dependent, curve, forecast, seasonal, periodName,
                                   fittedName, residualName, ownInput, ownOutput);
        },
        [&] {
            ivDependent = dependent;
            ivOrderedBy = orderedBy;
            ivCurve = curve;
            ivForecast = forecast;
            ivSeasonal = seasonal;
            ivPeriodName = periodName;
            ivFittedName = fittedName;
            ivResidualName = residualName;
            ivAdditional = additional;
        });
}

// Static, so values can be checked without an object and before any field changes. The first
// failing check decides the message. The mining base and the curve type are unnamed because no
// check here uses them.
short ZYRStatUnivariateCurve::checkParameters(
    const std::string& name, ZYRMiningBase*, ZYRData* input, const Selections& selections,
    const ZYRStringList& orderedBy, ZYRData* output, const ZYRStringList& additional,
    const std::string& dependent, ZYR_StCurveType, long forecast, long seasonal,
    const std::string& periodName, const std::string& fittedName, const std::string& residualName,
    ZYRData*& ownInput, ZYRData*& ownOutput) {
    short rc = checkOpening(name, input, ownInput, selections, output, &ownOutput);
    if (rc < 0)
        return rc;
    // These texts and list entries are later written to line-based text by saveValues and
    // writeParameters, where an extra line would shift all values after it.
    rc = checkLines({&dependent, &periodName, &fittedName, &residualName},
                    {&orderedBy, &additional});
    if (rc < 0)
        return rc;
    if (dependent.empty())
        return assignException(pcvException, -1, cvNoDependent);
    if (forecast < 0 || forecast > 99)
        return assignException(pcvException, -1, cvForecast);
    // Zero and 2 to 99 are accepted, so 12 passes while 1 and 100 are refused.
    if (seasonal < 0 || seasonal > 99 || seasonal == 1)
        return assignException(pcvException, -1, cvSeasonal);
    // The output field names matter only when there is output data; without it they may be empty.
    if (ownOutput != nullptr) {
        const std::string* names[3] = {&periodName, &fittedName, &residualName};
        // One row per name, in the order of the names array: first the message for an empty name,
        // then the one for a clash with an additional field. If fittedName is "FITTED" and
        // additional also holds "FITTED", i is 1 and the message is 7291.
        const long messages[3][2] = {{7288, 7289}, {7290, 7291}, {7292, 7293}};
        for (int i = 0; i < 3; ++i) {
            if (names[i]->empty())
                return assignException(pcvException, -1, messages[i][0]);
            for (const std::string& a : additional)
                if (a == *names[i])
                    return assignException(pcvException, -1, messages[i][1], *names[i]);
        }
    }
    // Returns 1 rather than -1: the callers here that test for rc < 0 do not take it as a failure.
    // It comes last so that it cannot hide a real error.
    if (!additional.empty() && ownOutput == nullptr)
        return assignException(pcvException, 1, cvAdditionalWithoutOutput);
    return 0;
}

void ZYRStatUnivariateCurve::saveValues(std::ostream& out) const {
    out << ivDependent << '\n';
    saveList(out, ivOrderedBy);
    // The curve type is written as a number, which readValues casts back to the enumeration.
    out << static_cast<int>(ivCurve) << '\n' << ivForecast << '\n' << ivSeasonal << '\n';
    out << ivPeriodName << '\n' << ivFittedName << '\n' << ivResidualName << '\n';
    saveList(out, ivAdditional);
}

// Fills the run's own lists afresh, so that restrictRun can shorten them without losing stored
// settings. Without output data the additional list stays empty, even if ivAdditional has entries.
short ZYRStatUnivariateCurve::startRun() {
    ivOrderedByRun = ivOrderedBy;
    ivAdditionalRun.clear();
    if (getOutputData() != nullptr)
        ivAdditionalRun = ivAdditional;
    return 0;
}

short ZYRStatUnivariateCurve::restrictRun(const std::set<std::string>& names) {
    // The dependent field is indispensable, so a negative code ends the step before either list is
    // narrowed. The two lists below are treated as optional.
    const short rc = requireField(ivDependent, names, cvDependentMissing);
    if (rc < 0)
        return rc;
    restrictOptional(ivOrderedByRun, names, cvNoOrderedBy);
    restrictOptional(ivAdditionalRun, names, cvNoAdditional);
    return 0;
}

// The order of the lines is fixed by the program that reads them. The run lists are used instead
// of the stored ones, so startRun and restrictRun must come first.
short ZYRStatUnivariateCurve::writeParameters(std::string& text) {
    std::ostringstream out;
    // Keeps a global locale from putting grouping characters into the numbers.
    out.imbue(std::locale::classic());
    out << "UnivariateCurveFit\n" << ivDependent << '\n';
    putList(out, ivOrderedByRun);
    out << static_cast<int>(ivCurve) << '\n' << ivForecast << '\n' << ivSeasonal << '\n';
    std::string resultFile;
    const short rc = prepareResultFile(resultFile);
    if (rc < 0)
        return rc;
    out << resultFile << '\n' << ivPeriodName << '\n';
    // The statistics program reads the dependent field once more and skips it.
    out << ivDependent << '\n' << ivFittedName << '\n' << ivResidualName << '\n';
    putList(out, ivAdditionalRun);
    // Assigned only at the end, so text is unchanged if prepareResultFile fails.
    text = out.str();
    return 0;
}

void ZYRDelete(ZYRStatUnivariateCurve* object) {
    // Deletion goes through the same pattern class that createObject uses to create the object.
    ZYRStatUnivariateCurve::Pattern::zyrDelete(object);
}
