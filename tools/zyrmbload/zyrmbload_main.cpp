// zyrmbload [Hostname UserID Password]: defines a flat-file data object in a
// mining base. The password "-" is read from standard input; a password
// given on the command line is overwritten there at once.
#include "tools/common/ZYRToolPassword.h"
#include "tools/zyrmbload/ZYRMbLoad.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    std::string host, user, password;
    if (argc == 4) {
        host = argv[1];
        user = argv[2];
        password = argv[3];
        zyrHideArgument(argv[3]);
        if (password == "-")
            password = zyrGetPassword("Password:");
    } else if (argc != 1) {
        std::cout << "Usage: " << argv[0] << " Hostname UserID Password" << std::endl;
        return ZYRMbLoad::cvUsage;
    }
    return ZYRMbLoad::run(host, user, password, std::cout);
}
