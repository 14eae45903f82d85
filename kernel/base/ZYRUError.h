// ZYRUError: the record of the last failure of a utility operation.
//
// A utility (file, temporary name, fixed-record I/O) records its failure here
// with a message number and up to four text inserts and returns a failure
// result. The caller then reports the message through the message service
// with severity -2, component 0, cvErrorId as the number and cvErrorArg1 to
// cvErrorArg3 as the first three inserts.
#ifndef ZYR_KERNEL_BASE_ZYRUERROR_H
#define ZYR_KERNEL_BASE_ZYRUERROR_H

class ZYRUError {
public:
    ZYRUError() = delete;

    // Message number of the last recorded failure (0 while none).
    static long cvErrorId;
    // Its inserts: owned copies (new[]), or null.
    static char* cvErrorArg1;
    static char* cvErrorArg2;
    static char* cvErrorArg3;
    static char* cvErrorArg4;

    // Replaces the record: frees the stored inserts, keeps msgId and copies of
    // the four inserts (a null insert stays null). Returns severity.
    static short error(short severity, long msgId, const char* a1 = nullptr,
                       const char* a2 = nullptr, const char* a3 = nullptr,
                       const char* a4 = nullptr);

    // Frees the string in *slot and stores a copy of value there (null for a
    // null value). Returns the copy.
    static char* updateArg(char** slot, const char* value);
};

#endif
