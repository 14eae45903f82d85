// ZYRPDbPXVersion11: release 1.1 of the parallel Tessel server.
#ifndef ZYR_KERNEL_DB_ZYRPDBPXVERSION11_H
#define ZYR_KERNEL_DB_ZYRPDBPXVERSION11_H

#include "kernel/db/ZYRPDbParallelTessel.h"

class ZYRPDbPXVersion11 : public ZYRPDbParallelTessel {
public:
    ZYRPDbPXVersion11(long henv, long hdbc);
    ~ZYRPDbPXVersion11() override;

    // With a leading blank, as its traces show it.
    static const char* ClassName;

    std::string asDebugInfo() const override;
};

#endif
