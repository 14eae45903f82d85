// ZYRStatPrinComAnalysis: checks, mining-base lines, run preparation and
// function part of the principal-component settings.
#include "api/statistics/ZYRStatPrinComAnalysis.h"

#include "api/core/ZYRAssignException.h"
#include "api/data/ZYRData.h"

#include <exception>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>

namespace {
constexpr long cvNoPrefix = 7361;
constexpr long cvNoSelected = 7362;
constexpr long cvNoAdditional = 7363;
// Reported with code 1, as a warning: the settings are still created or updated.
constexpr long cvAdditionalWithoutOutput = 1568;

// The constructor of this object runs during static initialization, before cvKeyPrefix below is
// built, so the registration may rely only on constants such as cvMiningClass.
const ZYRStatRegistration<ZYRStatPrinComAnalysis> cvRegistration;
} // namespace

ZYRStatPrinComAnalysis* ZYRStatPrinComAnalysis::pcvOriginalPtr = nullptr;
const std::string ZYRStatPrinComAnalysis::cvKeyPrefix = "PRI";

ZYRStatPrinComAnalysis::ZYRStatPrinComAnalysis(short& rc, const std::string& name,
                                               ZYRMiningBase* base, ZYRData* input,
                                               const Selections& selections, ZYRData* output,
                                               const ZYRStringList& additional,
                                               const ZYRStringList& selected,
                                               ZYR_StPrinComFrom from, const std::string& prefix) {
    // The first lambda checks the arguments, the second copies them into the members.
    // createChecked runs the second only if the first returned no negative code, so a refused
    // object keeps its default values.
    rc = createChecked(
        name, base, selections,
        [&](ZYRData*& ownInput, ZYRData*& ownOutput) {
            return checkParameters(name, base, input, selections, output, additional, selected,
                                   from, prefix, ownInput, ownOutput);
        },
        [&] {
            ivSelected = selected;
            ivFrom = from;
            ivPrefix = prefix;
            ivAdditional = additional;
        });
    // Keeps the state in the object: with a negative value get, deleteObject and checkRc refuse it
    // later.
    ivRc = rc;
}

ZYRStatPrinComAnalysis::ZYRStatPrinComAnalysis(short& rc, ZYRMiningBase* base, std::istream& in) {
    rc = loadStored(base, in);
    ivRc = rc;
}

void ZYRStatPrinComAnalysis::readValues(std::istream& in) {
    // The order must match saveValues: selected fields, matrix choice, prefix, additional fields.
    ivSelected = readList(in);
    ivFrom = static_cast<ZYR_StPrinComFrom>(readLong(in));
    ivPrefix = readText(in);
    ivAdditional = readList(in);
}

short ZYRStatPrinComAnalysis::checkStored(ZYRMiningBase* base, ZYRData* input, ZYRData* output,
                                          ZYRData*& ownInput, ZYRData*& ownOutput) {
    // Stored values pass the same check as those of a new object. loadStored calls this after
    // readValues, so the members already hold what was read.
    return checkParameters(ivName, base, input, ivSelections, output, ivAdditional, ivSelected,
                           ivFrom, ivPrefix, ownInput, ownOutput);
}

ZYRStatPrinComAnalysis::~ZYRStatPrinComAnalysis() {
    Pattern::destroy(*this);
}

short ZYRStatPrinComAnalysis::createObject(const std::string& name, ZYRMiningBase* base,
                                           ZYRData* input, const Selections& selections,
                                           ZYRData* output, const ZYRStringList& additional,
                                           const ZYRStringList& selected, ZYR_StPrinComFrom from,
                                           ZYRStatPrinComAnalysis*& object,
                                           const std::string& prefix) {
    // The prefix comes last in both lists, after the object, because only trailing parameters can
    // have a default.
    return Pattern::createObject(object, name, base, input, selections, output, additional,
                                 selected, from, prefix);
}

short ZYRStatPrinComAnalysis::get(std::string& name, ZYRMiningBase*& base, ZYRData*& input,
                                  Selections& selections, ZYRData*& output,
                                  ZYRStringList& additional, ZYRStringList& selected,
                                  ZYR_StPrinComFrom& from, std::string& prefix) const {
    // Tested before the first assignment, so a refused call leaves the caller's variables
    // unchanged.
    if (ivRc < 0)
        return assignException(pcvException, -2, ZYR_STAT_INVALID);
    name = ivName;
    base = pivMiningBase;
    input = getInputData();
    selections = ivSelections;
    output = getOutputData();
    additional = ivAdditional;
    selected = ivSelected;
    from = ivFrom;
    prefix = ivPrefix;
    // Not always 0: a warning kept from creation or loading is returned here until a successful
    // update resets ivRc.
    return ivRc;
}

