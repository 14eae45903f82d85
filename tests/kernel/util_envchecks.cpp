// Writes the kernel's environment report to standard output, so that a check
// can look at what it shows and trace which processes it starts.
#include "kernel/base/ZYREnvChecks.h"

#include <iostream>

int main() {
    zyrEnvChecks(std::cout);
    return 0;
}
