// Fuzz target: result files read through the statistics result's loader,
// which reads any result whose body is a statistics body as the class its
// header names.
#include "kernel/results/ZYRDBasicDescrStatsResult.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zyrfuzz::MemFile file(data, size);
    if (!file.ok()) {
        return 0;
    }
    ZYRDBasicDescrStatsResult* result = nullptr;
    ZYR_ResultType type{};
    ZYRDBasicDescrStatsResult::load(file.c_str(), result, type);
    delete result;
    return 0;
}
