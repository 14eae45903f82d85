// zyrCheckResult <result> <directory>: exit 0 when a file of the directory
// holds the result's bytes, 1 when none does, 2 when either cannot be read.
#include "tools/zyrcheckresult/ZYRCheckResult.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "Usage: " << argv[0] << " result directory\n";
        return ZYRCheckResult::cvUnreadable;
    }
    return ZYRCheckResult::check(argv[1], argv[2], std::cerr);
}
