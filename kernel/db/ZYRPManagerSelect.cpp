// Manager selection: product name and release to class, and construction
// of the chosen class on a connection's handles.
#include "kernel/db/ZYRPManagerSelect.h"

#include "kernel/db/ZYRPDbFerronVersion5.h"
#include "kernel/db/ZYRPDbFerronVersion52.h"
#include "kernel/db/ZYRPDbFerronVersion6.h"
#include "kernel/db/ZYRPDbOrvan.h"
#include "kernel/db/ZYRPDbPXVersion11.h"
#include "kernel/db/ZYRPDbPXVersion12.h"
#include "kernel/db/ZYRPDbSVSVersion1.h"
#include "kernel/db/ZYRPDbSVSVersion2.h"

long zyrpReleaseField(const std::string& version, std::size_t first) {
    long value = 0;
    bool digits = false;
    for (std::size_t i = first; i < first + 2; ++i) {
        char c = i < version.size() ? version[i] : ' ';
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            digits = true;
        } else if (digits || c != ' ') {
            // Leading blanks are skipped; anything else ends the number.
            break;
        }
    }
    return digits ? value : 0;
}

ZYRPManagerKind zyrpSelectManager(const std::string& product, const std::string& version) {
    const long vv = zyrpReleaseField(version, 0);
    const long rr = zyrpReleaseField(version, 3);
    if (product == "Vantra/Unix" || product == "Vantra/SUN" || product == "Vantra/NT") {
        if (vv == 1)
            return ZYRP_MANAGER_SVS1;
        if (vv == 2)
            return ZYRP_MANAGER_SVS2;
        if (vv == 5)
            return rr == 2 ? ZYRP_MANAGER_FERRON52 : ZYRP_MANAGER_FERRON5;
        return ZYRP_MANAGER_FERRON6;
    }
    if (product == "Vantra/Unix PX")
        return vv == 1 && rr == 2 ? ZYRP_MANAGER_PX12 : ZYRP_MANAGER_PX11;
    if (product == "Vantra")
        return ZYRP_MANAGER_ORVAN;
    return ZYRP_MANAGER_NONE;
}

const char* zyrpManagerClassName(ZYRPManagerKind kind) {
    switch (kind) {
    case ZYRP_MANAGER_SVS1:
        return ZYRPDbSVSVersion1::ClassName;
    case ZYRP_MANAGER_SVS2:
        return ZYRPDbSVSVersion2::ClassName;
    case ZYRP_MANAGER_FERRON5:
        return ZYRPDbFerronVersion5::ClassName;
    case ZYRP_MANAGER_FERRON52:
        return ZYRPDbFerronVersion52::ClassName;
    case ZYRP_MANAGER_FERRON6:
        return ZYRPDbFerronVersion6::ClassName;
    case ZYRP_MANAGER_PX11:
        return ZYRPDbPXVersion11::ClassName;
    case ZYRP_MANAGER_PX12:
        return ZYRPDbPXVersion12::ClassName;
    case ZYRP_MANAGER_ORVAN:
        return ZYRPDbOrvan::ClassName;
    case ZYRP_MANAGER_NONE:
        break;
    }
    return "";
}

ZYRPDbManager* zyrpNewManager(ZYRPManagerKind kind, long henv, long hdbc) {
    switch (kind) {
    case ZYRP_MANAGER_SVS1:
        return new ZYRPDbSVSVersion1(henv, hdbc);
    case ZYRP_MANAGER_SVS2:
        return new ZYRPDbSVSVersion2(henv, hdbc);
    case ZYRP_MANAGER_FERRON5:
        return new ZYRPDbFerronVersion5(henv, hdbc);
    case ZYRP_MANAGER_FERRON52:
        return new ZYRPDbFerronVersion52(henv, hdbc);
    case ZYRP_MANAGER_FERRON6:
        return new ZYRPDbFerronVersion6(henv, hdbc);
    case ZYRP_MANAGER_PX11:
        return new ZYRPDbPXVersion11(henv, hdbc);
    case ZYRP_MANAGER_PX12:
        return new ZYRPDbPXVersion12(henv, hdbc);
    case ZYRP_MANAGER_ORVAN:
        return new ZYRPDbOrvan(henv, hdbc);
    case ZYRP_MANAGER_NONE:
        break;
    }
    return nullptr;
}
