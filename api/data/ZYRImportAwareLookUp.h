// The look-up of a reference by name that the data objects, value mappings
// and discretizations share. While a mining base imports (port state 3) an
// imported object may have been renamed to its import name followed by "_"
// and a number; only an object with the import mark and the import name
// sought counts then, tried under N, N_1, N_2, ...
#ifndef ZYR_API_DATA_ZYRIMPORTAWARELOOKUP_H
#define ZYR_API_DATA_ZYRIMPORTAWARELOOKUP_H

#include "api/minbase/ZYRMiningBase.h"

#include <string>

// The object found (null when none counts) and the look-up's result.
template <class T>
short zyrImportAwareLookUp(ZYRMiningBase* base, const std::string& name, T*& out) {
    out = nullptr;
    ZYRMiningClass* found = nullptr;
    short rc = ZYRGetElement(base, name, T::cvMiningClass, found);
    if (rc < 0)
        return rc;
    out = dynamic_cast<T*>(found);
    ZYR_PortState port = ZYR_PortNormal;
    ZYRQueryPortState(base, port);
    if (port != ZYR_PortImport)
        return rc;
    for (long k = 1; out != nullptr; ++k) {
        if (out->getImported() != 0 && out->getImportName() == name)
            return rc;
        found = nullptr;
        rc = ZYRGetElement(base, name + "_" + std::to_string(k), T::cvMiningClass, found);
        if (rc < 0) {
            out = nullptr;
            return rc;
        }
        out = dynamic_cast<T*>(found);
    }
    return rc;
}

#endif
