// PortNewHandler: the out-of-memory handler of the programs that time their
// steps with the runtime's timers. It reports the failure on the error
// stream and as message 8209 and ends the process with exit code -2.
#ifndef ZYR_MINING_PARALLEL_PORTNEWHANDLER_H
#define ZYR_MINING_PARALLEL_PORTNEWHANDLER_H

// Installs the handler as the process's new-handler.
void port_set_new_handler();

#endif
