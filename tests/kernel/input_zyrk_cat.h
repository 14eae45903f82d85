// zyrk_cat: lists the records that a data source of the kernel delivers.
#ifndef ZYR_TESTS_KERNEL_INPUT_ZYRK_CAT_H
#define ZYR_TESTS_KERNEL_INPUT_ZYRK_CAT_H

int zyrkCatRun(int argc, char** argv);

#endif
