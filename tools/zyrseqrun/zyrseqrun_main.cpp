// zyrseqrun: the sequence runner. "zyrseqrun <sequence parameter file>"
// runs the elements' calls one after the other and exits with the
// sequence's code; after a hang-up it ends itself with that signal.
#include "tools/zyrseqrun/ZYRSequenceParameters.h"

#include <csignal>

int main(int argc, char** argv) {
    ZYRSequenceParameters::installHangUpHandler();
    short rc = 0;
    {
        ZYRSequenceParameters parameters(rc, argc, argv);
        if (rc >= 0)
            rc = parameters.start();
    }
    if (ZYRSequenceParameters::hangUpSeen() != 0) {
        std::signal(SIGHUP, SIG_DFL);
        sigset_t hangUp;
        sigemptyset(&hangUp);
        sigaddset(&hangUp, SIGHUP);
        sigprocmask(SIG_UNBLOCK, &hangUp, nullptr);
        std::raise(SIGHUP);
    }
    return rc;
}
