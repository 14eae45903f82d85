// ZYRDataInput: field lists, look-up by name and kind, and the plain
// functions over inputs and argument lines.
#include "kernel/input/ZYRDataInput.h"

#include "kernel/base/ZYRStringUtil.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRMultiCategoricalField.h"
#include "kernel/fields/ZYRMultiNumericField.h"
#include "kernel/fields/ZYRNumericField.h"

#include <charconv>
#include <cstring>

namespace {

bool sameName(const ZYRField* f, const char* name) {
    return f != nullptr && name != nullptr && f->getName() != nullptr &&
           std::strcmp(f->getName(), name) == 0;
}

bool isContinuous(const ZYRField* f) {
    return f->getFieldType() == ZYR_FT_CONTINUOUS;
}

bool isDiscrete(const ZYRField* f) {
    ZYR_FieldType t = f->getFieldType();
    return t == ZYR_FT_CATEGORICAL || t == ZYR_FT_DISCRETE_NUMERIC || t == ZYR_FT_NUMERIC ||
           t == ZYR_FT_BINARY;
}

template <class F>
F* findIn(const ZYRArray<F*>* list, const char* name, bool (*accept)(const ZYRField*)) {
    if (list == nullptr) {
        return nullptr;
    }
    for (long i = 0; i < list->numberOfElements(); ++i) {
        F* f = list->get(i);
        if (sameName(f, name) && (accept == nullptr || accept(f))) {
            return f;
        }
    }
    return nullptr;
}

template <class F> ZYRArray<F*>* copyOf(const ZYRArray<F*>* list, bool (*accept)(const ZYRField*)) {
    ZYRArray<F*>* out = new ZYRArray<F*>(nullptr, 2);
    if (list != nullptr) {
        for (long i = 0; i < list->numberOfElements(); ++i) {
            F* f = list->get(i);
            if (f != nullptr && (accept == nullptr || accept(f))) {
                out->addAsLast(f);
            }
        }
    }
    return out;
}

template <class F, class Find> ZYRArray<F*>* byNames(const ZYRArray<char*>& names, Find find) {
    ZYRArray<F*>* out = new ZYRArray<F*>(nullptr, 2);
    for (long i = 0; i < names.numberOfElements(); ++i) {
        F* f = find(names.get(i));
        if (f != nullptr) {
            out->addAsLast(f);
        }
    }
    return out;
}

// A numeric constant: the text between leading and trailing blanks as a
// finite decimal number in the C form. Anything else (inf, nan, 1e400, a
// number with text after it, nothing) is no constant: read as 0 it would
// select records the condition does not name.
bool constantNumber(const char* text, double& value) {
    const char* begin = text;
    while (*begin == ' ')
        ++begin;
    const char* end = begin + std::strlen(begin);
    while (end > begin && end[-1] == ' ')
        --end;
    return zyrParseReal(begin, end, value) != 0;
}

// Resolves spec; kinds says which constant keywords are accepted, and
// numericOnly restricts field references to the numeric list.
int resolveArgument(const ZYRDataInput* input, const char* spec, ZYRArray<ZYRField*>*& constants,
                    ZYRField*& field, bool numericOnly) {
    field = nullptr;
    if (spec == nullptr) {
        return 0;
    }
    if (spec[0] != 'C') {
        if (input == nullptr || spec[0] == '\0') {
            return 0;
        }
        field = numericOnly ? static_cast<ZYRField*>(input->findNumField(spec + 1))
                            : input->findField(spec + 1);
        return field != nullptr ? 1 : 0;
    }
    const char* rest = spec + 1;
    ZYRField* made = nullptr;
    double number = 0;
    if (std::strncmp(rest, "cont", 4) == 0) {
        if (!constantNumber(rest + 4, number))
            return 0;
        made = new ZYRNumericField(number);
    } else if (!numericOnly && std::strncmp(rest, "num", 3) == 0) {
        if (!constantNumber(rest + 3, number))
            return 0;
        made = new ZYRNumericField(number);
    } else if (!numericOnly && std::strncmp(rest, "cat", 3) == 0) {
        // The value is the text after the one blank that follows the keyword.
        const char* value = rest + 3;
        if (*value == ' ') {
            ++value;
        }
        made = new ZYRCategoricalField(value);
    } else {
        return 0;
    }
    if (constants == nullptr) {
        constants = new ZYRArray<ZYRField*>(nullptr, 2);
    }
    constants->addAsLast(made);
    field = made;
    return 1;
}

} // namespace

ZYRDataInput::ZYRDataInput()
    : pivNumericFields(new ZYRArray<ZYRNumericField*>(nullptr, 2)),
      pivCategoricalFields(new ZYRArray<ZYRCategoricalField*>(nullptr, 2)),
      pivMultiNumericFields(new ZYRArray<ZYRMultiNumericField*>(nullptr, 2)),
      pivMultiCategoricalFields(new ZYRArray<ZYRMultiCategoricalField*>(nullptr, 2)),
      pivFields(new ZYRArray<ZYRField*>(nullptr, 2)) {}

