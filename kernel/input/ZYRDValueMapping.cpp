// ZYRDValueMapping: reading a value mapping, building its look-up and
// mapping the arguments' current values.
#include "kernel/input/ZYRDValueMapping.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDRegistry.h"
#include "kernel/input/ZYRDataCursorAux.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/input/ZYRInputText.h"

#include <charconv>
#include <cstring>
#include <memory>

namespace {

// Closes the dictionary of a table field to the values it holds, so that
// later look-ups only find them.
void closeDictionary(ZYRField* f) {
    if (f->getHashTable() == nullptr) {
        return;
    }
    if (f->isNumeric()) {
        std::unique_ptr<ZYRArray<double>> values(f->getAllRealValues());
        static_cast<ZYRNumericField*>(f)->setValueRange(values.get());
    } else {
        ZYRArray<char*>* values = f->getAllStringValues();
        static_cast<ZYRCategoricalField*>(f)->setValueRange(values);
        if (values != nullptr) {
            for (long i = 0; i < values->numberOfElements(); ++i) {
                delete[] values->get(i);
            }
            delete values;
        }
    }
}

} // namespace

ZYRDValueMapping::ZYRDValueMapping() = default;

ZYRDValueMapping::ZYRDValueMapping(short& rc, std::istream& in) {
    rc = ZYRDataCursorAux::createDataSourceInput(in, pivTable, ZYR_CT_AUXILIARY);
    if (rc < 0) {
        return;
    }
    long n = 0;
    if ((rc = ZYRInputText::readKeywordLong(in, "argument-fields", n)) != 0) {
        return;
    }
    pivArgumentFields = new ZYRArray<ZYRField*>(nullptr, n);
    for (long i = 0; i < n; ++i) {
        char* name = nullptr;
        ZYRField* f = nullptr;
        if (ZYRBuffer::getLine(in, name, 1, 1) != 0 || !pivTable->getField(name, f)) {
            rc = ZYRMsg::exception(-2, 0, 2009, pivTable->getName(), name);
            delete[] name;
            return;
        }
        delete[] name;
        pivArgumentFields->addAsLast(f);
    }
    if (!ZYRBuffer::checkToken(in, "value-field", -2)) {
        rc = -2;
        return;
    }
    char* name = nullptr;
    if (ZYRBuffer::getLine(in, name, 1, 1) != 0 || !pivTable->getField(name, pivValueField)) {
        rc = ZYRMsg::exception(-2, 0, 2009, pivTable->getName(), name);
        delete[] name;
        return;
    }
    delete[] name;
    if (!ZYRDRegistry<ZYRDValueMapping>::add(pivTable->getName(), this)) {
        rc = ZYRMsg::exception(-2, 0, 2012, pivTable->getName());
        return;
    }
    ivState = 0;
    rc = 0;
}

ZYRDValueMapping::~ZYRDValueMapping() {
    delete pivRowValues;
    delete pivRadices;
    delete pivTable;
    delete pivArgumentFields;
}

ZYRDValueMapping* ZYRDValueMapping::get(const char* name) {
    return ZYRDRegistry<ZYRDValueMapping>::get(name);
}

long ZYRDValueMapping::combinedKey(long count, const ZYRField** arguments) {
    long key = 0;
    for (long i = 0; i < count && i < pivArgumentFields->numberOfElements(); ++i) {
        long radix = pivRadices->get(i);
        long digit = pivArgumentFields->get(i)->getIndexValue(const_cast<ZYRField*>(arguments[i]));
        if (digit < 0 || digit >= radix - 1) {
            digit = radix - 1;
        }
        key = digit + radix * key;
    }
    return key;
}

long ZYRDValueMapping::rowOfKey(long key, bool insert) {
    if (pivArgumentFields->numberOfElements() <= 1) {
        return key;
    }
    return insert ? ivCombinations.convert(key) : ivCombinations.lookup(key);
}

