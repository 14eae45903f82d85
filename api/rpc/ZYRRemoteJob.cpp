// ZYRRemoteJob: the job client, over the daemon's procedures 6 to 9 or, with
// an empty host, over the job table of this process.
//
// Kept in an object file of its own, so that a test linking a scripted job
// class before this archive does not pull it in.
#include "api/rpc/ZYRRemoteJob.h"

#include "api/core/ZYRBase.h"
#include "api/rpc/ZYRJobTable.h"
#include "api/rpc/ZYRRpcClient.h"
#include "api/rpc/ZYRRpcRequest.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <istream>
#include <ostream>
#include <string>

struct ZYRRemoteJob::ZYRRJObject {
    std::string host;
    std::string user;
    // Kept as given; a password too long for the wire cannot be encoded
    // and the start fails as a request that could not be sent.
    std::string password;
    std::string program;
    std::string parameters;
    long processes = 0;
    long noWait = 0;
};

namespace {
constexpr int cvEmptyProgram = 230;
constexpr int cvStartRefused = 231;
constexpr int cvAbortFailed = 232;
constexpr int cvStateFailed = 233;
constexpr int cvTableFull = 236;

// Daemon reply codes.
constexpr int cvReplyTableFull = 5;
constexpr int cvReplyConversion = 12;

// The reason of a start that the job table refused for a cause it names.
const char* startReason(int rc, bool remote) {
    switch (rc) {
    case ZYR_JB_NO_BIN_DIR:
        return remote ? "ZYR_BIN_DIR is not set in the environment of the server."
                      : "ZYR_BIN_DIR is not set in the environment of this process.";
    case ZYR_JB_NO_PROCESS:
        return "The process of the job cannot be created.";
    case ZYR_JB_NOT_PLAIN:
        return "The program name is not a name of the installation directory.";
    case 4:
        return "There is no memory for the job record.";
    default:
        return nullptr;
    }
}

// The message number of the table's or the daemon's start code; a refused
// start names its reason in the error text.
int startCode(int rc, bool remote, char** errorText) {
    switch (rc) {
    case 0:
        return 0;
    case cvReplyTableFull:
        return cvTableFull;
    case cvReplyConversion:
        return ZYR_RPC_SERVER_CONVERSION;
    default:
        if (errorText != nullptr)
            *errorText = const_cast<char*>(startReason(rc, remote));
        return cvStartRefused;
    }
}

bool handlerInstalled() {
    struct sigaction current {};
    sigaction(SIGCHLD, nullptr, &current);
    return (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == sigchld_handler;
}

void installHandler() {
    if (handlerInstalled())
        return;
    struct sigaction action {};
    action.sa_handler = sigchld_handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NOCLDSTOP | SA_RESTART;
    sigaction(SIGCHLD, &action, nullptr);
    std::printf("start sigchld_handler\n");
    std::fflush(stdout);
}

// A remote start no longer needs the local table's handler, unless a local
// job still runs: that one must still be followed to its end.
void removeHandler() {
    if (!handlerInstalled() || zyr_runningjobs() != 0)
        return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGCHLD, &action, nullptr);
    std::printf("stop sigchld_handler\n");
    std::fflush(stdout);
}

// One second, whatever signals arrive meanwhile.
void sleepOneSecond() {
    timespec left{1, 0};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

bool readNumber(std::istream& in, int32_t& value) {
    std::string line;
    if (!std::getline(in, line))
        return false;
    const auto result = std::from_chars(line.data(), line.data() + line.size(), value);
    return result.ec == std::errc();
}
} // namespace

ZYR_JobState zyrClientJobState(int tableState) {
    switch (tableState) {
    case ZYR_JB_RUNNING:
        return ZYR_JobRunning;
    case ZYR_JB_STOPPED:
        return ZYR_JobStopped;
    case ZYR_JB_EXITED:
        return ZYR_JobExited;
    case ZYR_JB_ABORTED:
        return ZYR_JobAborted;
    case ZYR_JB_NOT_STARTED:
        return ZYR_JobNotStarted;
    default:
        return ZYR_JobUndefined;
    }
}

ZYRRemoteJob::ZYRRemoteJob()
    : pivObject(new ZYRRJObject), ivContext{0, 0}, ivCleanUp(1), ivReleaseAtReset(0) {}

ZYRRemoteJob::ZYRRemoteJob(int& rc, std::string host, std::string program, std::string parameters,
                           std::string user, std::string password, long noWait, long processes)
    : pivObject(new ZYRRJObject), ivContext{0, 0}, ivCleanUp(1), ivReleaseAtReset(1) {
    if (!host.empty()) {
        pivObject->host = host;
        pivObject->user = user;
        pivObject->password = password;
    }
    if (program.empty()) {
        rc = cvEmptyProgram;
        return;
    }
    pivObject->program = program;
    pivObject->parameters = parameters;
    pivObject->processes = processes;
    pivObject->noWait = noWait;
    rc = 0;
}

ZYRRemoteJob::ZYRRemoteJob(std::istream& in, ZYR_Permission permission)
    : pivObject(new ZYRRJObject), ivContext{0, 0}, ivCleanUp(permission == 1 ? 1 : 0),
      ivReleaseAtReset(0) {
    std::getline(in, pivObject->host);
    std::getline(in, pivObject->program);
    std::getline(in, pivObject->parameters);
    readNumber(in, ivContext.handle);
    readNumber(in, ivContext.rc);
    pivObject->processes = -1;
    pivObject->noWait = 1;
}

ZYRRemoteJob::~ZYRRemoteJob() {
    // A handle of 0 names no job of any table: nothing was started.
    if (ivCleanUp != 0 && ivContext.handle != 0) {
        if (pivObject->host.empty()) {
            zyr_cleanupjob(ivContext.handle);
        } else {
            logIn();
            char* errorText = nullptr;
            int rc = 0;
            zyrRpcCall(zyr_rpc_cleanupjob_6, reinterpret_cast<zyr_jb_context*>(&ivContext), 7,
                       credentials(), pivObject->host.c_str(), openUser().c_str(), &errorText, rc);
        }
    }
    delete pivObject;
}

int ZYRRemoteJob::credentials() const {
    return loginPassword().empty() ? 1 : 0;
}

std::string ZYRRemoteJob::openUser() const {
    // Without a password only the daemon's local socket can tell who asks:
    // the client then goes there with the process's own credential.
    return loginPassword().empty() ? std::string() : loginUser();
}

std::string ZYRRemoteJob::loginUser() const {
    return pivObject->user.empty() && pivObject->password.empty() ? ZYRBase::getUserId()
                                                                  : pivObject->user;
}

std::string ZYRRemoteJob::loginPassword() const {
    return pivObject->user.empty() && pivObject->password.empty() ? ZYRBase::getPassword()
                                                                  : pivObject->password;
}

void ZYRRemoteJob::logIn() {
    const std::string user = loginUser();
    const std::string password = loginPassword();
    if (password.empty() ||
        (cl != nullptr && zyrRpcConnectionAlive(cl) && zyrRpcLoginSeen(user.c_str())))
        return;
    ZYRRpcRequest request;
    zyr_user record{};
    if (!request.convertUser(record, user, password))
        return;
    char* errorText = nullptr;
    int rc = 0;
    zyr_rc_int* reply = zyrRpcCall(zyr_rpc_getplatform_6, &record, 16, 0, pivObject->host.c_str(),
                                   user.c_str(), &errorText, rc);
    if (reply != nullptr && reply->rc == 0)
        zyrRpcNoteLogin(user.c_str());
}

int ZYRRemoteJob::startLocal(char** errorText) {
    installHandler();
    return startCode(zyr_startjob(pivObject->program.c_str(), pivObject->parameters.c_str(),
                                  nullptr, pivObject->processes, &ivContext.handle),
                     false, errorText);
}

int ZYRRemoteJob::startRemote(char** errorText) {
    removeHandler();
    ZYRRpcRequest request;
    zyr_jb_job argument{};
    argument.processes = static_cast<int>(pivObject->processes);
    argument.reserved = 0;
    if (!request.convert(pivObject->program, argument.program_name.program_name_val,
                         argument.program_name.program_name_len) ||
        !request.convert(pivObject->user, argument.user.user_name.user_name_val,
                         argument.user.user_name.user_name_len) ||
        !request.convert(pivObject->parameters, argument.parameters.parameters_val,
                         argument.parameters.parameters_len) ||
        !request.convert(pivObject->password, argument.user.password.password_val,
                         argument.user.password.password_len, true))
        return ZYR_RPC_CLIENT_CONVERSION;
    encodePwd(argument.user.password.password_val, argument.user.password.password_len);
    int rc = 0;
    const zyr_jb_context* reply =
        zyrRpcCall(zyr_rpc_startjob_6, &argument, 6, 1, pivObject->host.c_str(),
                   pivObject->password.empty() ? "" : pivObject->user.c_str(), errorText, rc);
    if (reply == nullptr)
        return rc;
    ivContext.handle = reply->handle;
    return startCode(reply->rc, true, errorText);
}

int ZYRRemoteJob::queryState(int& tableState, int& exitCode, char** errorText) {
    if (pivObject->host.empty()) {
        int state = 0;
        int code = 0;
        const int rc = zyr_getjobstate(ivContext.handle, &state, &code);
        exitCode = code;
        tableState = state;
        return rc != 0 ? cvStateFailed : 0;
    }
    logIn();
    int rc = 0;
    const zyr_jb_state* reply =
        zyrRpcCall(zyr_rpc_getjobstate_6, reinterpret_cast<zyr_jb_context*>(&ivContext), 9,
                   credentials(), pivObject->host.c_str(), openUser().c_str(), errorText, rc);
    if (reply == nullptr)
        return rc == ZYR_RPC_NO_CLIENT ? rc : cvStateFailed;
    exitCode = reply->exit_code;
    tableState = reply->state;
    return reply->rc != 0 ? cvStateFailed : 0;
}

int ZYRRemoteJob::start(ZYR_JobState& state, int& exitCode, char** errorText) {
    exitCode = 0;
    if (errorText != nullptr)
        *errorText = nullptr;
    const int rc = pivObject->host.empty() ? startLocal(errorText) : startRemote(errorText);
    if (rc != 0 || pivObject->noWait != 0)
        return rc;
    state = ZYR_JobRunning;
    for (;;) {
        sleepOneSecond();
        if (errorText != nullptr)
            *errorText = nullptr;
        state = ZYR_JobUndefined;
        int tableState = 0;
        const int queried = queryState(tableState, exitCode, errorText);
        if (queried != 0)
            return queried;
        state = zyrClientJobState(tableState);
        if (state != ZYR_JobRunning)
            return 0;
    }
}

int ZYRRemoteJob::start(char** errorText) {
    ZYR_JobState state = ZYR_JobUndefined;
    int exitCode = 0;
    return start(state, exitCode, errorText);
}

int ZYRRemoteJob::getState(ZYR_JobState& state, int& exitCode, char** errorText) {
    if (errorText != nullptr)
        *errorText = nullptr;
    state = ZYR_JobUndefined;
    int tableState = 0;
    const int rc = queryState(tableState, exitCode, errorText);
    if (rc != 0)
        return rc;
    state = zyrClientJobState(tableState);
    return 0;
}

int ZYRRemoteJob::abort(char** errorText) {
    if (errorText != nullptr)
        *errorText = nullptr;
    if (pivObject->host.empty())
        return zyr_abortjob(ivContext.handle) != 0 ? cvAbortFailed : 0;
    logIn();
    int rc = 0;
    const zyr_jb_context* reply =
        zyrRpcCall(zyr_rpc_abortjob_6, reinterpret_cast<zyr_jb_context*>(&ivContext), 8,
                   credentials(), pivObject->host.c_str(), openUser().c_str(), errorText, rc);
    if (reply == nullptr)
        return rc == ZYR_RPC_NO_CLIENT ? rc : cvAbortFailed;
    return reply->rc != 0 ? cvAbortFailed : 0;
}

void ZYRRemoteJob::save(std::ostream& out) {
    out << pivObject->host << '\n'
        << pivObject->program << '\n'
        << pivObject->parameters << '\n'
        << ivContext.handle << '\n'
        << ivContext.rc << '\n';
}

std::string ZYRRemoteJob::getProgram() const {
    return pivObject->program;
}

void ZYRRemoteJob::setReleaseAtReset(int flag) {
    ivReleaseAtReset = flag;
}

int ZYRRemoteJob::getCleanUp() const {
    return ivCleanUp;
}

void ZYRRemoteJob::setCleanUp(int flag) {
    ivCleanUp = flag;
}
