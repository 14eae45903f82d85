// zyrmbclear Hostname UserID [Password]: clears the mining bases of the
// user on a server host. Without a password it is read from the terminal
// (without echo) or from standard input; a password given on the command
// line is overwritten there at once.
#include "tools/common/ZYRToolPassword.h"
#include "tools/zyrmbclear/ZYRMbClear.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cout << "Usage: " << argv[0] << " Hostname UserID Password" << std::endl;
        return ZYRMbClear::cvFailed;
    }
    std::string password;
    if (argc == 4) {
        password = argv[3];
        zyrHideArgument(argv[3]);
    } else {
        password = zyrGetPassword("Password:");
    }
    return ZYRMbClear::run(argv[1], argv[2], password, std::cout);
}
