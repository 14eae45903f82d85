// The RPC client of the API library: the one cached client handle of the
// process, its creation and destruction, call time-outs, and the call
// pattern that every remote operation follows.
//
// A client reaches the daemon over TCP: at ZYR_SERVER_PORT when that is
// set, else at the port the port mapper names. A client asked for system
// credentials without a user name (AUTH_UNIX) talks to a daemon on this
// machine through its local socket (ZYR_SERVER_SOCKET, default
// /run/zyrsrvd.sock) when that exists, where the daemon can see who the
// caller is; over TCP such a request has no password and is refused.
//
// Records, filters and stubs (zyr_rpc_<procedure>_6) are declared in the
// generated header api/rpc/zyr_rpc.h; the password scrambling in
// api/rpc/ZYRPassword.h.
#ifndef ZYR_API_RPC_ZYRRPCCLIENT_H
#define ZYR_API_RPC_ZYRRPCCLIENT_H

#include "api/rpc/ZYRRpcProgram.h"
#include "api/rpc/zyr_rpc.h"

// The cached client of the process; null when none is open.
extern CLIENT* cl;

// Message numbers of the call pattern.
constexpr int ZYR_RPC_CLASS_LIBRARY_EXCEPTION = 200;
constexpr int ZYR_RPC_NO_CLIENT = 201;
constexpr int ZYR_RPC_BAD_REPLY = 203;
constexpr int ZYR_RPC_CALL_FAILED = 204;
constexpr int ZYR_RPC_NO_HOST = 211;
constexpr int ZYR_RPC_CLIENT_CONVERSION = 254;
constexpr int ZYR_RPC_SERVER_CONVERSION = 255;

// Creates a client for the daemon of host and stores it in *client. The
// credentials flag with an empty (or null) user gives the client the
// process's system credential. On failure *client is null and *errorText
// points to the RPC library's creation-error text.
void openRpc(CLIENT** client, int credentials, const char* host, const char* user,
             char** errorText);
// Destroys the client's credential and the client; null stays null.
void closeRpc(CLIENT** client);
// closeRpc(&cl).
void closeConnection();

// Call time-outs of a client in whole seconds.
void setTimeout(CLIENT* client, const char* seconds);
void setTimeoutInt(CLIENT* client, int seconds);
int getTimeout(CLIENT* client);

// False when the daemon has closed the client's connection (or it failed).
bool zyrRpcConnectionAlive(CLIENT* client);
// True when the last failed call of the client never left this process
// (it could not be encoded or sent), so sending it again is safe.
bool zyrRpcCallNotSent(CLIENT* client);
// True for the procedures that may be sent again after a request may have
// reached the daemon: those that change nothing or are harmless twice.
bool zyrRpcMayResend(int procedure);

// Logins on the cached client: a request with the user's name and password
// that the daemon accepted is noted, so that requests without a user record
// on the same connection need no new one. A new client has seen none.
void zyrRpcNoteLogin(const char* user);
bool zyrRpcLoginSeen(const char* user);

// The call pattern on the cached client: a client whose connection the
// daemon closed is reopened first; a call without a result is repeated once
// on a new client when it was not sent or its procedure may be resent.
// Returns the stub's result, or null with rc 201 (no client; *errorText is
// the creation error) or 204 (the call failed; *errorText is the call's
// error, and the cached client is closed).
template <class Arg, class Res>
Res* zyrRpcCall(Res* (*stub)(Arg*, CLIENT*), Arg* argument, int procedure, int credentials,
                const char* host, const char* user, char** errorText, int& rc) {
    rc = 0;
    bool reopened = false;
    if (cl != nullptr && !zyrRpcConnectionAlive(cl))
        closeRpc(&cl);
    if (cl == nullptr) {
        openRpc(&cl, credentials, host, user, errorText);
        reopened = true;
    }
    if (cl == nullptr) {
        rc = ZYR_RPC_NO_CLIENT;
        return nullptr;
    }
    Res* result = stub(argument, cl);
    if (result == nullptr && !reopened && (zyrRpcCallNotSent(cl) || zyrRpcMayResend(procedure))) {
        closeRpc(&cl);
        openRpc(&cl, credentials, host, user, errorText);
        if (cl == nullptr) {
            rc = ZYR_RPC_NO_CLIENT;
            return nullptr;
        }
        result = stub(argument, cl);
    }
    if (result == nullptr) {
        if (errorText != nullptr)
            *errorText = clnt_sperror(cl, "");
        closeRpc(&cl);
        rc = ZYR_RPC_CALL_FAILED;
    }
    return result;
}

// Frees the allocated parts of a result of the cached client; a failure is
// reported on the error stream as "clnt_freeres() after <stub>() failed".
void zyrRpcFreeResult(xdrproc_t filter, void* result, const char* stubName);

#endif
