// Fuzz target: the association program's binary transaction file, read by
// the statistics pass over it, per transaction and per customer.
#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/DbStat.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/fuzz_assoc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zyrfuzz::MemFile file(data, size);
    if (!file.ok()) {
        return 0;
    }
    for (bool byCustomer : {false, true}) {
        try {
            Db db(file.c_str(), nullptr, nullptr, 0);
            DbStat stat(db, byCustomer, 64);
        } catch (const zyrfuzz::AssocEnd&) {
        }
    }
    return 0;
}
