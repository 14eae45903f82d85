// Release 1.1 of the parallel Tessel server: construction and debug text.
#include "kernel/db/ZYRPDbPXVersion11.h"

// Gives release 1.1 the parallel Tessel manager's behaviour with no setting changed, and adds only
// traces of construction and destruction and a heading over the base manager's debug text.
const char* ZYRPDbPXVersion11::ClassName = " ZYRPDbPXVersion11";

ZYRPDbPXVersion11::ZYRPDbPXVersion11(long henv, long hdbc) : ZYRPDbParallelTessel(henv, hdbc) {
    zyrpTrace(ClassName, ClassName, "Constructing a Vantra PX V1.1 object.");
}

ZYRPDbPXVersion11::~ZYRPDbPXVersion11() {
    zyrpTrace(ClassName, (std::string("~") + ClassName).c_str(), "");
}

std::string ZYRPDbPXVersion11::asDebugInfo() const {
    return "ZYRPDbPXVersion11 debug Info: \n" + ZYRPDbManager::asDebugInfo();
}
