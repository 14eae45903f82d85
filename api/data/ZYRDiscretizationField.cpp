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

constexpr long cvTableLacksField = 1360;
constexpr long cvNoDiscretization = 1368;
constexpr long cvMissingArgument = 1273;
constexpr long cvInvalidField = 1276;
constexpr long cvKindMismatch = 1277;

} // namespace

ZYRDiscretizationField::ZYRDiscretizationField() {
    ivKind = cvDiscretizationKind;
}

ZYRDiscretizationField::ZYRDiscretizationField(short& rc, std::string name,
                                               ZYRDiscretization* discretization,
                                               const std::string& argument)
    : ivArgument(argument) {
    ivKind = cvDiscretizationKind;
    rc = zyrCheckNoLineBreak(name);
    if (rc == 0)
        ivName = stripName(name);
    ZYRDiscretization* stored = nullptr;
    if (rc < 0) {
    } else if (discretization == nullptr) {
        rc = assignException(pcvException, -1, cvNoDiscretization);
    } else if ((rc = discretization->originalPtr(stored, pcvException, 1)) >= 0) {
        useDiscretization(stored);
        ivCardinality = 0;
        const ZYRDataField* value = stored->getDataTable().getField(stored->getValueField());
        if (value == nullptr)
            rc = assignException(pcvException, -1, cvTableLacksField);
        else
            ivFieldType = value->getFieldType();
    }
    ivRc = rc;
}

ZYRDiscretizationField::ZYRDiscretizationField(const ZYRDiscretizationField& other)
    : ZYRComputedField(other), ivArgument(other.ivArgument) {
    useDiscretization(other.getDiscretization());
}

ZYRDiscretizationField& ZYRDiscretizationField::operator=(const ZYRDiscretizationField& other) {
    if (this != &other) {
        ZYRComputedField::operator=(other);
        ivArgument = other.ivArgument;
        useDiscretization(other.getDiscretization());
    }
    return *this;
}

ZYRDiscretizationField::~ZYRDiscretizationField() {
    delete pivDisUseRel;
}

void ZYRDiscretizationField::useDiscretization(ZYRDiscretization* stored) {
    delete pivDisUseRel;
    pivDisUseRel = nullptr;
    if (stored != nullptr)
        pivDisUseRel = ZYRUseRelT<ZYRDiscretizationField>::create(this, stored);
}

ZYRDiscretization* ZYRDiscretizationField::getDiscretization() const {
    return pivDisUseRel != nullptr ? static_cast<ZYRDiscretization*>(pivDisUseRel->getObject())
                                   : nullptr;
}

short ZYRDiscretizationField::getDiscretization(ZYRDiscretization*& discretization) const {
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

short ZYRDiscretizationField::checkField(ZYRDataTable& table, int report, ZYRException*& exc,
                                         short severity) {
    if (ivRc < 0)
        return report != 0 ? assignException(exc, -2, cvInvalidField, ivName) : -2;
    const bool isName = isFieldName(ivArgument) != 0;
    const ZYRDataField* own = isName ? table.getField(ivArgument) : nullptr;
    // update takes any text; one that would break its parameter line counts
    // as an argument the table lacks.
    if ((isName && own == nullptr) || ivArgument.find_first_of("\n\r") != std::string::npos)
        return report != 0 ? assignException(exc, -2, cvMissingArgument, ivArgument, ivName) : -2;
    const ZYRDiscretization* discretization = getDiscretization();
    if (discretization == nullptr)
        return report != 0 ? assignException(exc, -2, cvNoDiscretization) : -2;
    const ZYRDataField* boundary =
        discretization->getDataTable().getField(discretization->getBoundaryField());
    if (boundary == nullptr)
        return report != 0 ? assignException(exc, -2, cvTableLacksField) : -2;
    if (report != 0 && isName &&
        zyrValueKind(own->getFieldType()) != zyrValueKind(boundary->getFieldType()))
        return assignException(exc, severity, cvKindMismatch, ivArgument, ivName,
                               discretization->getName());
    return 0;
}

short ZYRDiscretizationField::refreshUseRel(ZYRMiningBase* base, const std::string& objectName) {
    ZYRDiscretization* discretization = nullptr;
    const short rc = ZYRDiscretization::getElementForFieldUseRel(base, objectName, discretization);
    if (rc < 0)
        return rc;
    if (discretization != nullptr)
        useDiscretization(discretization);
    return rc;
}

short ZYRDiscretizationField::writeComputedFieldParameters(std::ostream& os, int withNameMappings,
                                                           ZYRException*& exc) {
    writeDataFieldParameters1(os);
    const ZYRDiscretization* discretization = getDiscretization();
    if (discretization == nullptr)
        return assignException(exc, -2, cvNoDiscretization);
    os << "discr " << discretization->getName() << '\n';
    os << ZYRAtomicSelection::daccArg(ivArgument) << '\n';
    return writeDataFieldParameters2(os, withNameMappings, exc);
}

short ZYRDiscretizationField::save(std::ostream& os) const {
    os << cvDiscretizationKind << '\n';
    short rc = ZYRDataField::save(os);
    if (rc < 0)
        return rc;
    const ZYRDiscretization* discretization = getDiscretization();
    if (discretization != nullptr)
        os << discretization->getName() << '\n';
    else
        rc = assignException(pcvException, -2, cvNoDiscretization);
    os << ivArgument << '\n';
    return rc;
}

short ZYRDiscretizationField::load(std::istream& is, ZYRMiningBase* base, int fieldFlag) {
    short rc = ZYRDataField::load(is, base, fieldFlag);
    if (rc < 0)
        return rc;
    std::string name;
    ZYRDiscretization* discretization = nullptr;
    rc = ZYRDiscretization::load(is, base, name, discretization);
    if (rc < 0)
        return ivRc = rc;
    zyrReadLine(is, ivArgument);
    if (discretization != nullptr)
        useDiscretization(discretization);
    else if (base != nullptr)
        ZYRAddComputedFieldObjectNamePair(*base, {this, name});
    return rc;
}

short ZYRDiscretizationField::loadV1(ZYRIFStream& is, ZYRMiningBase* base,
                                     ZYRDiscretizationField*& field, ZYRException*& exc, int flag) {
    field = nullptr;
    OldFieldHead head;
    short rc = loadV1Head(is, base, flag, head, exc);
    if (rc < 0)
        return rc;
    ZYRDiscretization* discretization = nullptr;
    rc = ZYRDiscretization::loadV1(is, base, discretization);
    if (rc < 0) {
        ZYRException::move(pcvException, exc);
        return rc;
    }
    std::string argument;
    zyrReadLine(is, argument);
    short made = 0;
    field = new (std::nothrow) ZYRDiscretizationField(made, head.name, discretization, argument);
    if (field == nullptr)
        return assignException(exc, -3, 1003);
    return field->finishV1(head, made, exc);
}
