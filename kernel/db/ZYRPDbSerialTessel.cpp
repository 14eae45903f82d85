// The serial Tessel server editions: full selects in CREATE VIEW.
#include "kernel/db/ZYRPDbSerialTessel.h"

const char* ZYRPDbSerialTessel::ClassName = "ZYRPDbSerialTessel";

ZYRPDbSerialTessel::ZYRPDbSerialTessel(long henv, long hdbc) : ZYRPDbTessel(henv, hdbc) {
    zyrpTrace(ClassName, ClassName, "Constructing a Serial Tessel Server Database");
    ivSupportsFullselectOnCreateView = 1;
}

ZYRPDbSerialTessel::~ZYRPDbSerialTessel() {
    zyrpTrace(ClassName, "~ZYRPDbSerialTessel", "");
}
