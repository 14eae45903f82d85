// The value-mapping field: construction against the stored mapping, the
// check against its table, its parameter lines and its mining-base text.
#include "api/data/ZYRValueMappingField.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRAtomicSelection.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRUseRelT.h"
#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRValueMapping.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rules/ZYRNameMapping.h"

#include <new>

namespace {

constexpr long cvTableLacksField = 1330;
constexpr long cvNoValueMapping = 1337;
constexpr long cvArgumentCount = 1340;
constexpr long cvMissingArgument = 1273;
constexpr long cvInvalidField = 1274;
constexpr long cvKindMismatch = 1275;

} // namespace

ZYRValueMappingField::ZYRValueMappingField() {
    ivKind = cvValueMappingKind;
}

ZYRValueMappingField::ZYRValueMappingField(short& rc, std::string name, ZYRValueMapping* mapping,
                                           const std::vector<std::string>& arguments) {
    ivKind = cvValueMappingKind;
    rc = 0;
    ZYRValueMapping* stored = nullptr;
    if (mapping == nullptr) {
        rc = assignException(pcvException, -1, cvNoValueMapping);
    } else if ((rc = mapping->originalPtr(stored, pcvException, 1)) >= 0) {
        ivCardinality = 0;
        const ZYRDataField* value = stored->getDataTable().getField(stored->getValueField());
        if (value == nullptr) {
            rc = assignException(pcvException, -1, cvTableLacksField);
        } else {
            ivFieldType = value->getFieldType();
            if (arguments.size() != stored->getArgumentFields().size())
                rc = assignException(pcvException, -1, cvArgumentCount, stripName(name),
                                     std::to_string(arguments.size()), stored->getName(),
                                     std::to_string(stored->getArgumentFields().size()));
        }
    }
    if (rc >= 0) {
        const short lines = zyrCheckNoLineBreak(name) != 0 ? -1 : checkArgumentLines(arguments);
        if (lines < 0)
            rc = lines;
    }
    if (rc >= 0) {
        ivName = stripName(name);
        useMapping(stored);
        ivArguments = arguments;
    }
    ivRc = rc;
}

ZYRValueMappingField::ZYRValueMappingField(short& rc, std::string name, ZYRValueMapping* mapping,
                                           const std::string& argument) {
    ivKind = cvValueMappingKind;
    rc = 0;
    ZYRValueMapping* stored = nullptr;
    if (mapping == nullptr) {
        rc = assignException(pcvException, -1, cvNoValueMapping);
    } else if ((rc = mapping->originalPtr(stored, pcvException, 1)) >= 0) {
        ivCardinality = 0;
        const ZYRDataField* value = stored->getDataTable().getField(stored->getValueField());
        if (value == nullptr)
            rc = assignException(pcvException, -1, cvTableLacksField);
        else
            ivFieldType = value->getFieldType();
    }
    if (rc >= 0) {
        const short lines = zyrCheckNoLineBreak(name) != 0 ? -1 : zyrCheckNoLineBreak(argument);
        if (lines < 0)
            rc = lines;
    }
    if (rc >= 0) {
        ivName = stripName(name);
        useMapping(stored);
        ivArguments = {argument};
    }
    ivRc = rc;
}

ZYRValueMappingField::ZYRValueMappingField(const ZYRValueMappingField& other)
    : ZYRComputedField(other), ivArguments(other.ivArguments),
      ivDefaultValue(other.ivDefaultValue) {
    useMapping(other.getValueMapping());
}

ZYRValueMappingField& ZYRValueMappingField::operator=(const ZYRValueMappingField& other) {
    if (this != &other) {
        ZYRComputedField::operator=(other);
        ivArguments = other.ivArguments;
        ivDefaultValue = other.ivDefaultValue;
        useMapping(other.getValueMapping());
    }
    return *this;
}

ZYRValueMappingField::~ZYRValueMappingField() {
    delete pivVmpUseRel;
}

void ZYRValueMappingField::useMapping(ZYRValueMapping* stored) {
    delete pivVmpUseRel;
    pivVmpUseRel = nullptr;
    if (stored != nullptr)
        pivVmpUseRel = ZYRUseRelT<ZYRValueMappingField>::create(this, stored);
}

ZYRValueMapping* ZYRValueMappingField::getValueMapping() const {
    return pivVmpUseRel != nullptr ? static_cast<ZYRValueMapping*>(pivVmpUseRel->getObject())
                                   : nullptr;
}

short ZYRValueMappingField::getValueMapping(ZYRValueMapping*& mapping) const {
    mapping = getValueMapping();
    return 0;
}

short ZYRValueMappingField::get(std::string& name, ZYR_FieldType& type, ZYRValueMapping*& mapping,
                                std::vector<std::string>& arguments,
                                ZYR_Cardinality& cardinality) const {
    name = ivName;
    type = ivFieldType;
    mapping = getValueMapping();
    arguments = ivArguments;
    cardinality = ivCardinality;
    return 0;
}

short ZYRValueMappingField::get(std::string& name, ZYR_FieldType& type, ZYRValueMapping*& mapping,
                                std::string& argument, ZYR_Cardinality& cardinality) const {
    name = ivName;
    type = ivFieldType;
    mapping = getValueMapping();
    if (!ivArguments.empty())
        argument = ivArguments.front();
    cardinality = ivCardinality;
    return 0;
}

