// zyrsrvd: the server daemon through which clients reach this host.
#include "server/ZYRServer.h"

int main(int argc, char** argv) {
    return zyrsrvdMain(argc, argv);
}
