// The one rule that picks a database manager class from the product name
// and release that a Vantra server reports. The SQL connection and the
// kernel's table description both call it, so the two never differ.
#ifndef ZYR_KERNEL_DB_ZYRPMANAGERSELECT_H
#define ZYR_KERNEL_DB_ZYRPMANAGERSELECT_H

#include <string>

class ZYRPDbManager;

enum ZYRPManagerKind {
    ZYRP_MANAGER_NONE = 0,
    ZYRP_MANAGER_SVS1,
    ZYRP_MANAGER_SVS2,
    ZYRP_MANAGER_FERRON5,
    ZYRP_MANAGER_FERRON52,
    ZYRP_MANAGER_FERRON6,
    ZYRP_MANAGER_PX11,
    ZYRP_MANAGER_PX12,
    ZYRP_MANAGER_ORVAN
};

// The class for product (compared exactly) and version ("vv.rr.mmmm").
ZYRPManagerKind zyrpSelectManager(const std::string& product, const std::string& version);

// The decimal value of characters [first, first + 2) of version: positions
// past the end count as blanks, a field without digits is 0.
long zyrpReleaseField(const std::string& version, std::size_t first);

// The class name of kind ("" for none).
const char* zyrpManagerClassName(ZYRPManagerKind kind);

// A new manager of kind on the connection's handles; null for none.
ZYRPDbManager* zyrpNewManager(ZYRPManagerKind kind, long henv, long hdbc);

#endif
