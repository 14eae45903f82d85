// Connection records of the daemon.
#include "server/ZYRConnection.h"

#include <cstdint>
#include <map>
#include <sys/socket.h>
#include <vector>

namespace {
// Keeps one record per client socket, keyed by descriptor number, and replaces it when another
// socket turns up under that number. Requests fetch their record through of(), which creates it
// when needed, and closed() runs the hooks before erasing it. The map, hook list and id counter
// are shared without a lock, so calls must not overlap.
std::map<int, ZYRConnection>& records() {
    static std::map<int, ZYRConnection> table;
    return table;
}

std::vector<std::function<void(const ZYRConnection&)>>& hooks() {
    static std::vector<std::function<void(const ZYRConnection&)>> list;
    return list;
}

unsigned long long gvNextId = 1;
} // namespace

ZYRConnection& ZYRConnection::of(svc_req* request) {
    SVCXPRT* transport = request->rq_xprt;
    const int fd = transport->xp_fd;
    auto found = records().find(fd);
    // A descriptor served by another transport or socket than the one
    // recorded is a new connection; the old one cannot be trusted any more.
    // The socket's cookie tells even when a new transport took the old
    // one's address.
    std::uint64_t cookie = 0;
    socklen_t cookieLength = sizeof cookie;
    // Without a cookie both sides compare as 0, and the transport alone decides.
    if (getsockopt(fd, SOL_SOCKET, SO_COOKIE, &cookie, &cookieLength) != 0)
        cookie = 0;
    if (found != records().end() &&
        (found->second.transport != transport || found->second.cookie != cookie)) {
        // This erases the element found points to, so found must be reset before it is used again.
        closed(fd);
        found = records().end();
    }
    if (found != records().end())
        return found->second;

    ZYRConnection record;
    record.id = gvNextId++;
    record.fd = fd;
    record.transport = transport;
    record.cookie = cookie;
    int domain = AF_UNSPEC;
    socklen_t length = sizeof domain;
    if (getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &length) == 0 && domain == AF_LOCAL) {
        record.kind = local;
        ucred peer{};
        length = sizeof peer;
        // If the kernel does not report the peer, the connection stays local but not logged in.
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0) {
            record.hasPeerUid = true;
            record.peerUid = peer.uid;
            record.loggedIn = true;
            record.loginUid = peer.uid;
        }
    }
    // A map does not move its elements, so the reference holds until closed() is called for this
    // fd.
    return records().emplace(fd, record).first->second;
}

const ZYRConnection* ZYRConnection::find(int fd, std::uint64_t cookie) {
    const auto found = records().find(fd);
    if (found == records().end() || found->second.cookie != cookie)
        return nullptr;
    return &found->second;
}

void ZYRConnection::closed(int fd) {
    auto found = records().find(fd);
    if (found == records().end())
        return;
    // The record is still in the map here, so a hook must not call closed() for the same fd.
    for (const auto& hook : hooks())
        hook(found->second);
    records().erase(found);
}

void ZYRConnection::addCloseHook(std::function<void(const ZYRConnection&)> hook) {
    hooks().push_back(std::move(hook));
}
