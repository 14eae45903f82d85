// The RPC program number that both ends use.
#ifndef ZYR_API_RPC_ZYRRPCPROGRAM_H
#define ZYR_API_RPC_ZYRRPCPROGRAM_H

// ZYR_SERVER_PROGRAM when it holds a number (decimal, or hex with 0x),
// else the system's own 300361. A second daemon on one machine, such as a
// test's, runs under a number of its own so that neither replaces the
// other's port-mapper entry.
unsigned long zyrRpcProgram();

// The number of ZYR_SERVER_PROGRAM in program (the system's own when unset
// or empty); false when its text is no program number.
bool zyrRpcProgramSetting(unsigned long& program);

#endif
