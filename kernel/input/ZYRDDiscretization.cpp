// ZYRDDiscretization: reading a discretization and its registry.
#include "kernel/input/ZYRDDiscretization.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDRegistry.h"
#include "kernel/input/ZYRDataCursorAux.h"

namespace {

// The keyword and the field name on its line; 0, or -2 (the keyword
// missing) or 1 (no line) with name null.
short keywordLine(std::istream& in, const char* keyword, char*& name) {
    // Set first, so that a caller returning early on -2 has nothing to free.
    name = nullptr;
    if (!ZYRBuffer::checkToken(in, keyword, -2)) {
        return -2;
    }
    return ZYRBuffer::getLine(in, name, 1, 1);
}

} // namespace

ZYRDDiscretization::ZYRDDiscretization() = default;

// The parts must come in this fixed order. Errors are reported through rc and not thrown, so after
// a failure the object still exists and its destructor frees a table already created.
ZYRDDiscretization::ZYRDDiscretization(short& rc, std::istream& in) {
    rc = ZYRDataCursorAux::createDataSourceInput(in, pivTable, ZYR_CT_AUXILIARY);
    if (rc < 0) {
        return;
    }
    const char* table = pivTable->getName();
    char* name = nullptr;
    if ((rc = keywordLine(in, "boundary-field", name)) < 0) {
        return;
    }
    // Testing rc first keeps the lookup from running with a null name when the line is missing;
    // both cases give the same message.
    if (rc != 0 || !pivTable->getNumericField(name, pivBoundaryField)) {
        rc = ZYRMsg::exception(-2, 0, 2163, table, name);
        delete[] name;
        return;
    }
    // Freed after each lookup, because the next keywordLine overwrites the pointer.
    delete[] name;
    if ((rc = keywordLine(in, "interval-flag-field", name)) < 0) {
        return;
    }
    if (rc != 0 || !pivTable->getDiscreteNonNumericField(name, pivIntervalFlagField)) {
        rc = ZYRMsg::exception(-2, 0, 2032, table, name);
        delete[] name;
        return;
    }
    delete[] name;
    if ((rc = keywordLine(in, "value-field", name)) < 0) {
        return;
    }
    // Unlike the boundary, which must be numeric, and the flag, which must be discrete and not
    // numeric, the value field may be of any type.
    if (rc != 0 || !pivTable->getField(name, pivValueField)) {
        rc = ZYRMsg::exception(-2, 0, 2009, table, name);
        delete[] name;
        return;
    }
    delete[] name;
    // Registered last, so a lookup by table name never finds a partly read discretization.
    if (!ZYRDRegistry<ZYRDDiscretization>::add(table, this)) {
        rc = ZYRMsg::exception(-2, 0, 2013, table);
        return;
    }
    rc = 0;
}

ZYRDDiscretization::~ZYRDDiscretization() {
    // The three field pointers were looked up in this table and are not deleted separately.
    delete pivTable;
}

ZYRDDiscretization* ZYRDDiscretization::get(const char* name) {
    return ZYRDRegistry<ZYRDDiscretization>::get(name);
}

int zyrGetDiscretization(const char* name, ZYRDataInput*& table, const ZYRNumericField*& boundary,
                         const ZYRCategoricalField*& intervalFlag, const ZYRField*& value) {
    // When the name is not registered, the four output arguments keep their old values.
    ZYRDDiscretization* d = ZYRDDiscretization::get(name);
    if (d == nullptr) {
        return 0;
    }
    table = d->getTable();
    boundary = d->getBoundaryField();
    intervalFlag = d->getIntervalFlagField();
    value = d->getValueField();
    return 1;
}
