// The export and import description steps that the flat-file and pipe
// tables share in their mining-base text.
#include "api/data/ZYRFieldSetTableT.h"

#include "api/core/ZYRIFStream.h"
#include "api/core/ZYROFStream.h"
#include "api/minbase/ZYRMiningBase.h"

#include <string>

// Finds out whether the mining base is exporting or importing and hands the table kinds the
// matching description stream. On export the caller gets a stream to write to, or null; on import
// it gets one already moved past the key and the record length, and goes on with its own lines.
// Without a mining base the state counts as normal and no description is asked for.
ZYROFStream* zyrExportDescription(ZYRMiningBase* base) {
    ZYR_PortState port = ZYR_PortNormal;
    if (base != nullptr)
        ZYRQueryPortState(base, port);
    ZYROFStream* des = nullptr;
    if ((port == ZYR_PortExport || port == ZYR_PortExportWithoutResults) &&
        ZYRGetDesOutFile(base, des) == 0)
        return des;
    return nullptr;
}

short zyrReadDescriptionHead(ZYRMiningBase* base, const char* key, ZYRIFStream*& des,
                             long& described) {
    des = nullptr;
    ZYR_PortState port = ZYR_PortNormal;
    if (base != nullptr)
        ZYRQueryPortState(base, port);
    // Outside an import the result is 0 with des null, so callers must look at des to tell the two
    // cases apart.
    if (port != ZYR_PortImport)
        return 0;
    if (ZYRGetDesInFile(base, des) != 0 || des == nullptr) {
        des = nullptr;
        return assignException(ZYRBase::pcvException, -2, 1110);
    }
    std::string line;
    zyrReadLine(*des, line);
    if (line != key)
        return assignException(ZYRBase::pcvException, -2, 1111, key, line);
    return zyrReadLongLine(*des, key, described) < 0 ? -2 : 0;
}
