// zyrassoc: association rules and sequential patterns. main only hands the
// command line to the driver.
#include "mining/assoc/program/AssocDriver.h"

int main(int argc, char** argv) {
    return zyrassocMain(argc, argv);
}
