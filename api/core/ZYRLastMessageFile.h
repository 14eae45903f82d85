// Reading a last-message file (message number, severity, component and nine
// inserts, as the mining programs and server tools write it) into a new
// exception of the holder. The settings base defines it; this header lets
// the code below the settings base call it.
#ifndef ZYR_API_CORE_ZYRLASTMESSAGEFILE_H
#define ZYR_API_CORE_ZYRLASTMESSAGEFILE_H

#include "api/core/ZYRException.h"

class ZYRIFStream;

// 0, or -2 when the file cannot be read.
short ZYRReadLastMessageFile(ZYRIFStream& in, long exitCode, ZYRException*& holder);

#endif