short ZYRDValueMapping::initialize(const char* name) {
    if (ivInitialized) {
        return 1;
    }
    if (ivState < 0) {
        return ZYRMsg::exception(-2, 0, 2121, name);
    }
    pivTable->allValuesAreValid(0);
    short rc = pivTable->open();
    if (rc < 0) {
        ZYRMsg::exception(-2, 0, 2029, pivTable->getName(), name);
        pivTable->close();
        return rc;
    }
    long n = pivArgumentFields->numberOfElements();
    while (pivTable->getNextRecord()) {
        for (long i = 0; i < n; ++i) {
            pivArgumentFields->get(i)->getIndexValue();
        }
    }
    rc = pivTable->rewind();
    if (rc < 0) {
        ZYRMsg::exception(-2, 0, 2122, pivTable->getName(), name);
        pivTable->close();
        return rc;
    }
    delete pivRadices;
    pivRadices = new ZYRArray<long>(0, n);
    long product = 1;
    for (long i = 0; i < n; ++i) {
        long values = pivArgumentFields->get(i)->getNbValues();
        long radix = (values > 0 ? values : 0) + 1;
        pivRadices->addAsLast(radix);
        if (__builtin_mul_overflow(product, radix, &product)) {
            // Two combinations would share a key: refuse rather than wrap.
            pivTable->close();
            return ZYRMsg::exception(-2, 0, 2233, name);
        }
        closeDictionary(pivArgumentFields->get(i));
    }
    delete pivRowValues;
    pivRowValues = new ZYRArray<long>(-10, 2);
    ivInitialized = 1;
    const ZYRField** own = const_cast<const ZYRField**>(pivArgumentFields->array());
    while (pivTable->getNextRecord()) {
        long row = rowOfKey(combinedKey(n, own), true);
        pivRowValues->replaceAtPosition(row, pivValueField->getIndexValue());
    }
    pivTable->close();
    return rc;
}

long ZYRDValueMapping::indexOfAllArgValues(long count, const ZYRField** arguments) {
    if (!ivInitialized) {
        return -1;
    }
    return combinedKey(count, arguments);
}

long ZYRDValueMapping::evalCurrentRecord(long count, const ZYRField** arguments, char*& value) {
    if (!ivInitialized) {
        return -10;
    }
    long row = rowOfKey(combinedKey(count, arguments), false);
    if (row < 0) {
        return -10;
    }
    long result = pivRowValues->get(row);
    if (result >= 0 && pivValueField->getHashTable() != nullptr) {
        value = const_cast<char*>(pivValueField->getHashTable()->original(result));
    }
    return result;
}

long ZYRDValueMapping::evalCurrentRecord(long count, const ZYRField** arguments, double& value) {
    char* text = nullptr;
    long result = evalCurrentRecord(count, arguments, text);
    if (result >= 0 && text != nullptr) {
        // Dictionary texts of numbers are in the C form whatever the locale.
        double v = 0.0;
        zyrParseReal(text, text + std::strlen(text), v);
        value = v;
    }
    return result;
}

int zyrGetValueMapping(const char* name, ZYRDValueMapping*& mapping, ZYRDataInput*& table,
                       const ZYRArray<ZYRField*>*& argumentFields, const ZYRField*& valueField) {
    mapping = ZYRDValueMapping::get(name);
    if (mapping == nullptr) {
        return 0;
    }
    table = mapping->getTable();
    argumentFields = mapping->getArgumentFields();
    valueField = mapping->getValueField();
    return 1;
}

short zyrInitializeVmp(ZYRDValueMapping& mapping, const char* name) {
    return mapping.initialize(name);
}

long zyrVmpEvalCurrentRecord(ZYRDValueMapping& mapping, long count, const ZYRField** arguments,
                             char*& value) {
    return mapping.evalCurrentRecord(count, arguments, value);
}

long zyrVmpEvalCurrentRecord(ZYRDValueMapping& mapping, long count, const ZYRField** arguments,
                             double& value) {
    return mapping.evalCurrentRecord(count, arguments, value);
}
