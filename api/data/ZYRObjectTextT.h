// The mining-base text steps that the data objects, value mappings and
// discretizations share: the export description line, the check of the
// description file on import, the reading of one stored object against its
// description, the reference look-ups by name and the registration of the
// section readers. A class T supplies T(short& rc, ZYRMiningBase*,
// std::istream&), static load(std::istream&, ZYRMiningBase*), static
// loadV1(ZYRIFStream&, ZYRMiningBase*), cvMiningClass and cvNotFoundMsg.
#ifndef ZYR_API_DATA_ZYROBJECTTEXTT_H
#define ZYR_API_DATA_ZYROBJECTTEXTT_H

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRBase.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYROFStream.h"
#include "api/core/ZYRObjectPatternT.h"
#include "api/data/ZYRImportAwareLookUp.h"
#include "api/minbase/ZYRMiningBase.h"

#include <istream>
#include <new>
#include <string>

// Import without a description file; a description line out of step; an
// object whose import name is not the one described.
constexpr long ZYR_NO_DESCRIPTION = 1110;
constexpr long ZYR_DESCRIPTION_OUT_OF_STEP = 1111;
constexpr long ZYR_DESCRIPTION_NAME = 1113;

// The mining base's port state; normal without a mining base.
inline ZYR_PortState zyrPortOf(ZYRMiningBase* base) {
    ZYR_PortState port = ZYR_PortNormal;
    if (base != nullptr)
        ZYRQueryPortState(base, port);
    return port;
}

// On export the description file gets the class's key line and the name.
inline void zyrDescribeForExport(ZYRMiningBase* base, const char* key, const std::string& name) {
    const ZYR_PortState port = zyrPortOf(base);
    if (port != ZYR_PortExport && port != ZYR_PortExportWithoutResults)
        return;
    ZYROFStream* des = nullptr;
    ZYRGetDesOutFile(base, des);
    if (des != nullptr)
        *des << key << '\n' << name << '\n';
}

// On import a reference needs the description file as much as an object.
inline short zyrRequireDescriptionFile(ZYRMiningBase* base) {
    if (zyrPortOf(base) != ZYR_PortImport)
        return 0;
    ZYRIFStream* des = nullptr;
    ZYRGetDesInFile(base, des);
    if (des == nullptr)
        return assignException(ZYRBase::pcvException, -2, ZYR_NO_DESCRIPTION);
    return 0;
}

// Reads one object of T from the mining-base text and registers it. On
// import the description's key line and name come first, and the object's
// import name must be the one described.
template <class T>
short zyrLoadDescribedObject(std::istream& in, ZYRMiningBase* base, const char* key) {
    ZYRException*& exc = ZYRBase::pcvException;
    const ZYR_PortState port = zyrPortOf(base);
    std::string described;
    if (port == ZYR_PortImport) {
        ZYRIFStream* des = nullptr;
        ZYRGetDesInFile(base, des);
        if (des == nullptr)
            return assignException(exc, -2, ZYR_NO_DESCRIPTION);
        std::string line;
        zyrReadLine(*des, line);
        if (line != key)
            return assignException(exc, -2, ZYR_DESCRIPTION_OUT_OF_STEP, key, line);
        zyrReadLine(*des, described);
    }
    short rc = 0;
    T* object = new (std::nothrow) T(rc, base, in);
    if (object == nullptr)
        return assignException(exc, -3, ZYR_OUT_OF_MEMORY);
    if (rc < 0) {
        delete object;
        return rc;
    }
    if (port == ZYR_PortImport && object->getImportName() != described)
        return assignException(exc, -2, ZYR_DESCRIPTION_NAME, described, object->getImportName());
    return rc;
}

// The object a reference names, import-aware; none is T's not-found
// message (-2, the name).
template <class T> short zyrLookUpReference(ZYRMiningBase* base, const std::string& name, T*& out) {
    const short rc = zyrImportAwareLookUp(base, name, out);
    if (rc < 0)
        return rc;
    if (out == nullptr)
        return assignException(ZYRBase::pcvException, -2, T::cvNotFoundMsg, name);
    return rc;
}

// A reference in an old-format file: a name line, looked up as stored.
template <class T> short zyrLoadV1Reference(ZYRIFStream& in, ZYRMiningBase* base, T*& out) {
    out = nullptr;
    std::string name;
    zyrReadLine(in, name);
    const short rc = ZYRObjectPatternT<T>::getElement(base, name, out);
    if (rc < 0)
        return rc;
    if (out == nullptr)
        return assignException(ZYRBase::pcvException, -2, T::cvNotFoundMsg, name);
    return rc;
}

template <class T>
short zyrLoadObjectSection(std::istream& in, ZYRMiningBase* base, const std::string&, long, long) {
    return T::load(in, base);
}

template <class T> short zyrLoadOldObjectSection(ZYRIFStream& in, ZYRMiningBase* base) {
    return T::loadV1(in, base);
}

// The readers of T's part of current and old-format files.
template <class T> void zyrRegisterObjectLoaders() {
    ZYRRegisterSectionLoader(T::cvMiningClass, zyrLoadObjectSection<T>);
    ZYRRegisterOldSectionLoader(T::cvMiningClass, zyrLoadOldObjectSection<T>);
}

#endif