ZYRDataInput::~ZYRDataInput() {
    delete[] pivName;
    delete pivNumericFields;
    delete pivCategoricalFields;
    delete pivMultiNumericFields;
    delete pivMultiCategoricalFields;
    delete pivFields;
}

void ZYRDataInput::setName(const char* name) {
    delete[] pivName;
    pivName = zyrNewStr(name);
}

short ZYRDataInput::openO(ZYRDataInput** out) {
    if (out != nullptr) {
        *out = this;
    }
    return open();
}

void ZYRDataInput::allValuesAreValid(int flag) {
    for (long i = 0; i < pivNumericFields->numberOfElements(); ++i) {
        if (pivNumericFields->get(i) != nullptr) {
            pivNumericFields->get(i)->setAlwaysValid(flag);
        }
    }
    for (long i = 0; i < pivCategoricalFields->numberOfElements(); ++i) {
        if (pivCategoricalFields->get(i) != nullptr) {
            pivCategoricalFields->get(i)->setAlwaysValid(flag);
        }
    }
    for (long i = 0; i < pivMultiNumericFields->numberOfElements(); ++i) {
        if (pivMultiNumericFields->get(i) != nullptr) {
            pivMultiNumericFields->get(i)->setAlwaysValid(flag);
        }
    }
    for (long i = 0; i < pivMultiCategoricalFields->numberOfElements(); ++i) {
        if (pivMultiCategoricalFields->get(i) != nullptr) {
            pivMultiCategoricalFields->get(i)->setAlwaysValid(flag);
        }
    }
}

ZYRNumericField* ZYRDataInput::findNumField(const char* name) const {
    return findIn(pivNumericFields, name, nullptr);
}

ZYRNumericField* ZYRDataInput::findContField(const char* name) const {
    return findIn(pivNumericFields, name, isContinuous);
}

ZYRNumericField* ZYRDataInput::findDiscrNumField(const char* name) const {
    return findIn(pivNumericFields, name, isDiscrete);
}

ZYRCategoricalField* ZYRDataInput::findDiscrNonNumField(const char* name) const {
    return findIn(pivCategoricalFields, name, nullptr);
}

ZYRField* ZYRDataInput::findDiscrField(const char* name) const {
    ZYRField* f = findDiscrNumField(name);
    return f != nullptr ? f : findDiscrNonNumField(name);
}

ZYRField* ZYRDataInput::findField(const char* name) const {
    ZYRField* f = findNumField(name);
    return f != nullptr ? f : findDiscrNonNumField(name);
}

int ZYRDataInput::getNumericField(const char* name, ZYRNumericField*& field) const {
    field = findNumField(name);
    return field != nullptr ? 1 : 0;
}

int ZYRDataInput::getContinuousField(const char* name, ZYRNumericField*& field) const {
    field = findContField(name);
    return field != nullptr ? 1 : 0;
}

int ZYRDataInput::getDiscreteNumericField(const char* name, ZYRNumericField*& field) const {
    field = findDiscrNumField(name);
    return field != nullptr ? 1 : 0;
}

int ZYRDataInput::getDiscreteNonNumericField(const char* name, ZYRCategoricalField*& field) const {
    field = findDiscrNonNumField(name);
    return field != nullptr ? 1 : 0;
}

int ZYRDataInput::getDiscreteField(const char* name, ZYRNumericField*& num,
                                   ZYRCategoricalField*& cat) const {
    num = findDiscrNumField(name);
    cat = num != nullptr ? nullptr : findDiscrNonNumField(name);
    return (num != nullptr || cat != nullptr) ? 1 : 0;
}

int ZYRDataInput::getDiscreteField(const char* name, ZYRField*& field) const {
    field = findDiscrField(name);
    return field != nullptr ? 1 : 0;
}

int ZYRDataInput::getField(const char* name, ZYRNumericField*& cont, ZYRNumericField*& discrNum,
                           ZYRCategoricalField*& cat) const {
    cont = findContField(name);
    discrNum = cont != nullptr ? nullptr : findDiscrNumField(name);
    cat = (cont != nullptr || discrNum != nullptr) ? nullptr : findDiscrNonNumField(name);
    return (cont != nullptr || discrNum != nullptr || cat != nullptr) ? 1 : 0;
}

int ZYRDataInput::getField(const char* name, ZYRNumericField*& cont, ZYRField*& discrete) const {
    cont = findContField(name);
    discrete = cont != nullptr ? nullptr : findDiscrField(name);
    return (cont != nullptr || discrete != nullptr) ? 1 : 0;
}

int ZYRDataInput::getField(const char* name, ZYRField*& field) const {
    field = findField(name);
    return field != nullptr ? 1 : 0;
}

ZYRArray<ZYRNumericField*>* ZYRDataInput::getNumericFields() const {
    return copyOf(pivNumericFields, nullptr);
}

