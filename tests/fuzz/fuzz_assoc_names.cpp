// Fuzz target: the association program's binary item names file, with and
// without item numbers shown next to the names.
#include "mining/assoc/input/NumName.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/fuzz_assoc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zyrfuzz::MemFile file(data, size);
    if (!file.ok()) {
        return 0;
    }
    for (bool itemIds : {false, true}) {
        try {
            NumName names(file.c_str(), 64, itemIds);
        } catch (const zyrfuzz::AssocEnd&) {
        }
    }
    return 0;
}
