// BkpModelGenerator: the C export of back-propagation models.
#include "mining/neural/BkpModelGenerator.h"

#include <fstream>
#include <iostream>

namespace {

short generate(const char* resultFile, const char* cFile) {
    std::ofstream out(cFile != nullptr ? cFile : "");
    if (!out) {
        std::cerr << "Cannot write to file " << (cFile != nullptr ? cFile : "") << std::endl;
        return -2;
    }
    (void)resultFile;
    return -2;
}

} // namespace

short zyrGenerateBkpPredModel(const char* resultFile, const char* cFile) {
    return generate(resultFile, cFile);
}

short zyrGenerateBkpClassModel(const char* resultFile, const char* cFile) {
    return generate(resultFile, cFile);
}
