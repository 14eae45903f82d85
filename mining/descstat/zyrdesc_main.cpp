// zyrdesc, zyrdescp: descriptive statistics; main only hands its command
// line (the parameter file) to the road.
#include "mining/descstat/ZYRBDescProgram.h"

int main(int argc, char** argv) {
    return zyrbRunDesc(argc, argv);
}
