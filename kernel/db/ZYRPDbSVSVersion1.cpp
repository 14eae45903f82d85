// Release 1 of the serial Tessel server: construction and its debug text.
#include "kernel/db/ZYRPDbSVSVersion1.h"

// Adds trace texts and a debug listing to the serial Tessel base, and inherits its queries, type
// names and capability values.
const char* ZYRPDbSVSVersion1::ClassName = "ZYRPDbSVSVersion1";

ZYRPDbSVSVersion1::ZYRPDbSVSVersion1(long henv, long hdbc) : ZYRPDbSerialTessel(henv, hdbc) {
    zyrpTrace(ClassName, ClassName, "Constructing a Version 1 Tessel Server DB object.");
}

ZYRPDbSVSVersion1::~ZYRPDbSVSVersion1() {
    zyrpTrace(ClassName, "~ZYRPDbSVSVersion1", "");
}

// Lists chosen fields by hand instead of extending the manager's text as release 2 does, so a new
// capability must be added here to show up.
std::string ZYRPDbSVSVersion1::asDebugInfo() const {
    return "ZYRPDbSVSVersion1 debug Info: \n  Current User(" + ivCurrentUser + ") \n" +
           "  Supports NLI(" + std::to_string(ivSupportsNLI) + ") \n" + "  Supports Udts(" +
           std::to_string(ivSupportsUdts) + ") \n" + " Supports Escape Chars(" +
           std::to_string(ivSupportsEscapeChars) + ") \n" + "  Supports tablespaces(" +
           std::to_string(ivSupportsTablespaces) + ") ";
}
