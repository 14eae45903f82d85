// ZYRDNameMapping: reading a name mapping and its registry.
#include "kernel/input/ZYRDNameMapping.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/input/ZYRDRegistry.h"
#include "kernel/input/ZYRDataCursorAux.h"

ZYRDNameMapping::ZYRDNameMapping() = default;

ZYRDNameMapping::ZYRDNameMapping(short& rc, std::istream& in) {
    rc = ZYRDataCursorAux::createDataSourceInput(in, pivTable, ZYR_CT_AUXILIARY);
    if (rc < 0) {
        return;
    }
    const char* table = pivTable->getName();
    if (!ZYRBuffer::checkToken(in, "argument-field", -2)) {
        rc = -2;
        return;
    }
    char* name = nullptr;
    if (ZYRBuffer::getLine(in, name, 1, 1) != 0 ||
        !pivTable->getDiscreteField(name, pivArgumentField)) {
        rc = ZYRMsg::exception(-2, 0, 2010, table, name);
        delete[] name;
        return;
    }
    delete[] name;
    if (!ZYRBuffer::checkToken(in, "description-field", -2)) {
        rc = -2;
        return;
    }
    if (ZYRBuffer::getLine(in, name, 1, 1) != 0 ||
        !pivTable->getDiscreteNonNumericField(name, pivDescriptionField)) {
        rc = ZYRMsg::exception(-2, 0, 2032, table, name);
        delete[] name;
        return;
    }
    delete[] name;
    if (!ZYRDRegistry<ZYRDNameMapping>::add(table, this)) {
        rc = ZYRMsg::exception(-2, 0, 2014, table);
        return;
    }
    rc = 0;
}

ZYRDNameMapping::~ZYRDNameMapping() {
    delete pivTable;
}

ZYRDNameMapping* ZYRDNameMapping::get(const char* name) {
    return ZYRDRegistry<ZYRDNameMapping>::get(name);
}

void ZYRDNameMapping::get(ZYRDataInput*& table, const ZYRCategoricalField*& argument,
                          const ZYRCategoricalField*& description) const {
    table = pivTable;
    argument =
        (pivArgumentField != nullptr && pivArgumentField->getFieldType() == ZYR_FT_CATEGORICAL)
            ? static_cast<const ZYRCategoricalField*>(pivArgumentField)
            : nullptr;
    description = pivDescriptionField;
}

int zyrGetNameMapping(const char* name, ZYRDataInput*& table, const ZYRField*& argument,
                      const ZYRCategoricalField*& description) {
    ZYRDNameMapping* m = ZYRDNameMapping::get(name);
    if (m == nullptr) {
        return 0;
    }
    table = m->getTable();
    argument = m->getArgumentField();
    description = m->getDescriptionField();
    return 1;
}
