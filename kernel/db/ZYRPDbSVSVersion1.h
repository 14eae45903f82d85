// ZYRPDbSVSVersion1: release 1 of the serial Tessel server; the line's
// catalog and type names unchanged.
#ifndef ZYR_KERNEL_DB_ZYRPDBSVSVERSION1_H
#define ZYR_KERNEL_DB_ZYRPDBSVSVERSION1_H

#include "kernel/db/ZYRPDbSerialTessel.h"

class ZYRPDbSVSVersion1 : public ZYRPDbSerialTessel {
public:
    ZYRPDbSVSVersion1(long henv, long hdbc);
    ~ZYRPDbSVSVersion1() override;

    static const char* ClassName;

    std::string asDebugInfo() const override;
};

#endif
