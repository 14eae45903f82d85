// zyrdfnct: prints the declaration file "zyrdfnct.dcl" of the kernel's
// built-in computed-field functions, taken from the kernel's own function
// registries: first the block of functions with a categorical (string)
// result, then the block with a numeric (real) result. Each function gives
// its name, its argument count and its argument type codes. The build
// writes the output into the installation directory.
#include "kernel/base/ZYRArray.h"
#include "kernel/fields/ZYRExtendedFieldType.h"
#include "kernel/fields/ZYRFunction.h"

#include <iostream>

namespace {

template <class T> void printBlock(std::ostream& out) {
    ZYRFunction<T>::declareBuiltins();
    ZYRArray<char*>* names = ZYRFunction<T>::getFunctionNames();
    const long n = names != nullptr ? names->numberOfElements() : 0;
    out << n << '\n';
    for (long i = 0; i < n; ++i) {
        const ZYRFunction<T>* function = ZYRFunction<T>::get(names->get(i));
        ZYRArray<ZYRExtendedFieldType*>* signature = function->getSignature();
        const long k = signature != nullptr ? signature->numberOfElements() : 0;
        out << function->getName() << '\n' << function->getNbArguments() << '\n' << k;
        for (long j = 0; j < k; ++j)
            out << ' ' << signature->get(j)->getValue();
        out << '\n';
    }
    delete names;
}

} // namespace

int main() {
    printBlock<char*>(std::cout);
    printBlock<double>(std::cout);
    std::cout.flush();
    return std::cout.good() ? 0 : 1;
}
