// ZYRVantraTable: the column refresh. The columns are read again from the
// catalog; a column still there keeps its field and settings (only its
// stored column type is taken anew), a new column gets a new field, and the
// field of a dropped column goes.
#include "api/data/ZYRVantraTable.h"

#include "api/data/ZYRFieldSet.h"
#include "api/data/ZYRVantraTableInternal.h"
#include "kernel/base/ZYRSqlText.h"

#include <functional>
#include <memory>

using namespace zyrvantra;

// After a warning the answer may be partial: the fields it did not list
// stay as they are.
void ZYRVantraTable::merge(ZYRDataFieldSet& fresh) {
    for (auto& entry : fresh) {
        ZYRDataField* old = zyrFieldNamed(ivFields, entry.first);
        if (old == nullptr)
            continue;
        const std::string type = entry.second->getVantraDataType();
        *entry.second = *old;
        entry.second->setVantraDataType(type);
    }
    zyrDeleteFields(ivFields);
    ivFields.swap(fresh);
}

namespace {

// Merges after a column query that did not fail; a warning keeps the
// table's other fields.
short finish(short rc, ZYRDataFieldSet& fresh, ZYRDataFieldSet& own,
             const std::function<void(ZYRDataFieldSet&)>& merge) {
    if (rc < 0) {
        zyrDeleteFields(fresh);
        return rc;
    }
    if (rc > 0)
        for (auto& entry : own)
            if (fresh.count(entry.first) == 0)
                fresh[entry.first] = new ZYRDataField(*entry.second);
    merge(fresh);
    return rc;
}

} // namespace

short ZYRVantraTable::refresh(const std::string& userId, const std::string& password) {
    trace("API: ZYRVantraTable: refresh with database connect begin");
    short result = 0;
    if (!localMode()) {
        result = refreshColumns(userId, password);
    } else {
        long henv = 0, hdbc = 0;
        short rc = initializeVantra(&henv, &hdbc);
        if (rc < 0)
            return rc;
        rc = connectVantraDatabase(henv, hdbc, ivDatabase, userId, password);
        if (rc < 0) {
            terminateVantra(henv, hdbc);
            return rc;
        }
        ZYRDataFieldSet fresh;
        rc = getVantraColumns(henv, hdbc, ivSchema, ivTable, fresh);
        if (rc < 0) {
            zyrDeleteFields(fresh);
            disconnectVantraDatabase(hdbc);
            terminateVantra(henv, hdbc);
            return rc;
        }
        const short read = finish(rc, fresh, ivFields, [this](ZYRDataFieldSet& f) { merge(f); });
        rc = disconnectVantraDatabase(hdbc);
        if (rc < 0)
            return rc;
        rc = terminateVantra(henv, hdbc);
        result = rc != 0 ? rc : read;
    }
    trace("API: ZYRVantraTable: refresh with database connect end");
    return result;
}

short ZYRVantraTable::refresh(long henv, long hdbc) {
    trace("API: ZYRVantraTable: refresh without database connect begin");
    ZYRDataFieldSet fresh;
    short rc = 0;
    if (localMode()) {
        rc = getVantraColumns(henv, hdbc, ivSchema, ivTable, fresh);
    } else {
        std::unique_ptr<ZYRDBHandles> record(pseudoRecord(hdbc));
        rc = record ? getVantraColumns(record.get(), wireName(ivSchema), wireName(ivTable), fresh)
                    : -2;
    }
    rc = finish(rc, fresh, ivFields, [this](ZYRDataFieldSet& f) { merge(f); });
    trace("API: ZYRVantraTable: refresh without database connect end");
    return rc;
}

short ZYRVantraTable::refreshColumns(ZYRDBHandles* handles) {
    ZYRDataFieldSet fresh;
    const short rc = getVantraColumns(handles, wireName(ivSchema), wireName(ivTable), fresh);
    return finish(rc, fresh, ivFields, [this](ZYRDataFieldSet& f) { merge(f); });
}

short ZYRVantraTable::refreshColumns(const std::string& userId, const std::string& password) {
    ZYRDBHandles* handles = nullptr;
    short rc = connectVantraDatabaseServer(ivDatabase, handles, userId, password);
    if (rc < 0) {
        delete handles;
        return rc;
    }
    ZYRDataFieldSet fresh;
    rc = getVantraColumns(handles, wireName(ivSchema), wireName(ivTable), fresh);
    if (rc < 0) {
        zyrDeleteFields(fresh);
        if (disconnectVantraDatabaseServer(handles) < 0)
            delete handles;
        return rc;
    }
    const short read = finish(rc, fresh, ivFields, [this](ZYRDataFieldSet& f) { merge(f); });
    const short closed = disconnectVantraDatabaseServer(handles);
    if (closed < 0)
        delete handles;
    return closed != 0 ? closed : read;
}
