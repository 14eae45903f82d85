// The discretization field: construction against the stored
// discretization, the check against its table, its parameter lines and its
// mining-base text.
#include "api/data/ZYRDiscretizationField.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRAtomicSelection.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRUseRelT.h"
#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRDiscretization.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rules/ZYRNameMapping.h"

#include <new>

namespace {

// Ties a computed field to a stored discretization and holds one argument text, which is either
// the name of a field in the table or some other expression. The constructor looks up the stored
// object and enters the use relation; a failure stays in ivRc, and checkField refuses such a field
// later. checkField also compares the argument with the table that is to hold the field. Writing,
// saving and loading leave the common part to inherited helpers and pass them a callback for the
// argument.
constexpr long cvTableLacksField = 1360;
constexpr long cvNoDiscretization = 1368;
constexpr long cvMissingArgument = 1273;
constexpr long cvInvalidField = 1276;
constexpr long cvKindMismatch = 1277;

} // namespace

// Sets only the kind; load supplies the argument afterwards.
ZYRDiscretizationField::ZYRDiscretizationField() {
    ivKind = cvDiscretizationKind;
}

ZYRDiscretizationField::ZYRDiscretizationField(short& rc, std::string name,
                                               ZYRDiscretization* discretization,
                                               const std::string& argument)
    : ivArgument(argument) {
    ivKind = cvDiscretizationKind;
    // Names are stored in line-based text, where a line break would split one name into two lines.
    // A negative code here skips the lookup, so no relation is entered.
    rc = zyrCheckNoLineBreak(name);
    if (rc == 0)
        ivName = stripName(name);
    if (rc >= 0) {
        // Starts as null so that the test below can tell a found object from none, independently
        // of rc.
        ZYRDiscretization* stored = nullptr;
        rc = takeValueType(discretization, stored, cvNoDiscretization, cvTableLacksField);
        // The relation holds even when the value field is missing.
        if (stored != nullptr)
            useObject(stored);
    }
    // Kept because the field object exists even after a refusal.
    ivRc = rc;
}

short ZYRDiscretizationField::getDiscretization(ZYRDiscretization*& discretization) const {
    // May be null, and the return code is still 0, so callers have to test the pointer.
    discretization = getDiscretization();
    return 0;
}

short ZYRDiscretizationField::get(std::string& name, ZYR_FieldType& type,
                                  ZYRDiscretization*& discretization, std::string& argument,
                                  ZYR_Cardinality& cardinality) const {
    name = ivName;
    type = ivFieldType;
    discretization = getDiscretization();
    argument = ivArgument;
    cardinality = ivCardinality;
    return 0;
}

short ZYRDiscretizationField::update(const std::string& argument) {
    ivArgument = argument;
    return 0;
}

// With report 0 the answer is just 0 or -2: exc is left alone and the value kinds are not
// compared. severity applies to the kind mismatch alone; the other refusals use -2. For example,
// with report 1 and severity 1, an argument of another value kind than the boundary field is
// reported as 1277 with code 1, while an unknown argument field is reported as 1273 with -2.
short ZYRDiscretizationField::checkField(ZYRDataTable& table, int report, ZYRException*& exc,
                                         short severity) {
    if (ivRc < 0)
        return report != 0 ? assignException(exc, -2, cvInvalidField, ivName) : -2;
    const bool isName = isFieldName(ivArgument) != 0;
    // An argument that is not a field name is not looked up, so own stays null for it without
    // being an error.
    const ZYRDataField* own = isName ? table.getField(ivArgument) : nullptr;
    // update takes any text; one that would break its parameter line counts
    // as an argument the table lacks.
    if ((isName && own == nullptr) || ivArgument.find_first_of("\n\r") != std::string::npos)
        return report != 0 ? assignException(exc, -2, cvMissingArgument, ivArgument, ivName) : -2;
    const ZYRDiscretization* discretization = getDiscretization();
    if (discretization == nullptr)
        return report != 0 ? assignException(exc, -2, cvNoDiscretization) : -2;
    // The boundary field comes from the discretization's own table, not from the table being
    // checked.
    const ZYRDataField* boundary =
        discretization->getDataTable().getField(discretization->getBoundaryField());
    if (boundary == nullptr)
        return report != 0 ? assignException(exc, -2, cvTableLacksField) : -2;
    // own can be used here: a field name without a field was refused above, and isName is tested
    // before own is read.
    if (report != 0 && isName &&
        zyrValueKind(own->getFieldType()) != zyrValueKind(boundary->getFieldType()))
        return assignException(exc, severity, cvKindMismatch, ivArgument, ivName,
                               discretization->getName());
    return 0;
}

short ZYRDiscretizationField::refreshUseRel(ZYRMiningBase* base, const std::string& objectName) {
    return refreshObject(base, objectName);
}

short ZYRDiscretizationField::writeComputedFieldParameters(std::ostream& os, int withNameMappings,
                                                           ZYRException*& exc) {
    // The argument passes through daccArg for the parameter file, whereas save writes it
    // unchanged.
    return writeWithObject(
        os, withNameMappings, exc, "discr", cvNoDiscretization,
        [this](std::ostream& out) { out << ZYRAtomicSelection::daccArg(ivArgument) << '\n'; });
}

short ZYRDiscretizationField::save(std::ostream& os) const {
    // Written as one raw line because load takes exactly one line back as the argument.
    return saveWithObject(os, cvDiscretizationKind, cvNoDiscretization,
                          [this](std::ostream& out) { out << ivArgument << '\n'; });
}

short ZYRDiscretizationField::load(std::istream& is, ZYRMiningBase* base, int fieldFlag) {
    return loadWithObject(is, base, fieldFlag, [this](std::istream& in) {
        zyrReadLine(in, ivArgument);
        // The braces make the callback return short; a plain 0 would make its return type int.
        return short{0};
    });
}

short ZYRDiscretizationField::loadV1(ZYRIFStream& is, ZYRMiningBase* base,
                                     ZYRDiscretizationField*& field, ZYRException*& exc, int flag) {
    // The callback captures nothing; the name and the discretization are handed to it, and it
    // reads just the argument line.
    return loadV1WithObject(is, base, field, exc, flag,
                            [](ZYRIFStream& in, const std::string& name,
                               ZYRDiscretization* discretization, short& made) {
                                std::string argument;
                                zyrReadLine(in, argument);
                                // If memory runs out, this yields null and the constructor does
                                // not run, so made is not set by it. The null pointer is then the
                                // sign of failure.
                                return new (std::nothrow)
                                    ZYRDiscretizationField(made, name, discretization, argument);
                            });
}
