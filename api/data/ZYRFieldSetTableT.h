// ZYRFieldSetTableT: the base of the tables that own their fields by name
// (flat-file, pipe and matrix tables): the fields' copies and deletion with
// the table, and the field look-ups that the data table asks of every
// kind. None of these kinds lies on the relational database.
#ifndef ZYR_API_DATA_ZYRFIELDSETTABLET_H
#define ZYR_API_DATA_ZYRFIELDSETTABLET_H

#include "api/core/ZYRAssignException.h"
#include "api/data/ZYRFieldSet.h"
#include "api/data/ZYRStaticTable.h"

#include <map>
#include <set>
#include <string>

// F is the kind's field class; invalidTableMsg (-2) answers a name list of
// a table whose state is negative.
template <class F, long invalidTableMsg> class ZYRFieldSetTableT : public ZYRStaticTable {
public:
    ZYRDataField* getField(const std::string& name) const override {
        return zyrFieldNamed(ivFields, name);
    }
    short getFieldNames(std::set<std::string>& names) override {
        if (ivState < 0)
            return assignException(pcvException, -2, invalidTableMsg);
        zyrAddFieldNames(ivFields, names);
        return 0;
    }
    short getNmpFTypes(std::set<ZYRNmpFType>& pairs, const std::set<std::string>& fieldNames,
                       ZYRException*&) override {
        return zyrNmpFTypes(ivFields, pairs, fieldNames);
    }
    short isUlvarnTable(const std::string&, int, int& onUlvarn, ZYRException*&) override {
        onUlvarn = 0;
        return 0;
    }

protected:
    ZYRFieldSetTableT() = default;
    ZYRFieldSetTableT(const ZYRFieldSetTableT& other) : ZYRStaticTable(other) {
        zyrCopyFields(other.ivFields, ivFields);
    }
    ZYRFieldSetTableT& operator=(const ZYRFieldSetTableT& other) {
        if (this != &other) {
            ZYRStaticTable::operator=(other);
            zyrDeleteFields(ivFields);
            zyrCopyFields(other.ivFields, ivFields);
        }
        return *this;
    }
    ~ZYRFieldSetTableT() override { zyrDeleteFields(ivFields); }

    std::map<std::string, F*> ivFields;
};

#endif
