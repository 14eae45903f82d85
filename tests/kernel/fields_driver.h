// The field statistics driver (see fields_driver.cpp).
#ifndef ZYR_TESTS_KERNEL_FIELDS_DRIVER_H
#define ZYR_TESTS_KERNEL_FIELDS_DRIVER_H

// zyrk_fields DEFINITION VALUES MESSAGE-FILE: 0, 1 when the field could not
// be read, 2 for a usage or file error.
int zyrkFieldsRun(int argc, char** argv);

#endif
