// The kernel's built-in computed-field functions, read from its registries.
#include "tests/data/data_objects_registry.h"

#include "kernel/base/ZYRArray.h"
#include "kernel/fields/ZYRExtendedFieldType.h"
#include "kernel/fields/ZYRFunction.h"

namespace {

// Declares the built-ins first, because the names read next come from that registry. A null name
// list gives an empty map, and a repeated name keeps its last entry.
template <class T> ZYRKernelFunctions registry() {
    ZYRKernelFunctions out;
    ZYRFunction<T>::declareBuiltins();
    ZYRArray<char*>* names = ZYRFunction<T>::getFunctionNames();
    for (long i = 0; names != nullptr && i < names->numberOfElements(); ++i) {
        const ZYRFunction<T>* f = ZYRFunction<T>::get(names->get(i));
        std::vector<long> codes;
        // A null signature leaves the codes empty, while the argument count is still recorded.
        ZYRArray<ZYRExtendedFieldType*>* signature = f->getSignature();
        for (long j = 0; signature != nullptr && j < signature->numberOfElements(); ++j)
            codes.push_back(signature->get(j)->getValue());
        out[f->getName()] = {f->getNbArguments(), codes};
    }
    // Only the list is freed here, after its last use.
    delete names;
    return out;
}

} // namespace

// Any block other than 0 gives the double registry.
ZYRKernelFunctions zyrKernelFunctions(int block) {
    return block == 0 ? registry<char*>() : registry<double>();
}
