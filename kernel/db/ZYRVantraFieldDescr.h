// ZYRVantraFieldDescr: the field descriptor of a field that comes from a
// database column. Its width is the column's transfer width; every query
// answers from the column description, which the table description owns.
#ifndef ZYR_KERNEL_DB_ZYRVANTRAFIELDDESCR_H
#define ZYR_KERNEL_DB_ZYRVANTRAFIELDDESCR_H

#include "kernel/db/ZYRVantraColumnDescr.h"
#include "kernel/fields/ZYRFieldDescr.h"

class ZYRVantraFieldDescr : public ZYRFieldDescr {
public:
    explicit ZYRVantraFieldDescr(ZYRVantraColumnDescr* column)
        : ZYRFieldDescr(column->getWidth()), pivColumn(column) {}

    long fieldDescrType() const override { return 1; }
    const char* getName() const override { return pivColumn->getName(); }
    // The column's type is its catalog type name; the number interface of
    // the base has no room for it, so getTypeName gives it.
    long getType() const override { return pivColumn->getSQLType(); }
    long getFCType() const override { return pivColumn->getCType(); }
    long getFSqlType() const override { return pivColumn->getSQLType(); }
    long getLength() const override { return pivColumn->getLength(); }
    long getScale() const override { return pivColumn->getScale(); }
    long getNullInd() const override { return pivColumn->getNullable(); }
    const char* getUdtSchema() const override { return pivColumn->getDistinctTypeSchema(); }
    const char* getUdt() const override { return pivColumn->getDistinctType(); }

    const char* getTypeName() const { return pivColumn->getTypeName(); }
    ZYRVantraColumnDescr* getColumn() const { return pivColumn; }

private:
    ZYRVantraColumnDescr* pivColumn;
};

#endif
