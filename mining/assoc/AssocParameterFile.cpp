// The parameter-file reader for association runs needs the kernel's
// parameter-file readers, fields and cursors; this build has none of them,
// so a run with -par is refused with its reason.
#include "mining/assoc/AssocParameterFile.h"

#include <iostream>

short readAssocParameterFile(const char* parFile, const char*, const char*, ControlPar&,
                             std::string&) {
    std::cerr << "The parameter file " << parFile
              << " cannot be read: this build of the program reads binary input only "
                 "(-data, -names, -tax)."
              << std::endl;
    return -2;
}

int32_t assocResultType() {
    return 0;
}

AssocDataCursor* assocDataCursor() {
    return nullptr;
}
