// zyrdbparts <parameter file>: the number of database partitions that hold
// a table, written into the parameter file.
#include "tools/zyrdbparts/ZYRDbParts.h"

int main(int argc, char** argv) {
    return zyrDbPartsMain(argc, argv);
}
