// Fuzz target: the association program's binary taxonomy file, read and
// flattened as a run with a taxonomy does.
#include "mining/assoc/constraints/FlatTax.h"
#include "mining/assoc/constraints/Taxonomy.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/fuzz_assoc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zyrfuzz::MemFile file(data, size);
    if (!file.ok()) {
        return 0;
    }
    try {
        Taxonomy tax(file.c_str());
        FlatTax flat(tax, nullptr);
    } catch (const zyrfuzz::AssocEnd&) {
    }
    return 0;
}
