// ZYRDTaxonomyPath: a taxonomy relation of association mining read from
// the parameter file: a table whose path fields hold a child category and
// its parent, each with the number of its item category. It belongs to the
// parameter class that read it.
#ifndef ZYR_KERNEL_INPUT_ZYRDTAXONOMYPATH_H
#define ZYR_KERNEL_INPUT_ZYRDTAXONOMYPATH_H

#include "kernel/base/ZYRArray.h"

#include <istream>

class ZYRDataSourceInput;
class ZYRCategoricalField;

class ZYRDTaxonomyPath {
public:
    ZYRDTaxonomyPath();
    // Reads the table's data-source part and "taxonomy-path-fields" with a
    // category number and a field name per path field.
    ZYRDTaxonomyPath(short& rc, std::istream& in);
    ZYRDTaxonomyPath(const ZYRDTaxonomyPath&) = delete;
    ZYRDTaxonomyPath& operator=(const ZYRDTaxonomyPath&) = delete;
    ~ZYRDTaxonomyPath();

    ZYRDataSourceInput* getTable() const { return pivTable; }
    const ZYRArray<ZYRCategoricalField*>* getPathFields() const { return pivPathFields; }
    const ZYRArray<long>* getCategoryNumbers() const { return pivCategoryNumbers; }

private:
    ZYRDataSourceInput* pivTable = nullptr;
    ZYRArray<ZYRCategoricalField*>* pivPathFields = nullptr;
    ZYRArray<long>* pivCategoryNumbers = nullptr;
};

#endif
