// zyrk_cat: lists the records that a data source of the kernel delivers.
#include "tests/kernel/input_zyrk_cat.h"

int main(int argc, char** argv) {
    return zyrkCatRun(argc, argv);
}
