// ZYRDTrace: trace lines tagged with their source file's name.
#include "kernel/base/ZYRDTrace.h"

#include <cstring>
#include <string>

// Joins the last path component and the text into one insert: "a/b.cpp" with "hi" gives "b.cpp:
// hi". Null arguments count as empty, and a name without a slash stays whole.
void ZYRDTrace::trace(ZYR_Component component, const char* sourceFile, const char* text) {
    if (ZYRMsg::cvTraceLevel <= 0)
        return;
    const char* name = sourceFile != nullptr ? sourceFile : "";
    if (const char* slash = std::strrchr(name, '/'))
        name = slash + 1;
    std::string insert = std::string(name) + ": " + (text != nullptr ? text : "");
    ZYRMsg::trace(component, 2099, insert.c_str());
}
