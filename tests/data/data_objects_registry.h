// The kernel's built-in computed-field functions as plain values, for the
// test that holds the installed declaration file against them (the kernel's
// and the object model's type names cannot meet in one source).
#ifndef ZYR_TESTS_DATA_DATA_OBJECTS_REGISTRY_H
#define ZYR_TESTS_DATA_DATA_OBJECTS_REGISTRY_H

#include <map>
#include <string>
#include <utility>
#include <vector>

// Name to argument count and argument type codes.
using ZYRKernelFunctions = std::map<std::string, std::pair<long, std::vector<long>>>;

// Block 0: the string-valued registry; block 1: the real-valued one.
ZYRKernelFunctions zyrKernelFunctions(int block);

#endif
