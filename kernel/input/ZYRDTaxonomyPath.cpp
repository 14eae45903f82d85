// ZYRDTaxonomyPath: reading a taxonomy relation.
#include "kernel/input/ZYRDTaxonomyPath.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/input/ZYRDataCursorAux.h"
#include "kernel/input/ZYRInputText.h"

ZYRDTaxonomyPath::ZYRDTaxonomyPath()
    : pivPathFields(new ZYRArray<ZYRCategoricalField*>(nullptr, 2)),
      pivCategoryNumbers(new ZYRArray<long>(0, 2)) {}

ZYRDTaxonomyPath::ZYRDTaxonomyPath(short& rc, std::istream& in) : ZYRDTaxonomyPath() {
    rc = ZYRDataCursorAux::createDataSourceInput(in, pivTable, ZYR_CT_AUXILIARY);
    if (rc < 0) {
        return;
    }
    long n = 0;
    if ((rc = ZYRInputText::readKeywordLong(in, "taxonomy-path-fields", n)) != 0) {
        return;
    }
    for (long i = 0; i < n; ++i) {
        long category = 0;
        if ((rc = ZYRInputText::readLong(in, category, "taxonomy-path-fields")) != 0) {
            return;
        }
        char* name = nullptr;
        ZYRCategoricalField* field = nullptr;
        if (ZYRBuffer::getLine(in, name, 1, 1) != 0 ||
            !pivTable->getDiscreteNonNumericField(name, field)) {
            rc = ZYRMsg::exception(-2, 0, 2032, pivTable->getName(), name);
            delete[] name;
            return;
        }
        delete[] name;
        pivCategoryNumbers->addAsLast(category);
        pivPathFields->addAsLast(field);
    }
    rc = 0;
}

ZYRDTaxonomyPath::~ZYRDTaxonomyPath() {
    delete pivTable;
    delete pivPathFields;
    delete pivCategoryNumbers;
}
