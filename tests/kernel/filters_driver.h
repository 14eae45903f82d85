// zyrk_filters: stacks input filters on the input of a parameter file and
// lists every pass.
#ifndef ZYR_TESTS_KERNEL_FILTERS_DRIVER_H
#define ZYR_TESTS_KERNEL_FILTERS_DRIVER_H

int zyrkFiltersRun(int argc, char** argv);

#endif
