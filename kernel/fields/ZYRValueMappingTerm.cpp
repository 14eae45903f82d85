// ZYRValueMappingTerm: reading a value-mapping term and mapping the key.
#include "kernel/fields/ZYRValueMappingTerm.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/input/ZYRDValueMapping.h"
#include "kernel/input/ZYRDataInput.h"
#include "kernel/input/ZYRDataSourceInput.h"

#include <cstring>

namespace {

// Reads a term that maps key fields to a value, then looks that value up for the current record.
// The constructor takes the mapping's name, an optional default value and one argument for each
// key, checks them against the mapping and initializes it last; the first failure sets rc and ends
// the reading. eval hands the arguments to the mapping and turns its return code into valid,
// missing or default.
ZYR_FieldDataType kindOf(ZYR_FieldType type) {
    return ZYRGeneralField::fieldTypeToDataType(type);
}

} // namespace

template <> int ZYRValueMappingTerm<double>::setDefaultValue(const char* text) {
    ivDefaultText = text != nullptr ? text : "";
    int valid = 0;
    ivDefaultValue = ZYRDataSourceInput::stringToReal(text, valid);
    // A text that is not a number counts as no default, yet it stays in ivDefaultText and still
    // takes part in the field width.
    ivDefaultValueSet = valid;
    return ivDefaultValueSet;
}

template <> int ZYRValueMappingTerm<char*>::setDefaultValue(const char* text) {
    ivDefaultText = text != nullptr ? text : "";
    // Trailing blanks are cut before the pointer below is taken, since it points into the string
    // itself and a later change could leave it dangling. A default of blanks only ends up empty
    // and counts as not set.
    while (!ivDefaultText.empty() && ivDefaultText.back() == ' ') {
        ivDefaultText.pop_back();
    }
    ivDefaultValue = ivDefaultText.data();
    ivDefaultValueSet = zyrIsNullOrOnlyBlanks(ivDefaultText.c_str()) ? 0 : 1;
    return ivDefaultValueSet;
}

template <class T>
ZYRValueMappingTerm<T>::ZYRValueMappingTerm(short& rc, std::istream& par, const char* fieldName,
                                            ZYR_FieldType type, ZYR_Cardinality card,
                                            ZYRDataInput* input) {
    rc = 0;
    char* line = nullptr;
    if (ZYRBuffer::getLine(par, line, 1, 1) != 0) {
        delete[] line;
        rc = -2;
        return;
    }
    std::string mappingName(line);
    delete[] line;
    ZYRDataInput* table = nullptr;
    const ZYRArray<ZYRField*>* keys = nullptr;
    const ZYRField* valueField = nullptr;
    if (!zyrGetValueMapping(mappingName.c_str(), pivValueMapping, table, keys, valueField)) {
        rc = ZYRMsg::exception(-2, 0, 2016, mappingName.c_str());
        return;
    }
    if (ZYRBuffer::checkOptionalToken(par, "default-value")) {
        if (ZYRBuffer::getLine(par, line, 1, 1) != 0) {
            delete[] line;
            rc = -2;
            return;
        }
        setDefaultValue(line);
        delete[] line;
    }
    long width = valueField->getFieldWidth();
    // The field must hold the longer of the two: a value field of width 3 with the default
    // "unknown" gives width 7.
    if (static_cast<long>(ivDefaultText.size()) > width) {
        width = static_cast<long>(ivDefaultText.size());
    }
    this->ivFieldWidth = width;
    long n = keys->numberOfElements();
    this->pivArguments = new ZYRField*[n > 0 ? n : 1]();
    const char* inputName = input != nullptr ? input->getName() : "";
    for (long i = 0; i < n; ++i) {
        if (ZYRBuffer::getLine(par, line, 1, 1) != 0) {
            delete[] line;
            rc = -2;
            return;
        }
        std::string spec(line);
        delete[] line;
        ZYRField* arg = nullptr;
        if (!zyrGetArgumentField(input, spec.c_str(), this->pivConstants, arg)) {
            rc = ZYRMsg::exception(-2, 0, 2009, inputName, spec.empty() ? "" : spec.c_str() + 1);
            return;
        }
        this->pivArguments[i] = arg;
        // The count grows with each stored argument, so after an early return getArgument reaches
        // only filled entries.
        this->ivNbArguments = i + 1;
        const ZYRField* key = keys->get(i);
        // Arguments match keys by position, so their order in the parameter text decides which key
        // each one is checked against.
        if (arg->getDataType() != key->getDataType()) {
            rc = ZYRMsg::exception(-2, 0, 2020, inputName, spec.c_str(), mappingName.c_str(),
                                   key->getName());
            return;
        }
        if (arg->getCardinality() != card) {
            rc = ZYRMsg::exception(-2, 0, 2021, fieldName, spec.c_str());
            return;
        }
    }
    if (valueField->getDataType() != kindOf(type)) {
        rc = ZYRMsg::exception(-2, 0, 2022, fieldName, mappingName.c_str(), valueField->getName());
        return;
    }
    rc = zyrInitializeVmp(*pivValueMapping, mappingName.c_str());
}

template <class T> int ZYRValueMappingTerm<T>::eval(T& value, ZYR_ComputationState) {
    if (pivValueMapping == nullptr) {
        value = ZYRTerm<T>::invalidValue();
        return 0;
    }
    long r = zyrVmpEvalCurrentRecord(*pivValueMapping, this->ivNbArguments,
                                     const_cast<const ZYRField**>(this->pivArguments), ivValue);
    int valid = 0;
    if (r >= 0) {
        // Only -10 brings in the default value; any other negative code makes the result missing,
        // even when a default is set.
        valid = 1;
    } else if (r == -10) {
        if (ivDefaultValueSet) {
            ivValue = ivDefaultValue;
            valid = 1;
        }
    } else {
        ivValue = ZYRTerm<T>::invalidValue();
    }
    value = ivValue;
    return valid;
}

template class ZYRValueMappingTerm<double>;
template class ZYRValueMappingTerm<char*>;
