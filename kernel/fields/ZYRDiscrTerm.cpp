// ZYRDiscrTerm: reading a discretization term and its intervals, and
// mapping a number to its interval's value.
#include "kernel/fields/ZYRDiscrTerm.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDDiscretization.h"
#include "kernel/input/ZYRDataInput.h"

#include <cstring>
#include <string>

namespace {

// The value of the value field for the result list: its number, or a copy
// of its text (the term owns the copies).
template <class T> T resultOf(const ZYRField* f);
template <> double resultOf<double>(const ZYRField* f) {
    return f->getRealValue();
}
// Returns a text of its own for null as well, so the destructor can free the entries without
// asking where they came from.
template <> char* resultOf<char*>(const ZYRField* f) {
    const char* text = f->getStringValue();
    return zyrNewStr(text != nullptr ? text : "");
}

// Numbers need no release. The char* form also meets the null of a closing entry that no record
// has filled, which delete[] accepts.
template <class T> void release(T) {}
template <> void release<char*>(char* text) {
    delete[] text;
}

} // namespace

// Frees the list but not the texts in it, so it is meant for a term whose list is still empty. The
// entries start as 0.0 or null, depending on T.
template <class T> void ZYRDiscrTerm<T>::initResultValues() {
    delete pivResultValues;
    pivResultValues = new ZYRArray<T>(T{}, 2);
}

// The views are plain pointers into the arrays' storage, which may move when an array grows. They
// have to be taken again after the last insertion and before eval reads them.
template <class T> void ZYRDiscrTerm<T>::refreshViews() {
    pivLimitView = ivLimits.array();
    pivStrictView = ivStrict.array();
    pivResultView = pivResultValues->array();
    pivValidView = ivResultValid.array();
}