ZYRArray<ZYRNumericField*>* ZYRDataInput::getNumericFields(const ZYRArray<char*>& names) const {
    return byNames<ZYRNumericField>(names, [this](const char* n) { return findNumField(n); });
}

ZYRArray<ZYRNumericField*>* ZYRDataInput::getContinuousFields() const {
    return copyOf(pivNumericFields, isContinuous);
}

ZYRArray<ZYRNumericField*>* ZYRDataInput::getContinuousFields(const ZYRArray<char*>& names) const {
    return byNames<ZYRNumericField>(names, [this](const char* n) { return findContField(n); });
}

ZYRArray<ZYRNumericField*>* ZYRDataInput::getDiscreteNumericFields() const {
    return copyOf(pivNumericFields, isDiscrete);
}

ZYRArray<ZYRNumericField*>*
ZYRDataInput::getDiscreteNumericFields(const ZYRArray<char*>& names) const {
    return byNames<ZYRNumericField>(names, [this](const char* n) { return findDiscrNumField(n); });
}

ZYRArray<ZYRCategoricalField*>* ZYRDataInput::getDiscreteNonNumericFields() const {
    return copyOf(pivCategoricalFields, nullptr);
}

ZYRArray<ZYRCategoricalField*>*
ZYRDataInput::getDiscreteNonNumericFields(const ZYRArray<char*>& names) const {
    return byNames<ZYRCategoricalField>(names,
                                        [this](const char* n) { return findDiscrNonNumField(n); });
}

ZYRArray<ZYRCategoricalField*>* ZYRDataInput::getCategoricalFields() const {
    return copyOf(pivCategoricalFields, nullptr);
}

ZYRArray<ZYRField*>* ZYRDataInput::getDiscreteFields() const {
    ZYRArray<ZYRField*>* out = new ZYRArray<ZYRField*>(nullptr, 2);
    for (long i = 0; i < pivCategoricalFields->numberOfElements(); ++i) {
        if (pivCategoricalFields->get(i) != nullptr) {
            out->addAsLast(pivCategoricalFields->get(i));
        }
    }
    for (long i = 0; i < pivNumericFields->numberOfElements(); ++i) {
        ZYRNumericField* f = pivNumericFields->get(i);
        if (f != nullptr && isDiscrete(f)) {
            out->addAsLast(f);
        }
    }
    return out;
}

ZYRArray<ZYRField*>* ZYRDataInput::getDiscreteFields(const ZYRArray<char*>& names) const {
    return byNames<ZYRField>(names, [this](const char* n) { return findDiscrField(n); });
}

ZYRArray<ZYRCategoricalField*>* ZYRDataInput::getBinaryFields() const {
    return copyOf(pivCategoricalFields,
                  [](const ZYRField* f) { return f->getFieldType() == ZYR_FT_BINARY; });
}

ZYRArray<ZYRField*>* ZYRDataInput::getFields() const {
    if (pivFields->numberOfElements() > 0) {
        return copyOf(pivFields, nullptr);
    }
    ZYRArray<ZYRField*>* out = new ZYRArray<ZYRField*>(nullptr, 2);
    for (long i = 0; i < pivNumericFields->numberOfElements(); ++i) {
        if (pivNumericFields->get(i) != nullptr) {
            out->addAsLast(pivNumericFields->get(i));
        }
    }
    for (long i = 0; i < pivCategoricalFields->numberOfElements(); ++i) {
        if (pivCategoricalFields->get(i) != nullptr) {
            out->addAsLast(pivCategoricalFields->get(i));
        }
    }
    return out;
}

ZYRArray<ZYRField*>* ZYRDataInput::getFields(const ZYRArray<char*>& names) const {
    return byNames<ZYRField>(names, [this](const char* n) { return findField(n); });
}

short zyrOpen(ZYRDataInput* input) {
    return input != nullptr ? input->open() : -2;
}

int zyrGetNextRecord(ZYRDataInput* input) {
    return input != nullptr ? input->getNextRecord() : 0;
}

int zyrGetState(ZYRDataInput* input) {
    return input != nullptr ? static_cast<int>(input->getState()) : 3;
}

void zyrClose(ZYRDataInput* input) {
    if (input != nullptr) {
        input->close();
    }
}

const char* zyrDataInputName(ZYRDataInput* input) {
    return input != nullptr ? input->getName() : nullptr;
}

int zyrGetNumericField(const ZYRDataInput* input, const char* spec, ZYRArray<ZYRField*>*& constants,
                       ZYRNumericField*& field) {
    ZYRField* f = nullptr;
    int found = resolveArgument(input, spec, constants, f, true);
    field = static_cast<ZYRNumericField*>(f);
    return found;
}

int zyrGetArgumentField(const ZYRDataInput* input, const char* spec,
                        ZYRArray<ZYRField*>*& constants, ZYRField*& field) {
    return resolveArgument(input, spec, constants, field, false);
}