short ZYRStatPrinComAnalysis::update(const std::string& name, ZYRData* input,
                                     const Selections& selections, ZYRData* output,
                                     const ZYRStringList& additional, const ZYRStringList& selected,
                                     ZYR_StPrinComFrom from, const std::string& prefix) {
    // The values are stored only after the check and the common part succeed, so a refused update
    // leaves these four members as they were. The mining base is not a parameter; the object's own
    // one is used for the check.
    return updateChecked(
        name, selections, true,
        [&](ZYRData*& ownInput, ZYRData*& ownOutput) {
            return checkParameters(name, pivMiningBase, input, selections, output, additional,
                                   selected, from, prefix, ownInput, ownOutput);
        },
        [&] {
            ivSelected = selected;
            ivFrom = from;
            ivPrefix = prefix;
            ivAdditional = additional;
        });
}

short ZYRStatPrinComAnalysis::checkParameters(const std::string& name, ZYRMiningBase*,
                                              ZYRData* input, const Selections& selections,
                                              ZYRData* output, const ZYRStringList& additional,
                                              const ZYRStringList& selected, ZYR_StPrinComFrom,
                                              const std::string& prefix, ZYRData*& ownInput,
                                              ZYRData*& ownOutput) {
    // Has to come first: the tests below depend on ownOutput, which is handed over here by
    // address.
    short rc = checkOpening(name, input, ownInput, selections, output, &ownOutput);
    if (rc < 0)
        return rc;
    rc = checkLines({&prefix}, {&selected, &additional});
    if (rc < 0)
        return rc;
    // One selected field is refused with -1, two are enough.
    if (selected.size() < 2)
        return assignException(pcvException, -1, ZYR_STAT_TOO_FEW_FIELDS);
    // The prefix matters only for the score fields, so an empty one is accepted without output
    // data.
    if (ownOutput != nullptr && prefix.empty())
        return assignException(pcvException, -1, cvNoPrefix);
    // Must stay the last test, since its return of 1 would skip any refusal placed after it.
    // Callers stop only at negative codes, so the additional fields are stored nevertheless;
    // startRun then leaves them out of the run.
    if (!additional.empty() && ownOutput == nullptr)
        return assignException(pcvException, 1, cvAdditionalWithoutOutput);
    return 0;
}

void ZYRStatPrinComAnalysis::saveValues(std::ostream& out) const {
    saveList(out, ivSelected);
    // The enumeration is written as its number, which readValues reads with readLong and casts
    // back.
    out << static_cast<int>(ivFrom) << '\n' << ivPrefix << '\n';
    saveList(out, ivAdditional);
}

short ZYRStatPrinComAnalysis::startRun() {
    // Works on copies, so narrowing them in restrictRun never shortens the stored lists, and the
    // next run starts from the full ones again.
    ivSelectedRun = ivSelected;
    ivAdditionalRun.clear();
    // Without output data the list stays empty, even if additional fields are stored.
    if (getOutputData() != nullptr)
        ivAdditionalRun = ivAdditional;
    return 0;
}

short ZYRStatPrinComAnalysis::restrictRun(const std::set<std::string>& names) {
    // The selected fields are required, so a negative code ends the preparation. The additional
    // ones are optional: the call for them below cannot stop the run.
    const short rc = restrictRequired(ivSelectedRun, names, cvNoSelected);
    if (rc < 0)
        return rc;
    restrictOptional(ivAdditionalRun, names, cvNoAdditional);
    return 0;
}

short ZYRStatPrinComAnalysis::writeParameters(std::string& text) {
    std::ostringstream out;
    // A new stream takes the global locale, which could put separators into numbers; the classic
    // one writes plain digits.
    out.imbue(std::locale::classic());
    out << "PrincipalComponent\n";
    // Uses the run lists, so startRun and restrictRun must have gone before.
    putList(out, ivSelectedRun);
    out << static_cast<int>(ivFrom) << '\n';
    std::string resultFile;
    // The file name is needed for the next line of the text. On failure the caller's text is still
    // untouched, as it is assigned only at the end.
    const short rc = prepareResultFile(resultFile);
    if (rc < 0)
        return rc;
    out << resultFile << '\n' << ivPrefix << '\n';
    putList(out, ivAdditionalRun);
    text = out.str();
    return 0;
}

// The deleter registered by cvRegistration calls this overload after casting its untyped pointer
// back to this class.
void ZYRDelete(ZYRStatPrinComAnalysis* object) {
    ZYRStatPrinComAnalysis::Pattern::zyrDelete(object);
}
