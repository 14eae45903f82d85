// ZYRExtendedFieldType: argument types and the signature check.
#include "kernel/fields/ZYRExtendedFieldType.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/fields/ZYRField.h"

#include <string>

// Packs two facts into one number: the low two bits are a mask of accepted data types, the rest is
// the cardinality. Cardinality 1 with both types gives 4 + 3 = 7.
ZYRExtendedFieldType::ZYRExtendedFieldType(ZYR_Cardinality cardinality)
    : ivType(cardinality * 4L + 3) {}

// Data type 1 with cardinality 1 gives 4 + 2 = 6. Apart from ZYR_DT_ANY, the data type must be 0
// or 1, since a higher bit would change the cardinality.
ZYRExtendedFieldType::ZYRExtendedFieldType(ZYR_Cardinality cardinality, ZYR_FieldDataType dataType)
    : ivType(cardinality * 4L + (dataType == ZYR_DT_ANY ? 3 : (1L << dataType))) {}

// An argument of undetermined type fits nothing, not even an entry that accepts both types.
int ZYRExtendedFieldType::checkType(ZYR_FieldDataType dataType) const {
    if (dataType == ZYR_DT_ANY) {
        return 0;
    }
    return (ivType & (1L << dataType)) != 0 ? 1 : 0;
}

int ZYRExtendedFieldType::checkCardinality(ZYR_Cardinality cardinality) const {
    // The division drops the two mask bits: 7 / 4 is 1 and 3 / 4 is 0.
    return ivType / 4 == cardinality ? 1 : 0;
}

// The result is a new text that the caller frees with delete[], unlike the constant returned by
// cardinalityName.
char* ZYRExtendedFieldType::fieldTypeNames() const {
    std::string names;
    if (ivType & 1) {
        names = "ZYRCHAR*";
    }
    if (ivType & 2) {
        names += names.empty() ? "ZYRREAL" : ", ZYRREAL";
    }
    return zyrNewStr(names.c_str());
}

const char* ZYRExtendedFieldType::cardinalityName() const {
    return ivType / 4 == 0 ? "single" : "multiple";
}

ZYRArray<ZYRExtendedFieldType*>* ZYRExtendedFieldType::signature(ZYR_Cardinality cardinality,
                                                                 ZYR_FieldDataType dataType) {
    return signature(new ZYRExtendedFieldType(cardinality, dataType));
}

ZYRArray<ZYRExtendedFieldType*>* ZYRExtendedFieldType::signature(ZYR_Cardinality cardinality) {
    return signature(new ZYRExtendedFieldType(cardinality));
}

// Stores the given pointer without copying the type. One entry is enough for a function with any
// number of like arguments, because checkSignature repeats the last entry.
ZYRArray<ZYRExtendedFieldType*>* ZYRExtendedFieldType::signature(ZYRExtendedFieldType* type) {
    ZYRArray<ZYRExtendedFieldType*>* s = new ZYRArray<ZYRExtendedFieldType*>(nullptr, 2);
    s->addAsLast(type);
    return s;
}

// Stops at the first argument that does not fit and reports its position counted from 1. An
// expected count below 1 accepts any number of arguments.
short ZYRExtendedFieldType::checkSignature(const char* function, ZYRField** arguments, long count,
                                           ZYRArray<ZYRExtendedFieldType*>* signature,
                                           long expected) {
    if (expected >= 1 && expected != count) {
        std::string e = std::to_string(expected);
        std::string c = std::to_string(count);
        return ZYRMsg::exception(-2, 0, 2102, function, e.c_str(), c.c_str());
    }
    // A null signature is treated like an empty one: it passes without arguments and fails at the
    // first argument.
    long entries = signature ? signature->numberOfElements() : 0;
    for (long i = 0; i < count; ++i) {
        if (entries == 0) {
            // Nothing describes the argument: it cannot fit.
            std::string p = std::to_string(i + 1);
            return ZYRMsg::exception(-2, 0, 2101, function, p.c_str(), "", "");
        }
        // With two entries and four arguments, arguments 2, 3 and 4 are all checked against the
        // second entry.
        const ZYRExtendedFieldType* type = signature->get(i < entries ? i : entries - 1);
        const ZYRField* field = arguments[i];
        ZYR_FieldDataType dataType = field ? field->getDataType() : ZYR_DT_ANY;
        bool fits = field != nullptr && type != nullptr &&
                    type->checkCardinality(static_cast<ZYR_Cardinality>(field->getCardinality())) &&
                    dataType != ZYR_DT_ANY && type->checkType(dataType);
        if (!fits) {
            std::string p = std::to_string(i + 1);
            // Both branches give a heap text, so a single delete[] suits either case. It has to
            // wait until the message has been built.
            char* names = type ? type->fieldTypeNames() : zyrNewStr("");
            short rc = ZYRMsg::exception(-2, 0, 2101, function, p.c_str(),
                                         type ? type->cardinalityName() : "", names);
            delete[] names;
            return rc;
        }
    }
    return 0;
}
