// The link-time replacement of the association program's fatal end in the
// fuzz targets: the message is recorded as in the program, then the run
// ends by an exception that the target catches.
#include "mining/assoc/AssocUtil.h"
#include "tests/fuzz/fuzz_assoc.h"

// The wrapped names are the mangled ones of ZYRKabort(int) and
// assocFatal(int, long, const char*, const char*, const char*).
extern "C" [[noreturn]] void __wrap__Z9ZYRKaborti(int status) {
    throw zyrfuzz::AssocEnd{status};
}

extern "C" [[noreturn]] void __wrap__Z10assocFatalilPKcS0_S0_(int status, long number,
                                                              const char* insert1,
                                                              const char* insert2,
                                                              const char* insert3) {
    assocError(number, insert1, insert2, insert3);
    throw zyrfuzz::AssocEnd{status};
}
