// The daemon zyrsrvd: start-up, registration of the RPC program, the
// dispatcher and the service loop.
//
// The daemon is started by the super-user and serves one request at a time;
// only the hashing of login passwords runs beside its loop (the request is
// answered when its check ends), so that a refused login holds up no
// other client. It listens on TCP at ZYR_SERVER_ADDRESS (default
// 127.0.0.1; 0.0.0.0 for every interface) and ZYR_SERVER_PORT (default: a
// port of the system's choosing), registered with the port mapper when
// that works, and on the local socket ZYR_SERVER_SOCKET (default
// /run/zyrsrvd.sock; empty: none), where callers may log in without a
// password. SIGTERM and SIGINT end it in order: the registration is
// withdrawn and the local socket removed.
//
// A daemon of the same program number (ZYR_SERVER_PROGRAM) that lives (it
// holds the lock /run/zyrsrvd-NUMBER.lock, or it answers), or one listening
// on the same local socket, keeps it: this one then refuses to start
// (messages 260 and 261); a registration whose daemon is gone is taken
// over. A TCP connection counts against its address until a call on it
// authenticates and against that user from then on, a connection of the
// local socket against its uid, 16 a cap, 256 connections of each kind in
// all (fewer when the descriptor limit, raised to the hard limit at start,
// is low: the tables of connections, open files and database connections
// are sized to fit below it, and one descriptor is kept in reserve for the
// accept of a connection to shed; a limit lowered under the running daemon
// shrinks the tables when an accept finds no descriptor for the reserve,
// and one peer's cap stays a quarter of the smaller table). A new
// connection past a cap takes the place of the oldest one that has made no
// authenticated call (one already refused first), unless its first login
// is being checked or its request waits unread; when every place is held
// by such connections it waits, unread, for the first place that comes
// free, ahead of connections that come after it (16 of a cap, a bound in
// all), so that logins that fail and reconnect at once keep nobody out.
// When the TCP table is full of such connections, the address that holds
// most of them (twice for one whose logins keep failing) gives one up to a
// newcomer of an address that holds fewer. One that has not authenticated
// within ZYR_SERVER_LOGIN_TIMEOUT seconds (default 10) is closed, and so is
// one without a request for ZYR_SERVER_IDLE_TIMEOUT seconds (default 300)
// while no job it started runs.
//
// It does not start (262, 263, 266) when a user other than root may change
// ZYR_BIN_DIR, a directory above it (a root-owned sticky one aside), a
// file in it or where the missing target of a link in it would be made,
// ZYR_MNB_DIR or ZYR_RES_DIR or a directory above them, or the working
// directory, which its jobs inherit; nor (265) with a setting it cannot use.
#ifndef ZYR_SERVER_ZYRSERVER_H
#define ZYR_SERVER_ZYRSERVER_H

#include <rpc/rpc.h>

// The whole daemon; returns only on a usage or start-up failure (status 1).
int zyrsrvdMain(int argc, char** argv);

// Withdraws the registration, destroys the transports, removes the local
// socket, and ends the process with status when exitFlag is not 0.
void exit_rpc(int status, int exitFlag);

// The dispatcher of program 300361 version 6.
void zyr_rpc_program_6(svc_req* request, SVCXPRT* transport);

// Frees a request's decoded arguments; when that fails the daemon reports
// "unable to free arguments" and ends with status 1.
void zyrFreeArguments(SVCXPRT* transport, xdrproc_t filter, void* arguments);

#endif
