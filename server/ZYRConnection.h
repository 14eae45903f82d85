// ZYRConnection: what the daemon knows of one client connection.
//
// A record is made on a connection's first request: its kind (TCP or the
// local socket), for a local one the uid the kernel reports for the peer,
// and the uid of the last successful login on it (a local connection
// starts with its peer uid; a refused login leaves it as it was). Handles
// issued on a connection (open files, and later jobs and database
// connections) are bound to its id, and when the RPC library stops serving
// the connection the record and everything bound to it goes.
#ifndef ZYR_SERVER_ZYRCONNECTION_H
#define ZYR_SERVER_ZYRCONNECTION_H

#include <cstdint>
#include <functional>
#include <rpc/rpc.h>
#include <sys/types.h>

struct ZYRConnection {
    enum Kind { tcp, local };

    // Unique for the life of the daemon; never reused.
    unsigned long long id = 0;
    int fd = -1;
    const SVCXPRT* transport = nullptr;
    // The kernel's cookie of the socket, never reused while the system runs.
    std::uint64_t cookie = 0;
    Kind kind = tcp;
    bool hasPeerUid = false;
    uid_t peerUid = 0;
    bool loggedIn = false;
    uid_t loginUid = 0;
    // Requests of this connection whose caller was refused.
    unsigned long refusals = 0;

    // Counts a refusal; true for the first of the connection, the one that
    // is traced.
    bool noteRefusal() { return ++refusals == 1; }

    // The record of the request's connection, made on first use.
    static ZYRConnection& of(svc_req* request);
    // The record of the connection at fd with the given socket cookie; null
    // when it has made no request yet.
    static const ZYRConnection* find(int fd, std::uint64_t cookie);
    // The connection at fd is gone: its record is dropped after the hooks
    // have released what was bound to it. Nothing happens for an fd
    // without a record.
    static void closed(int fd);
    // Called with every record that is dropped, before it goes.
    static void addCloseHook(std::function<void(const ZYRConnection&)> hook);
};

#endif
