// The object model's local children: one ZYRProcess, waited for at once.
#include "api/rpc/ZYRLocalProcess.h"

#include "server/job/ZYRProcess.h"

#include <cstdio>
#include <iostream>

int zyrRunLocalProgram(const std::string& program, const std::vector<std::string>& arguments,
                       int& status) {
    // Output buffered so far comes before the child's.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    status = 0;
    short rc = 0;
    ZYRProcess process(rc, program, arguments, nullptr, 1, 0);
    if (rc != 0)
        return -2;
    return process.wart(&status);
}
