// The RPC program number that both ends use.
#ifndef ZYR_API_RPC_ZYRRPCPROGRAM_H
#define ZYR_API_RPC_ZYRRPCPROGRAM_H

// ZYR_SERVER_PROGRAM when it holds a number (decimal, or hex with 0x),
// else the system's own 300361. A second daemon on one machine, such as a
// test's, runs under a number of its own so that neither replaces the
// other's port-mapper entry.
unsigned long zyrRpcProgram();

#endif
