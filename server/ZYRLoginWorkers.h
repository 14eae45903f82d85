// ZYRLoginWorkers: the threads that hash the passwords of login checks
// beside the daemon's service loop.
//
// A few workers take the checks in turn by peer (an address, or a uid on
// the local socket), one check of each waiting peer in a round, so that a
// peer that sends many logins waits behind itself and not others behind
// it. A worker only hashes; the loop keeps every other step of a request.
// The loop learns of ended checks through a descriptor that turns readable.
#ifndef ZYR_SERVER_ZYRLOGINWORKERS_H
#define ZYR_SERVER_ZYRLOGINWORKERS_H

#include "server/ZYRServerAuth.h"

#include <memory>
#include <string>
#include <vector>

namespace ZYRLoginWorkers {
// Starts the workers, every signal blocked in them; the descriptor the
// loop polls, or -1 when no worker could be started (the loop then checks
// logins itself).
int start();
// Queues a ready check of the peer.
void submit(const std::string& peer, std::shared_ptr<ZYRLoginCheck> check);
// The checks hashed since the last call; clears the descriptor.
std::vector<std::shared_ptr<ZYRLoginCheck>> finished();
} // namespace ZYRLoginWorkers

#endif
