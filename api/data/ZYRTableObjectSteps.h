// The steps that the objects built on a data table (data objects, value
// mappings, discretizations) share in their checks, their get with a table
// copy and their update under a new name.
#ifndef ZYR_API_DATA_ZYRTABLEOBJECTSTEPS_H
#define ZYR_API_DATA_ZYRTABLEOBJECTSTEPS_H

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRBase.h"
#include "api/core/ZYRMiningClass.h"
#include "api/core/ZYRObjectPatternT.h"
#include "api/data/ZYRDataTable.h"

#include <new>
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

// A copy of the object's table that the caller owns: T's invalid-object
// message (-2) for an object whose state is negative, 1003 (-3) without
// memory; out is null then.
template <class T>
short zyrCopyTableOut(short objectRc, const ZYRDataTable& own, ZYRDataTable*& out) {
    out = nullptr;
    if (objectRc < 0)
        return assignException(ZYRBase::pcvException, -2, T::cvInvalidObjectMsg);
    out = new (std::nothrow) ZYRDataTable(own);
    if (out == nullptr)
        return assignException(ZYRBase::pcvException, -3, ZYR_OUT_OF_MEMORY);
    return 0;
}

// Renames self even while its state is negative (setName refuses then) and
// keeps the state.
inline short zyrRenameKeepingRc(ZYRMiningClass& self, short& objectRc, const std::string& name) {
    const short state = objectRc;
    objectRc = 0;
    const short rc = self.setName(name);
    objectRc = state;
    return rc;
}

#endif
