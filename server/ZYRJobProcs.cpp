// The daemon's job procedures 6 to 9 over the job table.
#include "server/ZYRJobProcs.h"

#include "api/rpc/ZYRJobTable.h"
#include "api/rpc/zyr_rpc.h"
#include "server/ZYRConnection.h"
#include "server/ZYRServerAuth.h"
#include "server/ZYRServerCodePage.h"
#include "server/ZYRServerTrace.h"

namespace {
constexpr int cvConversion = 12;

zyr_jb_context gvStartReply;
zyr_jb_context gvCleanupReply;
zyr_jb_context gvAbortReply;
zyr_jb_state gvStateReply;

// The identity the request's connection is logged in as.
ZYRJobCaller callerOf(svc_req* request) {
    const ZYRConnection& connection = ZYRConnection::of(request);
    ZYRJobCaller caller;
    caller.known = connection.loggedIn;
    caller.uid = connection.loginUid;
    caller.connection = connection.id;
    return caller;
}
} // namespace

void init_rjobprocs() {
    init_rjob();
    ZYRConnection::addCloseHook(
        [](const ZYRConnection& connection) { zyr_dropconnectionjobs(connection.id); });
}

zyr_jb_context* zyr_rpc_startjob_6_svc(zyr_jb_job* argument, svc_req* request) {
    ZYR_TRACE("rpc_startjob() called...\n");
    gvStartReply.handle = -1;
    gvStartReply.rc = 0;
    if (!zyrDecodeRequest(argument->program_name.program_name_val,
                          argument->program_name.program_name_len, argument->user) ||
        ZYRServerCodePage::fromUCS(argument->parameters.parameters_val,
                                   argument->parameters.parameters_len) != 0) {
        zyrWipePassword(argument->user);
        gvStartReply.rc = cvConversion;
        ZYR_TRACE("leaving rpc_startjob()...\n");
        return &gvStartReply;
    }
    const char* program = zyrFieldText(argument->program_name.program_name_val,
                                       argument->program_name.program_name_len);
    const char* parameters =
        zyrFieldText(argument->parameters.parameters_val, argument->parameters.parameters_len);
    // A name that leaves the installation directory is refused before the
    // caller is even looked at.
    if (!zyrIsPlainProgramName(program)) {
        zyrWipePassword(argument->user);
        ZYR_TRACE("  the program %s is not a name of the installation directory\n",
                  zyrTraceText(program).c_str());
        gvStartReply.rc = ZYR_JB_NOT_PLAIN;
        ZYR_TRACE("leaving rpc_startjob()...\n");
        return &gvStartReply;
    }
    ZYRJobUser user;
    if (!zyrAdmitCaller(request, argument->user, "", &user.uid, &user.gid)) {
        gvStartReply.rc = zyr_refusedjob(ZYRConnection::of(request).id, &gvStartReply.handle);
        ZYR_TRACE("leaving rpc_startjob()...\n");
        return &gvStartReply;
    }
    user.connection = ZYRConnection::of(request).id;
    gvStartReply.rc = zyr_startjob(program, parameters != nullptr ? parameters : "", &user,
                                   argument->processes, &gvStartReply.handle);
    ZYR_TRACE("leaving rpc_startjob()...\n");
    return &gvStartReply;
}

zyr_jb_context* zyr_rpc_cleanupjob_6_svc(zyr_jb_context* argument, svc_req* request) {
    ZYR_TRACE("rpc_cleanupjob() called...\n");
    const ZYRJobCaller caller = callerOf(request);
    gvCleanupReply.handle = argument->handle;
    gvCleanupReply.rc = zyr_cleanupjob(argument->handle, &caller);
    ZYR_TRACE("leaving rpc_cleanupjob()...\n");
    return &gvCleanupReply;
}

zyr_jb_context* zyr_rpc_abortjob_6_svc(zyr_jb_context* argument, svc_req* request) {
    ZYR_TRACE("rpc_abortjob() called...\n");
    const ZYRJobCaller caller = callerOf(request);
    gvAbortReply.handle = argument->handle;
    gvAbortReply.rc = zyr_abortjob(argument->handle, &caller);
    ZYR_TRACE("leaving rpc_abortjob()...\n");
    return &gvAbortReply;
}

zyr_jb_state* zyr_rpc_getjobstate_6_svc(zyr_jb_context* argument, svc_req* request) {
    ZYR_TRACE("rpc_getjobstate() called...\n");
    const ZYRJobCaller caller = callerOf(request);
    gvStateReply.state = 0;
    gvStateReply.exit_code = -1;
    gvStateReply.rc =
        zyr_getjobstate(argument->handle, &gvStateReply.state, &gvStateReply.exit_code, &caller);
    ZYR_TRACE("leaving rpc_getjobstate()...\n");
    return &gvStateReply;
}
