// Release 1.2 of the parallel Tessel server: construction and debug text.
#include "kernel/db/ZYRPDbPXVersion12.h"

// Runs the parallel Tessel manager with ivSupportsNLI switched on, and traces its construction and
// destruction.
const char* ZYRPDbPXVersion12::ClassName = " ZYRPDbPXVersion12";

ZYRPDbPXVersion12::ZYRPDbPXVersion12(long henv, long hdbc) : ZYRPDbParallelTessel(henv, hdbc) {
    zyrpTrace(ClassName, ClassName, "Constructing a Vantra PX V1.2 object.");
    // Set after the base constructor has finished, so this value replaces any given there.
    ivSupportsNLI = 1;
}

ZYRPDbPXVersion12::~ZYRPDbPXVersion12() {
    zyrpTrace(ClassName, (std::string("~") + ClassName).c_str(), "");
}

std::string ZYRPDbPXVersion12::asDebugInfo() const {
    return "ZYRPDbPXVersion12 debug Info: \n" + ZYRPDbManager::asDebugInfo();
}