// Takes two lines from the stream, the discretization's name and the argument, and checks the
// argument and value types before it opens the table. After any failure rc is set and
// ivNbResultValues is still 0, which makes eval answer with the invalid value.
template <class T>
ZYRDiscrTerm<T>::ZYRDiscrTerm(short& rc, std::istream& par, const char* fieldName,
                              ZYR_FieldType type, ZYR_Cardinality card, ZYRDataInput* input) {
    rc = 0;
    initResultValues();
    char* line = nullptr;
    if (ZYRBuffer::getLine(par, line, 1, 1) != 0) {
        delete[] line;
        rc = -2;
        return;
    }
    std::string name(line);
    delete[] line;
    ZYRDataInput* table = nullptr;
    const ZYRNumericField* boundary = nullptr;
    const ZYRCategoricalField* flag = nullptr;
    const ZYRField* valueField = nullptr;
    if (!zyrGetDiscretization(name.c_str(), table, boundary, flag, valueField)) {
        rc = ZYRMsg::exception(-2, 0, 2017, name.c_str());
        return;
    }
    this->ivFieldWidth = valueField->getFieldWidth();
    if (ZYRBuffer::getLine(par, line, 1, 1) != 0) {
        delete[] line;
        rc = -2;
        return;
    }
    std::string spec(line);
    delete[] line;
    const char* inputName = input != nullptr ? input->getName() : "";
    ZYRNumericField* arg = nullptr;
    if (!zyrGetNumericField(input, spec.c_str(), this->pivConstants, arg)) {
        // The message shows the argument line without its first character. An empty line has none
        // to skip, and c_str() + 1 would point beyond its terminator.
        rc = ZYRMsg::exception(-2, 0, 2163, inputName, spec.empty() ? "" : spec.c_str() + 1);
        return;
    }
    this->pivArguments = new ZYRField*[1];
    this->pivArguments[0] = arg;
    this->ivNbArguments = 1;
    if (arg->getCardinality() != card) {
        rc = ZYRMsg::exception(-2, 0, 2034, fieldName, spec.c_str());
        return;
    }
    if (valueField->getDataType() != ZYRGeneralField::fieldTypeToDataType(type)) {
        rc = ZYRMsg::exception(-2, 0, 2035, fieldName, name.c_str(), valueField->getName());
        return;
    }
    table->allValuesAreValid(0);
    short openRc = table->open();
    if (openRc < 0) {
        table->close();
        rc = ZYRMsg::exception(openRc, 0, 2030, table->getName(), name.c_str());
        return;
    }
    T above{};
    int aboveValid = 0;
    bool aboveSet = false;
    while (table->getNextRecord()) {
        double limit = 0.0;
        if (boundary->getRealValue(limit)) {
            const char* f = flag->getStringValue();
            // The limit is excluded from its interval just for a valid "<". Any other flag, a
            // missing one included, puts the limit inside.
            int strict = (flag->hasValidValue() && f != nullptr && std::strcmp(f, "<") == 0);
            long pos = 0;
            // Stops at the first larger limit, which keeps the list ascending for any record
            // order. With 10 and 20 stored, 15 goes to position 1. Another 20 stops at position 2,
            // right behind its equal, so comparing with the entry before is enough to find a
            // duplicate.
            while (pos < ivLimits.numberOfElements() && !(limit < ivLimits.get(pos))) {
                ++pos;
            }
            // The first record with a given limit wins.
            if (pos > 0 && ivLimits.get(pos - 1) == limit) {
                continue;
            }
            // The four lists are parallel: one position describes one interval, so each insertion
            // has to be made in all of them.
            ivLimits.addAtPosition(pos, limit);
            ivStrict.addAtPosition(pos, strict);
            pivResultValues->addAtPosition(pos, resultOf<T>(valueField));
            ivResultValid.addAtPosition(pos, valueField->hasValidValue());
        } else if (!aboveSet) {
            // A record without a valid limit supplies the value above all limits, and the first
            // one counts. A separate flag remembers it because its value may itself be invalid.
            // Skipping later ones also avoids text copies that nobody would own.
            above = resultOf<T>(valueField);
            aboveValid = valueField->hasValidValue();
            aboveSet = true;
        }
    }
    table->close();
    // Counted before the closing entry is added. The 0.0 appended as its limit is a filler that
    // eval does not compare. An empty table still yields one entry, and if no record supplied the
    // value above, that entry is invalid.
    long n = ivLimits.numberOfElements();
    ivLimits.addAsLast(0.0);
    ivStrict.addAsLast(0);
    pivResultValues->addAsLast(aboveSet ? above : pivResultValues->initValue());
    ivResultValid.addAsLast(aboveSet ? aboveValid : 0);
    ivNbResultValues = n + 1;
    refreshViews();
}

template <class T> ZYRDiscrTerm<T>::~ZYRDiscrTerm() {
    if (pivResultValues != nullptr) {
        for (long i = 0; i < pivResultValues->numberOfElements(); ++i) {
            release<T>(pivResultValues->get(i));
        }
    }
    delete pivResultValues;
}

// Takes the first interval whose limit admits x, relying on the ascending order. With limits 10
// (strict) and 20 (not strict), 10 falls into entry 1, 20 also into entry 1, and 25 passes both
// and gets the closing entry 2. A text result points to the term's own copy, so it must not be
// freed and ends with the term.
template <class T> int ZYRDiscrTerm<T>::eval(T& value, ZYR_ComputationState) {
    if (ivNbResultValues < 1 || this->ivNbArguments < 1) {
        value = ZYRTerm<T>::invalidValue();
        return 0;
    }
    double x = this->pivArguments[0]->getRealValue();
    long selected = ivNbResultValues - 1;
    for (long i = 0; i < ivNbResultValues - 1; ++i) {
        if (pivStrictView[i] ? x < pivLimitView[i] : x <= pivLimitView[i]) {
            selected = i;
            break;
        }
    }
    if (!pivValidView[selected]) {
        value = ZYRTerm<T>::invalidValue();
        return 0;
    }
    value = pivResultView[selected];
    return 1;
}

// The member functions are defined in this source file, so they exist just for the types
// instantiated here. A further type needs a line here and in the header, and its own resultOf.
template class ZYRDiscrTerm<double>;
template class ZYRDiscrTerm<char*>;
