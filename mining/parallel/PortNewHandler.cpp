// PortNewHandler: "memory_err:: ..." on the error stream, message 8209 of
// the kernel component, exit -2.
#include "mining/parallel/PortNewHandler.h"

#include "kernel/base/ZYRMsg.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

[[noreturn]] void memoryError() {
    // Nothing more can be had from the heap: give up the handler so that a
    // failing allocation while reporting ends the process instead of looping.
    std::set_new_handler(nullptr);
    std::fputs("memory_err:: A memory allocation error occurred.\n", stderr);
    ZYRMsg::exception(-2, 2, 8209);
    std::exit(-2);
}

} // namespace

void port_set_new_handler() {
    std::set_new_handler(memoryError);
}
