// Exhausts memory with the message service's out-of-memory handler
// installed. Run under a limit on the address space:
//   msg_oom_driver DIR   (message file DIR/m, last-message file DIR/l)
// The run must end with exit code 2 through the handler; reaching the end
// of main means the handler did not stop it.
#include "kernel/base/ZYRMsg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: msg_oom_driver DIR\n");
        return 1;
    }
    std::string dir = argv[1];
    std::string m = dir + "/m", l = dir + "/l", t = dir + "/t";
    if (ZYRMsg::init(nullptr, m.c_str(), l.c_str(), 0, t.c_str()) != 0)
        return 1;
    ZYRMsg::setNewHandler();
    std::vector<char*> blocks;
    for (;;) {
        char* block = new char[1 << 20];
        std::memset(block, 1, 1 << 20); // touch it, so the memory is really used
        blocks.push_back(block);
        if (blocks.size() > 1000000)
            break;
    }
    std::fprintf(stderr, "memory was never exhausted\n");
    return 1;
}
