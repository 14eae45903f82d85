// ZYRStatCrossCorrelation: checks, mining-base lines, run preparation and
// function part of the cross-correlation settings.
#include "api/statistics/ZYRStatCrossCorrelation.h"

#include "api/core/ZYRAssignException.h"
#include "api/data/ZYRData.h"

#include <exception>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>

namespace {
// The two missing-field numbers are separate so that the message tells which of the two variables
// the input lacks.
constexpr long cvNoVariable = 7203;
constexpr long cvLag = 7234;
constexpr long cvFirstMissing = 7237;
constexpr long cvSecondMissing = 7238;
constexpr long cvNoOrderedBy = 7239;

// As no other line here uses this object, its constructor is its whole purpose; it has to stay
// although it looks unused.
const ZYRStatRegistration<ZYRStatCrossCorrelation> cvRegistration;
} // namespace

ZYRStatCrossCorrelation* ZYRStatCrossCorrelation::pcvOriginalPtr = nullptr;
const std::string ZYRStatCrossCorrelation::cvKeyPrefix = "CRO";

// The outcome is handed back through rc and kept in ivRc, on which get relies. The first function
// checks the arguments and may set ownInput, the second copies them into the members.
ZYRStatCrossCorrelation::ZYRStatCrossCorrelation(short& rc, const std::string& name,
                                                 ZYRMiningBase* base, ZYRData* input,
                                                 const Selections& selections,
                                                 const ZYRStringList& orderedBy,
                                                 const std::string& first,
                                                 const std::string& second, long lag) {
    rc = createChecked(
        name, base, selections,
        [&](ZYRData*& ownInput, ZYRData*&) {
            return checkParameters(name, base, input, selections, orderedBy, first, second, lag,
                                   ownInput);
        },
        [&] {
            ivOrderedBy = orderedBy;
            ivFirst = first;
            ivSecond = second;
            ivLag = lag;
        });
    ivRc = rc;
}

ZYRStatCrossCorrelation::ZYRStatCrossCorrelation(short& rc, ZYRMiningBase* base, std::istream& in) {
    rc = loadStored(base, in);
    ivRc = rc;
}

// Reads exactly what saveValues writes and in that order: the ordering fields, the two variables,
// the lag. Swapping the two texts would go unnoticed by the checks and exchange the variables.
void ZYRStatCrossCorrelation::readValues(std::istream& in) {
    ivOrderedBy = readList(in);
    ivFirst = readText(in);
    ivSecond = readText(in);
    ivLag = readLong(in);
}

// Runs the creation checks on the members just read, so stored text with a lag of 0 is refused
// like a direct call.
short ZYRStatCrossCorrelation::checkStored(ZYRMiningBase* base, ZYRData* input, ZYRData*,
                                           ZYRData*& ownInput, ZYRData*&) {
    return checkParameters(ivName, base, input, ivSelections, ivOrderedBy, ivFirst, ivSecond, ivLag,
                           ownInput);
}

ZYRStatCrossCorrelation::~ZYRStatCrossCorrelation() {
    // The pattern is told while this is still a complete ZYRStatCrossCorrelation, before its
    // members and base classes are destroyed.
    Pattern::destroy(*this);
}

short ZYRStatCrossCorrelation::createObject(const std::string& name, ZYRMiningBase* base,
                                            ZYRData* input, const Selections& selections,
                                            const ZYRStringList& orderedBy,
                                            const std::string& first, const std::string& second,
                                            long lag, ZYRStatCrossCorrelation*& object) {
    return Pattern::createObject(object, name, base, input, selections, orderedBy, first, second,
                                 lag);
}

short ZYRStatCrossCorrelation::get(std::string& name, ZYRMiningBase*& base, ZYRData*& input,
                                   Selections& selections, ZYRStringList& orderedBy,
                                   std::string& first, std::string& second, long& lag) const {
    // Tested before the first assignment, so a refused call leaves all of the caller's variables
    // untouched.
    if (ivRc < 0)
        return assignException(pcvException, -2, ZYR_STAT_INVALID);
    name = ivName;
    base = pivMiningBase;
    input = getInputData();
    selections = ivSelections;
    orderedBy = ivOrderedBy;
    first = ivFirst;
    second = ivSecond;
    lag = ivLag;
    return ivRc;
}

