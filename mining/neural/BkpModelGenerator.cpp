// BkpModelGenerator: the C export of back-propagation models. This build
// cannot write the C program yet: the export refuses, writes no file and
// fails the run.
#include "mining/neural/BkpModelGenerator.h"

#include <iostream>

namespace {

short refuse(const char* cFile) {
    std::cerr << "The C export of neural models is not available; "
              << (cFile != nullptr ? cFile : "") << " is not written." << std::endl;
    return -2;
}

} // namespace

short zyrGenerateBkpPredModel(const char*, const char* cFile) {
    return refuse(cFile);
}

short zyrGenerateBkpClassModel(const char*, const char* cFile) {
    return refuse(cFile);
}
