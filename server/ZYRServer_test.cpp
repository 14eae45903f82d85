// The dispatcher's last step: arguments that cannot be freed end the
// daemon.
#include "server/ZYRServer.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

namespace {

bool_t refuseToFree(XDR* xdrs, void*) {
    return xdrs->x_op == XDR_FREE ? FALSE : TRUE;
}

bool_t acceptEverything(XDR*, void*) {
    return TRUE;
}

TEST(ZYRFreeArguments, UnfreeableArgumentsEndTheDaemon) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_LOCAL, SOCK_STREAM, 0, pair), 0);
    SVCXPRT* transport = svc_fd_create(pair[0], 0, 0);
    ASSERT_NE(transport, nullptr);
    int argument = 0;
    zyrFreeArguments(transport, reinterpret_cast<xdrproc_t>(acceptEverything), &argument);
    EXPECT_EXIT(zyrFreeArguments(transport, reinterpret_cast<xdrproc_t>(refuseToFree), &argument),
                testing::ExitedWithCode(1), "^unable to free arguments\n$");
    svc_destroy(transport);
    close(pair[1]);
}

} // namespace