// Works in three steps: check the new values, update the common part, then store this class's own
// members. A refusal in either of the first two returns before the ordering fields, the variables
// or the lag have changed.
short ZYRStatCrossCorrelation::update(const std::string& name, ZYRData* input,
                                      const Selections& selections, const ZYRStringList& orderedBy,
                                      const std::string& first, const std::string& second,
                                      long lag) {
    try {
        ZYRData* ownInput = nullptr;
        short rc = checkParameters(name, pivMiningBase, input, selections, orderedBy, first, second,
                                   lag, ownInput);
        if (rc < 0)
            return rc;
        // Saved because rc is used again for updateCommon.
        const short checked = rc;
        // The common part receives the input that the check delivered in ownInput, not the
        // caller's pointer.
        rc = updateCommon(name, ownInput, selections, nullptr, false);
        if (rc < 0)
            return rc;
        ivOrderedBy = orderedBy;
        ivFirst = first;
        ivSecond = second;
        ivLag = lag;
        const short marks = setUpdateMarks();
        // After a successful update the object counts as valid, even if its creation had left a
        // negative code, and get answers again.
        ivRc = 0;
        // A code from setting the marks goes before that of the check.
        return marks != 0 ? marks : checked;
    } catch (const std::exception& e) {
        // Copying the list and the strings can run out of memory; such an exception is turned into
        // code -3 and does not leave the method.
        return assignException(pcvException, -3, &e);
    }
}

// Both variables are required, but nothing here demands that they differ or that an ordering field
// is given. The lag must be at least 1: 0 and -3 are refused with cvLag, and there is no upper
// limit at this point.
short ZYRStatCrossCorrelation::checkParameters(const std::string& name, ZYRMiningBase*,
                                               ZYRData* input, const Selections& selections,
                                               const ZYRStringList& orderedBy,
                                               const std::string& first, const std::string& second,
                                               long lag, ZYRData*& ownInput) {
    short rc = checkOpening(name, input, ownInput, selections, nullptr, nullptr);
    if (rc < 0)
        return rc;
    rc = checkLines({&first, &second}, {&orderedBy});
    if (rc < 0)
        return rc;
    if (first.empty() || second.empty())
        return assignException(pcvException, -1, cvNoVariable);
    if (lag <= 0)
        return assignException(pcvException, -1, cvLag);
    return 0;
}

void ZYRStatCrossCorrelation::saveValues(std::ostream& out) const {
    saveList(out, ivOrderedBy);
    out << ivFirst << '\n' << ivSecond << '\n' << ivLag << '\n';
}

short ZYRStatCrossCorrelation::startRun() {
    // Must run before restrictRun, which narrows this copy in place; without it the list of an
    // earlier run would be narrowed again.
    ivOrderedByRun = ivOrderedBy;
    return 0;
}

// The two variables are indispensable, so a missing one ends the preparation with its own message;
// the second is not looked at if the first is missing. The ordering fields are optional: they are
// cut down to those in names, and the method still returns 0.
short ZYRStatCrossCorrelation::restrictRun(const std::set<std::string>& names) {
    short rc = requireField(ivFirst, names, cvFirstMissing);
    if (rc < 0)
        return rc;
    rc = requireField(ivSecond, names, cvSecondMissing);
    if (rc < 0)
        return rc;
    restrictOptional(ivOrderedByRun, names, cvNoOrderedBy);
    return 0;
}

short ZYRStatCrossCorrelation::writeParameters(std::string& text) {
    std::ostringstream out;
    // Keeps the lag free of digit grouping: 1000 must not become 1,000 because of the program's
    // global locale.
    out.imbue(std::locale::classic());
    out << "CrossCorrelation\n";
    putList(out, ivOrderedByRun);
    // The variables come from the stored members, since restrictRun either accepts them as they
    // are or refuses the run. The result data file follows the lag here, while the correlation
    // matrices write it directly after the method name.
    out << ivFirst << '\n' << ivSecond << '\n' << ivLag << '\n' << ivRunResultDataFile << '\n';
    std::string resultFile;
    const short rc = prepareResultFile(resultFile);
    // Leaving here drops the lines collected so far; text is set only at the end.
    if (rc < 0)
        return rc;
    out << resultFile << '\n';
    text = out.str();
    return 0;
}

void ZYRDelete(ZYRStatCrossCorrelation* object) {
    // Deletion goes through the class's pattern, the same one that createObject and the destructor
    // use.
    ZYRStatCrossCorrelation::Pattern::zyrDelete(object);
}
