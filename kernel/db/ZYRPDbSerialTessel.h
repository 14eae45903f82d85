// ZYRPDbSerialTessel: the serial Tessel server editions; capability values
// only. Never instantiated by itself.
#ifndef ZYR_KERNEL_DB_ZYRPDBSERIALTESSEL_H
#define ZYR_KERNEL_DB_ZYRPDBSERIALTESSEL_H

#include "kernel/db/ZYRPDbTessel.h"

class ZYRPDbSerialTessel : public ZYRPDbTessel {
public:
    ZYRPDbSerialTessel(long henv, long hdbc);
    ~ZYRPDbSerialTessel() override;

    static const char* ClassName;
};

#endif
