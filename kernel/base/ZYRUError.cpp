// ZYRUError: the record of the last failure of a utility operation.
#include "kernel/base/ZYRUError.h"

#include <cstring>
#include <new>

// Keeps one process-wide failure record, replaced as a whole by each call of error, which passes
// every insert through updateArg. Nothing here locks it.
long ZYRUError::cvErrorId = 0;
char* ZYRUError::cvErrorArg1 = nullptr;
char* ZYRUError::cvErrorArg2 = nullptr;
char* ZYRUError::cvErrorArg3 = nullptr;
char* ZYRUError::cvErrorArg4 = nullptr;

char* ZYRUError::updateArg(char** slot, const char* value) {
    if (slot == nullptr) {
        return nullptr;
    }
    // The old string goes first, so value must not point into it.
    delete[] * slot;
    *slot = nullptr;
    if (value != nullptr) {
        std::size_t n = std::strlen(value) + 1;
        char* copy = new (std::nothrow) char[n];
        // Without memory the slot stays null and the message number still stands.
        if (copy != nullptr) {
            std::memcpy(copy, value, n);
        }
        *slot = copy;
    }
    return *slot;
}

short ZYRUError::error(short severity, long msgId, const char* a1, const char* a2, const char* a3,
                       const char* a4) {
    cvErrorId = msgId;
    updateArg(&cvErrorArg1, a1);
    updateArg(&cvErrorArg2, a2);
    updateArg(&cvErrorArg3, a3);
    updateArg(&cvErrorArg4, a4);
    return severity;
}
