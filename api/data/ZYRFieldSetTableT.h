// ZYRFieldSetTableT: the base of the tables that own their fields by name
// (flat-file, pipe and matrix tables): the fields' copies and deletion with
// the table, the field look-ups that the data table asks of every kind
// (none of these kinds lies on the relational database), and the frames of
// their mining-base text with its export description.
#ifndef ZYR_API_DATA_ZYRFIELDSETTABLET_H
#define ZYR_API_DATA_ZYRFIELDSETTABLET_H

#include "api/core/ZYRAssignException.h"
#include "api/data/ZYRFieldSet.h"
#include "api/data/ZYRStaticTable.h"

#include <exception>
#include <map>
#include <new>
#include <set>
#include <string>

class ZYRIFStream;
class ZYRMiningBase;
class ZYROFStream;

// The description file while the mining base exports; null otherwise.
ZYROFStream* zyrExportDescription(ZYRMiningBase* base);
// While the mining base imports: the description file, read past the
// kind's key line and the described record length (1110, -2, without the
// file; 1111, -2, for another key line). des stays null otherwise.
short zyrReadDescriptionHead(ZYRMiningBase* base, const char* key, ZYRIFStream*& des,
                             long& described);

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

    // A new table of kind T that read(*table) fills from the text. A
    // negative result, a standard-library failure included, deletes it
    // again and leaves table null.
    template <class T, class Read> static short loadNew(T*& table, Read read) {
        table = new (std::nothrow) T();
        if (table == nullptr)
            return zyrOutOfMemory(pcvException);
        short rc = 0;
        try {
            rc = read(*table);
        } catch (const std::exception& e) {
            rc = assignException(pcvException, -2, &e);
        }
        if (rc < 0) {
            delete table;
            table = nullptr;
        }
        return rc;
    }

    std::map<std::string, F*> ivFields;
};

#endif
