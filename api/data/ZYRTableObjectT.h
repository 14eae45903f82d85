// ZYRTableObjectT: the base of the mining-base objects built on one data
// table (data objects, value mappings, discretizations). It holds the
// table and the object pattern's forwarding members, and the steps these
// objects share: the checks they start with, get with a table copy, the
// update under a new name, the registration of a new object, the reading
// and writing of a stored one and the old format's list of objects.
#ifndef ZYR_API_DATA_ZYRTABLEOBJECTT_H
#define ZYR_API_DATA_ZYRTABLEOBJECTT_H

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRBase.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRMiningClass.h"
#include "api/core/ZYRObjectPatternT.h"
#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRFieldSet.h"
#include "api/data/ZYRObjectTextT.h"

#include <exception>
#include <istream>
#include <memory>
#include <new>
#include <ostream>
#include <string>

constexpr long ZYR_TABLE_OBJECT_NO_NAME = 1001;
constexpr long ZYR_TABLE_OBJECT_INVALID_TABLE = 1240;
constexpr long ZYR_TABLE_OBJECT_NULL_TABLE = 1242;

// A null table where one is required (-1).
inline short zyrRefuseNullTable() {
    return assignException(ZYRBase::pcvException, -1, ZYR_TABLE_OBJECT_NULL_TABLE);
}

// The checks every such object starts with: a name, and a table that passes
// its own check (-1).
inline short zyrCheckNameAndTable(const std::string& name, const ZYRDataTable& table) {
    if (name.empty())
        return assignException(ZYRBase::pcvException, -1, ZYR_TABLE_OBJECT_NO_NAME);
    if (!table.checkDataTable())
        return assignException(ZYRBase::pcvException, -1, ZYR_TABLE_OBJECT_INVALID_TABLE);
    return 0;
}

// A reference in the mining-base text: a name line, resolved import-aware
// (out is null when nothing counts).
template <class T>
short zyrReadReference(std::istream& in, ZYRMiningBase* base, std::string& name, T*& out) {
    out = nullptr;
    if (const short rc = zyrRequireDescriptionFile(base); rc < 0)
        return rc;
    zyrReadLine(in, name);
    return zyrImportAwareLookUp(base, name, out);
}

// T is the class built on it (CRTP); it supplies what ZYRObjectPatternT
// and ZYRObjectTextT ask of it.
template <class T> class ZYRTableObjectT : public ZYRMiningClass {
public:
    using Pattern = ZYRObjectPatternT<T>;

    short checkRc() override { return Pattern::checkRc(self()); }
    short deleteObject() override { return Pattern::deleteObject(self()); }

    short getElement(ZYRMiningBase* base, T*& out) const {
        return Pattern::getElement(base, ivName, out);
    }
    short createElement(ZYRMiningBase* base) { return Pattern::createElement(base, &self()); }
    short deleteElement(ZYRMiningBase* base) { return Pattern::deleteElement(base, &self()); }

    const ZYRDataTable& getDataTable() const { return ivDataTable; }

    // The object pattern's hooks.
    void deleteUseRelations() {}
    static void registerLoaders() { zyrRegisterObjectLoaders<T>(); }

protected:
    ZYRTableObjectT() { ivClassType = T::cvMiningClass; }

    T& self() { return static_cast<T&>(*this); }
    const T& self() const { return static_cast<const T&>(*this); }

    // get's common part, with a copy of the table that the caller owns: T's
    // invalid-object message (-2) for an object whose state is negative,
    // 1003 (-3) without memory; table is null then.
    short getHead(std::string& name, ZYRMiningBase*& base, ZYRDataTable*& table) const {
        table = nullptr;
        if (ivRc < 0)
            return assignException(pcvException, -2, T::cvInvalidObjectMsg);
        table = new (std::nothrow) ZYRDataTable(ivDataTable);
        if (table == nullptr)
            return assignException(pcvException, -3, ZYR_OUT_OF_MEMORY);
        name = ivName;
        base = pivMiningBase;
        return 0;
    }
    short getHead(std::string& name, ZYRMiningBase*& base, ZYRDataTable& table) const {
        if (ivRc < 0)
            return assignException(pcvException, -2, T::cvInvalidObjectMsg);
        name = ivName;
        base = pivMiningBase;
        table = ivDataTable;
        return 0;
    }

    // Renames the object even while its state is negative (setName refuses
    // then) and keeps the state.
    short renameKeepingRc(const std::string& name) {
        const short state = ivRc;
        ivRc = 0;
        const short rc = setName(name);
        ivRc = state;
        return rc;
    }

    // A new object's registration under name in base, and its update marks.
    short registerAs(const std::string& name, ZYRMiningBase* base) {
        ivName = name;
        pivMiningBase = base;
        const short rc = createElement(base);
        return rc >= 0 ? setUpdateMarks() : rc;
    }

    // Reads a stored object: the common head, the table, then what
    // readFields(in) reads after them (a negative result stops). It is
    // registered under its name, marked imported on import. The result is
    // the table's warning unless the registration has one of its own.
    template <class ReadFields>
    short readStored(ZYRMiningBase* base, std::istream& in, ReadFields readFields) {
        pivMiningBase = base;
        short rc = 0;
        try {
            rc = loadBasic(in);
            if (rc >= 0)
                rc = ivDataTable.load(in, base);
            if (rc >= 0) {
                const short tableRc = rc;
                rc = readFields(in);
                if (rc >= 0) {
                    const ZYR_PortState port = zyrPortOf(base);
                    if (port == ZYR_PortImport) {
                        ivImported = 1;
                        ivImportName = ivName;
                    }
                    rc = ZYRCreateElementWithName(base, *this, port);
                    if (rc == 0)
                        rc = tableRc;
                }
            }
        } catch (const std::exception& e) {
            rc = assignException(pcvException, -2, &e);
        }
        return ivRc = rc;
    }

    // Writes the common head and the table (the description line first on
    // export); the class's own lines follow.
    short saveHead(std::ostream& out, const char* descriptionKey) {
        zyrDescribeForExport(pivMiningBase, descriptionKey, ivName);
        saveBasic(out);
        return ivDataTable.save(out, pivMiningBase);
    }

    // The old format's list of objects: a count line, then for each object
    // its name and table and what makeOne(in, name, table) reads and creates
    // from them. A table read with a warning gives 1 at the end.
    template <class MakeOne>
    static short loadV1List(ZYRIFStream& in, ZYRMiningBase* base, const char* what,
                            MakeOne makeOne) {
        long count = 0;
        short rc = zyrReadLongLine(in, what, count);
        if (rc < 0)
            return rc;
        short warning = 0;
        for (long i = 0; i < count; ++i) {
            std::string name;
            zyrReadLine(in, name);
            ZYRDataTable* read = nullptr;
            rc = ZYRDataTable::loadV1(in, base, read, pcvException);
            if (rc < 0)
                return rc;
            if (rc == 1)
                warning = 1;
            const std::unique_ptr<ZYRDataTable> table(read);
            rc = makeOne(in, name, static_cast<const ZYRDataTable&>(*table));
            if (rc < 0)
                return rc;
        }
        return rc == 0 ? warning : rc;
    }

    ZYRDataTable ivDataTable;
};

#endif
