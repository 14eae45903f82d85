// ZYRStatCorrMatrices: checks, mining-base lines, run preparation and
// function part of the correlation-matrices settings.
#include "api/statistics/ZYRStatCorrMatrices.h"

#include "api/core/ZYRAssignException.h"
#include "api/data/ZYRData.h"

#include <exception>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>

namespace {
// cvNoMatrix refuses the settings in checkParameters, whereas cvNoField is only a warning noted
// while a run is prepared.
constexpr long cvNoMatrix = 7381;
constexpr long cvNoField = 7382;

// Nothing else in this file refers to this object. Its effect lies in its construction, so
// removing it as unused would lose that effect without a compile error.
const ZYRStatRegistration<ZYRStatCorrMatrices> cvRegistration;
} // namespace

ZYRStatCorrMatrices* ZYRStatCorrMatrices::pcvOriginalPtr = nullptr;
const std::string ZYRStatCorrMatrices::cvKeyPrefix = "CMA";

// A constructor cannot return a code, so the outcome goes to the caller through rc and stays in
// ivRc, which get tests later. The check and the storing of the values are passed as two separate
// functions; the unnamed second pointer is for an output, which these settings do not have.
ZYRStatCorrMatrices::ZYRStatCorrMatrices(short& rc, const std::string& name, ZYRMiningBase* base,
                                         ZYRData* input, const Selections& selections,
                                         const ZYRStringList& fields, int first, int second,
                                         int third) {
    rc = createChecked(
        name, base, selections,
        [&](ZYRData*& ownInput, ZYRData*&) {
            return checkParameters(name, base, input, selections, fields, first, second, third,
                                   ownInput);
        },
        [&] {
            ivFields = fields;
            ivFlags[0] = first;
            ivFlags[1] = second;
            ivFlags[2] = third;
        });
    ivRc = rc;
}

ZYRStatCorrMatrices::ZYRStatCorrMatrices(short& rc, ZYRMiningBase* base, std::istream& in) {
    rc = loadStored(base, in);
    ivRc = rc;
}

// The order must match saveValues: the field list, then the three flags, one after the other. A
// line added in one of the two has to be added at the same place in the other.
void ZYRStatCorrMatrices::readValues(std::istream& in) {
    ivFields = readList(in);
    for (int& flag : ivFlags)
        flag = static_cast<int>(readLong(in));
}

// Values read back pass the same checks as those of create and update, so a stored object with a
// single field is refused too.
short ZYRStatCorrMatrices::checkStored(ZYRMiningBase* base, ZYRData* input, ZYRData*,
                                       ZYRData*& ownInput, ZYRData*&) {
    return checkParameters(ivName, base, input, ivSelections, ivFields, ivFlags[0], ivFlags[1],
                           ivFlags[2], ownInput);
}

ZYRStatCorrMatrices::~ZYRStatCorrMatrices() {
    // Called from this class's destructor because the object's own members still exist here; in a
    // base class destructor they would already be gone.
    Pattern::destroy(*this);
}

short ZYRStatCorrMatrices::createObject(const std::string& name, ZYRMiningBase* base,
                                        ZYRData* input, const Selections& selections,
                                        const ZYRStringList& fields, int first, int second,
                                        int third, ZYRStatCorrMatrices*& object) {
    return Pattern::createObject(object, name, base, input, selections, fields, first, second,
                                 third);
}

short ZYRStatCorrMatrices::get(std::string& name, ZYRMiningBase*& base, ZYRData*& input,
                               Selections& selections, ZYRStringList& fields, int& first,
                               int& second, int& third) const {
    // An object whose creation or loading failed gives out nothing: the caller's variables stay as
    // they were.
    if (ivRc < 0)
        return assignException(pcvException, -2, ZYR_STAT_INVALID);
    name = ivName;
    base = pivMiningBase;
    input = getInputData();
    selections = ivSelections;
    fields = ivFields;
    first = ivFlags[0];
    second = ivFlags[1];
    third = ivFlags[2];
    return ivRc;
}

short ZYRStatCorrMatrices::update(const std::string& name, ZYRData* input,
                                  const Selections& selections, const ZYRStringList& fields,
                                  int first, int second, int third) {
    // The mining base is the object's own and cannot be changed by an update.
    return updateChecked(
        name, selections, false,
        [&](ZYRData*& ownInput, ZYRData*&) {
            return checkParameters(name, pivMiningBase, input, selections, fields, first, second,
                                   third, ownInput);
        },
        [&] {
            ivFields = fields;
            ivFlags[0] = first;
            ivFlags[1] = second;
            ivFlags[2] = third;
        });
}

// Static, so it can judge values before an object holds them; the result is 0 or the first refusal
// met. One field is refused and two are enough. Flags count by being non-zero: 0, 0, 5 passes, 0,
// 0, 0 does not.
short ZYRStatCorrMatrices::checkParameters(const std::string& name, ZYRMiningBase*, ZYRData* input,
                                           const Selections& selections,
                                           const ZYRStringList& fields, int first, int second,
                                           int third, ZYRData*& ownInput) {
    short rc = checkOpening(name, input, ownInput, selections, nullptr, nullptr);
    if (rc < 0)
        return rc;
    rc = checkLines({}, {&fields});
    if (rc < 0)
        return rc;
    if (fields.size() < 2)
        return assignException(pcvException, -1, ZYR_STAT_TOO_FEW_FIELDS);
    if (first == 0 && second == 0 && third == 0)
        return assignException(pcvException, -1, cvNoMatrix);
    return 0;
}

void ZYRStatCorrMatrices::saveValues(std::ostream& out) const {
    saveList(out, ivFields);
    for (int flag : ivFlags)
        out << flag << '\n';
}

short ZYRStatCorrMatrices::startRun() {
    // The run works on a copy, so that narrowing it to the input's fields leaves the stored
    // settings alone.
    ivFieldsRun = ivFields;
    return 0;
}

short ZYRStatCorrMatrices::restrictRun(const std::set<std::string>& names) {
    // Built anew from the stored list, not from the previous run list. An empty outcome is only
    // noted as a warning and the preparation goes on.
    ivFieldsRun = restrictList(ivFields, names);
    if (ivFieldsRun.empty())
        noteWarning(cvNoField);
    return 0;
}

short ZYRStatCorrMatrices::writeParameters(std::string& text) {
    std::ostringstream out;
    // The classic locale keeps numbers free of digit grouping; under another global locale 1000
    // could be written as 1,000.
    out.imbue(std::locale::classic());
    // The order of the lines is fixed: method name, result data file, fields, flags and, last, the
    // result file.
    out << "CorrMatrices\n" << ivRunResultDataFile << '\n';
    putList(out, ivFieldsRun);
    for (int flag : ivFlags)
        out << flag << '\n';
    std::string resultFile;
    const short rc = prepareResultFile(resultFile);
    if (rc < 0)
        return rc;
    out << resultFile << '\n';
    // Assigned only once everything has succeeded, so on a failure the caller's text is unchanged.
    text = out.str();
    return 0;
}

void ZYRDelete(ZYRStatCorrMatrices* object) {
    ZYRStatCorrMatrices::Pattern::zyrDelete(object);
}
