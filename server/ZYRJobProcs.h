// The daemon's job procedures: start, clean-up, abort and state of jobs run
// as the requesting user (zyr_rpc_startjob_6_svc and the others are
// declared in the generated protocol header).
//
// A start authenticates its caller before anything is forked; a refused
// caller gets a record without a process in state "not started", which
// only its own connection sees and which goes with that connection. Every
// other job is served to connections logged in as its owner, whichever
// connection started it.
#ifndef ZYR_SERVER_ZYRJOBPROCS_H
#define ZYR_SERVER_ZYRJOBPROCS_H

// Installs the child-exit handler and the connection hook of the refused
// records.
void init_rjobprocs();

#endif
