// zyrprepfn: runs one data-preparation function (-f CODE -p FILE).
#include "prep/ZYRPEntry.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    ZYRPExit e = zyrprepRun(argc, argv, std::cerr);
    // An immediate end skips the exit handlers: flush what is buffered first.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    if (e.immediate) {
        _exit(e.status & 0xFF);
    }
    std::exit(e.status);
}
