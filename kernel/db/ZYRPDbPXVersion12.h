// ZYRPDbPXVersion12: release 1.2 of the parallel Tessel server.
#ifndef ZYR_KERNEL_DB_ZYRPDBPXVERSION12_H
#define ZYR_KERNEL_DB_ZYRPDBPXVERSION12_H

#include "kernel/db/ZYRPDbParallelTessel.h"

class ZYRPDbPXVersion12 : public ZYRPDbParallelTessel {
public:
    ZYRPDbPXVersion12(long henv, long hdbc);
    ~ZYRPDbPXVersion12() override;

    // With a leading blank, as its traces show it.
    static const char* ClassName;

    std::string asDebugInfo() const override;
};

#endif
