// zyrsort <control file> <program> [args...]: sorts the program's
// flat-file inputs first, runs it, removes the sorted copies.
#include "tools/zyrsort/ZYRSortDriver.h"

int main(int argc, char** argv) {
    return ZYRSortMain(argc, argv);
}
