// zyrk_fields: prints the statistics of one field over a values file.
#include "tests/kernel/fields_driver.h"

int main(int argc, char** argv) {
    return zyrkFieldsRun(argc, argv);
}