short ZYRValueMappingField::update(const std::vector<std::string>& arguments) {
    const ZYRValueMapping* mapping = getValueMapping();
    if (mapping == nullptr)
        return assignException(pcvException, -1, cvNoValueMapping);
    if (arguments.size() != mapping->getArgumentFields().size())
        return assignException(pcvException, -1, cvArgumentCount, ivName,
                               std::to_string(arguments.size()), mapping->getName(),
                               std::to_string(mapping->getArgumentFields().size()));
    const short rc = checkArgumentLines(arguments);
    if (rc < 0)
        return rc;
    ivArguments = arguments;
    return 0;
}

short ZYRValueMappingField::update(const std::string& argument) {
    return update(std::vector<std::string>{argument});
}

short ZYRValueMappingField::checkField(ZYRDataTable& table, int report, ZYRException*& exc,
                                       short severity) {
    if (ivRc < 0)
        return report != 0 ? assignException(exc, -2, cvInvalidField, ivName) : -2;
    const ZYRValueMapping* mapping = getValueMapping();
    if (mapping == nullptr)
        return report != 0 ? assignException(exc, -2, cvNoValueMapping) : -2;
    const std::vector<std::string>& fields = mapping->getArgumentFields();
    if (ivArguments.size() != fields.size())
        return assignException(exc, -1, cvArgumentCount, ivName, std::to_string(ivArguments.size()),
                               mapping->getName(), std::to_string(fields.size()));
    for (size_t i = 0; i < ivArguments.size(); ++i) {
        const std::string& argument = ivArguments[i];
        const bool isName = isFieldName(argument) != 0;
        const ZYRDataField* own = isName ? table.getField(argument) : nullptr;
        if (isName && own == nullptr)
            return report != 0 ? assignException(exc, -2, cvMissingArgument, argument, ivName) : -2;
        const ZYRDataField* key = mapping->getDataTable().getField(fields[i]);
        if (key == nullptr)
            return report != 0 ? assignException(exc, -2, cvTableLacksField) : -2;
        if (report != 0 && isName &&
            zyrValueKind(own->getFieldType()) != zyrValueKind(key->getFieldType()))
            return assignException(exc, severity, cvKindMismatch, argument, ivName,
                                   mapping->getName());
    }
    return 0;
}

short ZYRValueMappingField::refreshUseRel(ZYRMiningBase* base, const std::string& objectName) {
    ZYRValueMapping* mapping = nullptr;
    const short rc = ZYRValueMapping::getElementForFieldUseRel(base, objectName, mapping);
    if (rc < 0)
        return rc;
    if (mapping != nullptr)
        useMapping(mapping);
    return rc;
}

short ZYRValueMappingField::writeComputedFieldParameters(std::ostream& os, int withNameMappings,
                                                         ZYRException*& exc) {
    writeDataFieldParameters1(os);
    const ZYRValueMapping* mapping = getValueMapping();
    if (mapping == nullptr)
        return assignException(exc, -2, cvNoValueMapping);
    os << "value " << mapping->getName() << '\n';
    if (!ivDefaultValue.empty())
        os << "default-value " << ivDefaultValue << '\n';
    for (const std::string& argument : ivArguments)
        os << ZYRAtomicSelection::daccArg(argument) << '\n';
    return writeDataFieldParameters2(os, withNameMappings, exc);
}

short ZYRValueMappingField::save(std::ostream& os) const {
    os << cvValueMappingKind << '\n';
    short rc = ZYRDataField::save(os);
    if (rc < 0)
        return rc;
    const ZYRValueMapping* mapping = getValueMapping();
    if (mapping != nullptr)
        os << mapping->getName() << '\n';
    else
        rc = assignException(pcvException, -2, cvNoValueMapping);
    os << ivArguments.size() << '\n';
    for (const std::string& argument : ivArguments)
        os << argument << '\n';
    os << ivDefaultValue << '\n';
    return rc;
}

short ZYRValueMappingField::load(std::istream& is, ZYRMiningBase* base, int fieldFlag) {
    short rc = ZYRDataField::load(is, base, fieldFlag);
    if (rc < 0)
        return rc;
    std::string name;
    ZYRValueMapping* mapping = nullptr;
    rc = ZYRValueMapping::load(is, base, name, mapping);
    if (rc < 0)
        return ivRc = rc;
    const short args = loadArguments(is, ivArguments);
    if (args < 0)
        return ivRc = args;
    std::string line;
    zyrReadLine(is, line);
    if (!line.empty())
        ivDefaultValue = line;
    if (mapping != nullptr)
        useMapping(mapping);
    else if (base != nullptr)
        ZYRAddComputedFieldObjectNamePair(*base, {this, name});
    return rc;
}

short ZYRValueMappingField::loadV1(ZYRIFStream& is, ZYRMiningBase* base,
                                   ZYRValueMappingField*& field, ZYRException*& exc, int flag) {
    field = nullptr;
    OldFieldHead head;
    short rc = loadV1Head(is, base, flag, head, exc);
    if (rc < 0)
        return rc;
    ZYRValueMapping* mapping = nullptr;
    rc = ZYRValueMapping::loadV1(is, base, mapping);
    if (rc < 0) {
        ZYRException::move(pcvException, exc);
        return rc;
    }
    std::string argument, defaultValue;
    zyrReadLine(is, argument);
    zyrReadLine(is, defaultValue);
    short made = 0;
    field = new (std::nothrow) ZYRValueMappingField(made, head.name, mapping, argument);
    if (field == nullptr)
        return assignException(exc, -3, 1003);
    if (!defaultValue.empty())
        field->ivDefaultValue = defaultValue;
    return field->finishV1(head, made, exc);
}
