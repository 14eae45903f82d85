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

// Sets only the kind. Mapping, arguments and default value come later through load.
ZYRValueMappingField::ZYRValueMappingField() {
    ivKind = cvValueMappingKind;
}

// Every test runs before the first member of the name, mapping and arguments group is set, so a
// refused field has no name, no use relation and no arguments. What counts from here on is stored,
// the mapping found by takeValueType, and not the pointer the caller passed.
ZYRValueMappingField::ZYRValueMappingField(short& rc, std::string name, ZYRValueMapping* mapping,
                                           const std::vector<std::string>& arguments) {
    ivKind = cvValueMappingKind;
    ZYRValueMapping* stored = nullptr;
    rc = takeValueType(mapping, stored, cvNoValueMapping, cvTableLacksField);
    // The rc test must come first, because stored may still be null after a failure. A mapping
    // with two argument fields and a call with one argument reports the counts 1 and 2 and gives
    // -1.
    if (rc >= 0 && arguments.size() != stored->getArgumentFields().size())
        rc = assignException(pcvException, -1, cvArgumentCount, stripName(name),
                             std::to_string(arguments.size()), stored->getName(),
                             std::to_string(stored->getArgumentFields().size()));
    if (rc >= 0) {
        // Name and arguments are stored one per line, so a line break inside one would shift the
        // lines that load reads after it.
        const short lines = zyrCheckNoLineBreak(name) != 0 ? -1 : checkArgumentLines(arguments);
        // rc is replaced only by a failure, so a positive code from takeValueType survives.
        if (lines < 0)
            rc = lines;
    }
    if (rc >= 0) {
        ivName = stripName(name);
        useObject(stored);
        ivArguments = arguments;
    }
    ivRc = rc;
}

// Form for a single argument, kept as a list of one so that the other methods need no second case.
// loadV1 builds its fields through it.
ZYRValueMappingField::ZYRValueMappingField(short& rc, std::string name, ZYRValueMapping* mapping,
                                           const std::string& argument) {
    ivKind = cvValueMappingKind;
    ZYRValueMapping* stored = nullptr;
    rc = takeValueType(mapping, stored, cvNoValueMapping, cvTableLacksField);
    if (rc >= 0) {
        const short lines = zyrCheckNoLineBreak(name) != 0 ? -1 : zyrCheckNoLineBreak(argument);
        if (lines < 0)
            rc = lines;
    }
    if (rc >= 0) {
        ivName = stripName(name);
        useObject(stored);
        ivArguments = {argument};
    }
    ivRc = rc;
}

short ZYRValueMappingField::getValueMapping(ZYRValueMapping*& mapping) const {
    // mapping becomes null when the field uses no mapping. The result is 0 in that case too, so
    // callers test the pointer.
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
    // Hands out only the first argument. With an empty list the caller's string stays unchanged.
    if (!ivArguments.empty())
        argument = ivArguments.front();
    cardinality = ivCardinality;
    return 0;
}

// Arguments belong to the mapping's argument fields by position, so the new list must have the
// same length. The assignment comes last, and a refused call keeps the old arguments.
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

// Goes through the list form and its count test: for a mapping with two argument fields this call
// is refused with the counts 1 and 2.
short ZYRValueMappingField::update(const std::string& argument) {
    return update(std::vector<std::string>{argument});
}

// Checks the field against the table it will run on. Where report is 0, a missing field or mapping
// gives a bare -2 and exc is not filled.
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
    // Position i pairs the argument with the mapping's argument field i. One side is looked up in
    // the table passed in, the other in the mapping's own table.
    for (size_t i = 0; i < ivArguments.size(); ++i) {
        const std::string& argument = ivArguments[i];
        // An argument that is not a field name has no entry in the table, so own stays null and
        // neither the lookup failure nor the kind comparison applies to it.
        const bool isName = isFieldName(argument) != 0;
        const ZYRDataField* own = isName ? table.getField(argument) : nullptr;
        if (isName && own == nullptr)
            return report != 0 ? assignException(exc, -2, cvMissingArgument, argument, ivName) : -2;
        const ZYRDataField* key = mapping->getDataTable().getField(fields[i]);
        if (key == nullptr)
            return report != 0 ? assignException(exc, -2, cvTableLacksField) : -2;
        // The isName test guards the use of own, which is null otherwise. The first differing pair
        // ends the check, and the caller's severity becomes the code of the report.
        if (report != 0 && isName &&
            zyrValueKind(own->getFieldType()) != zyrValueKind(key->getFieldType()))
            return assignException(exc, severity, cvKindMismatch, argument, ivName,
                                   mapping->getName());
    }
    return 0;
}

short ZYRValueMappingField::refreshUseRel(ZYRMiningBase* base, const std::string& objectName) {
    return refreshObject(base, objectName);
}

short ZYRValueMappingField::writeComputedFieldParameters(std::ostream& os, int withNameMappings,
                                                         ZYRException*& exc) {
    return writeWithObject(os, withNameMappings, exc, "value", cvNoValueMapping,
                           [this](std::ostream& out) {
                               // The default line appears only when there is a default. The
                               // arguments follow one per line, in the order of the mapping's
                               // argument fields.
                               if (!ivDefaultValue.empty())
                                   out << "default-value " << ivDefaultValue << '\n';
                               for (const std::string& argument : ivArguments)
                                   out << ZYRAtomicSelection::daccArg(argument) << '\n';
                           });
}

// Writes the argument count, the arguments and the default value. The last line is written even
// when empty, because load always reads it: arguments A and B without a default give 2, A, B and a
// blank line.
short ZYRValueMappingField::save(std::ostream& os) const {
    return saveWithObject(os, cvValueMappingKind, cvNoValueMapping, [this](std::ostream& out) {
        out << ivArguments.size() << '\n';
        for (const std::string& argument : ivArguments)
            out << argument << '\n';
        out << ivDefaultValue << '\n';
    });
}

short ZYRValueMappingField::load(std::istream& is, ZYRMiningBase* base, int fieldFlag) {
    return loadWithObject(is, base, fieldFlag, [this](std::istream& in) {
        // Consumes the argument part, so the next line in the stream is the default value.
        const short args = loadArguments(in, ivArguments);
        if (args < 0)
            return args;
        std::string line;
        zyrReadLine(in, line);
        if (!line.empty())
            ivDefaultValue = line;
        // The type is spelled out because both returns of the lambda must deduce to short, and a
        // plain 0 would be an int.
        return short{0};
    });
}

short ZYRValueMappingField::loadV1(ZYRIFStream& is, ZYRMiningBase* base,
                                   ZYRValueMappingField*& field, ZYRException*& exc, int flag) {
    return loadV1WithObject(
        is, base, field, exc, flag,
        [](ZYRIFStream& in, const std::string& name, ZYRValueMapping* mapping, short& made) {
            // The old form has one argument without a count, then a default line that may be
            // blank. Both are read before the object is made, so the stream moves on by the same
            // two lines even if construction fails.
            std::string argument, defaultValue;
            zyrReadLine(in, argument);
            zyrReadLine(in, defaultValue);
            auto* object = new (std::nothrow) ZYRValueMappingField(made, name, mapping, argument);
            // The constructor takes no default value, so it is set afterwards, and only if the
            // allocation gave an object.
            if (object != nullptr && !defaultValue.empty())
                object->ivDefaultValue = defaultValue;
            return object;
        });
}
