// The daemon's main flow, registration, dispatcher and service loop.
#include "server/ZYRServer.h"

#include "api/rpc/ZYRJobTable.h"
#include "api/rpc/ZYRRpcProgram.h"
#include "api/rpc/zyr_rpc.h"
#include "server/ZYRClientPath.h"
#include "server/ZYRConnection.h"
#include "server/ZYRDbProcs.h"
#include "server/ZYRFileProcs.h"
#include "server/ZYRJobProcs.h"
#include "server/ZYRLoginWorkers.h"
#include "server/ZYRRootOnly.h"
#include "server/ZYRServerAuth.h"
#include "server/ZYRServerCodePage.h"
#include "server/ZYRServerTrace.h"
#include "server/job/ZYRProcess.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iterator>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <rpc/pmap_clnt.h>
#include <rpc/rpc_com.h>
#include <rpc/svc_mt.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr unsigned long cvVersion = 6;
// The largest request record: a written block and its frame.
constexpr int cvMaxRecord = 64 * 1024;
// Connections served at once of each kind (TCP, the local socket), in all
// and from one peer (an address, or a uid on the local socket), at most;
// fewer where the descriptor limit is low (sizeTables).
constexpr size_t cvMostConnections = 256;
constexpr size_t cvMostPerPeer = 16;
constexpr size_t cvMostFiles = 500;
// Descriptors the daemon holds besides its tables: the standard ones, the
// listeners, the lock, the login workers' event, the reserve, and those
// that a request opens for a moment (the password files, the catalogue,
// the port mapper's client, a job's start).
constexpr long cvFixedDescriptors = 32;
constexpr long cvLeastDescriptors = cvFixedDescriptors + 16;
// Descriptors enough for every table at its largest.
constexpr long cvMostDescriptors = 4096;
// One peer's share of its kind's table, at most: a quarter of the places,
// whatever the descriptor limit leaves.
constexpr size_t cvPeerShareDivisor = 4;
// A source whose logins were refused this many times, the last within the
// penalty time, counts its places twice when a full table makes one give
// way.
constexpr unsigned long cvPenaltyRefusals = cvMostPerPeer;
constexpr int cvPenaltyLoginTimes = 6;
size_t gvMaxTcp = cvMostConnections;
size_t gvMaxLocal = cvMostConnections;
size_t gvMaxPerPeer = cvMostPerPeer;
// New connections of a full share that wait for a place, in all.
size_t gvMaxParked = cvMostConnections / 4;
// A descriptor kept open for the accept of the next connection, so that a
// full descriptor table never stops the daemon from accepting and shedding;
// -1 while it is used.
int gvReserve = -1;
// The last accept took the reserve and it could not be had again.
bool gvDescriptorsShort = false;
constexpr const char* cvDefaultSocket = "/run/zyrsrvd.sock";

using Clock = std::chrono::steady_clock;
// How long a TCP connection may go without an authenticated call
// (ZYR_SERVER_LOGIN_TIMEOUT), and an authenticated one without a request
// while no job of its runs (ZYR_SERVER_IDLE_TIMEOUT); whole seconds.
constexpr long long cvDefaultLoginSeconds = 10;
constexpr long long cvDefaultIdleSeconds = 300;
std::chrono::seconds gvLoginTime{cvDefaultLoginSeconds};
std::chrono::seconds gvIdleTime{cvDefaultIdleSeconds};
// How long an earlier daemon of the same program number has to answer.
constexpr long cvAnswerSeconds = 5;
// The daemons' locks of their program numbers.
constexpr const char* cvLockDirectory = "/run";
// Start-up refusals: the program number or the local socket is in use; an
// installation or base directory that users other than root may change;
// a descriptor limit too low to serve.
constexpr int cvProgramServed = 260;
constexpr int cvSocketServed = 261;
constexpr int cvLooseInstallation = 262;
constexpr int cvLooseBase = 263;
constexpr int cvFewDescriptors = 264;
// A setting of the daemon's environment that it cannot use; a working
// directory (which its jobs inherit) that users other than root may write.
constexpr int cvBadSetting = 265;
constexpr int cvLooseWorkingDirectory = 266;

std::string gvProgramName = "zyrsrvd";
unsigned long gvProgram = 300361;
SVCXPRT* gvTcp = nullptr;
SVCXPRT* gvLocal = nullptr;
std::string gvSocketPath;
bool gvPortMapped = false;
// Readable when a login check has been hashed; -1 when the loop hashes
// itself.
int gvLoginEvents = -1;
volatile sig_atomic_t gvStop = 0;

void onStop(int) {
    gvStop = 1;
}

void usage() {
    std::fprintf(stderr, "usage: %s [-k] [-u user -p password]\n", gvProgramName.c_str());
}

// -k, -u and -p are accepted and change nothing; the password given with -p
// is overwritten at once, so that no process listing shows it.
bool parseOptions(int argc, char** argv) {
    opterr = 0;
    int option;
    while ((option = getopt(argc, argv, "ku:p:")) != -1) {
        switch (option) {
        case 'k':
        case 'u':
            break;
        case 'p':
            std::memset(optarg, 'x', std::strlen(optarg));
            break;
        default:
            return false;
        }
    }
    return true;
}

bool parsePort(const char* text, unsigned short& port) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < 0 || value > 65535)
        return false;
    port = static_cast<unsigned short>(value);
    return true;
}

// A time setting in whole seconds (1 to a year); unset or empty keeps the
// default.
bool readSeconds(const char* name, std::chrono::seconds& value) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return true;
    char* end = nullptr;
    errno = 0;
    const long long seconds = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || seconds < 1 || seconds > 366LL * 86400) {
        std::fprintf(stderr, "%s: %d %s %s is not a number of seconds from 1 to 31622400.\n",
                     gvProgramName.c_str(), cvBadSetting, name, text);
        return false;
    }
    value = std::chrono::seconds(seconds);
    return true;
}

// The program number of ZYR_SERVER_PROGRAM (decimal, or hex with 0x);
// unset or empty keeps the system's own. A text that is no number is
// refused: taken as the system's number it would replace the registration
// of the daemon that serves it.
bool readProgram() {
    if (zyrRpcProgramSetting(gvProgram))
        return true;
    std::fprintf(stderr,
                 "%s: %d ZYR_SERVER_PROGRAM %s is not an RPC program number from 1 to "
                 "4294967295.\n",
                 gvProgramName.c_str(), cvBadSetting, std::getenv("ZYR_SERVER_PROGRAM"));
    return false;
}

// The address of ZYR_SERVER_ADDRESS and ZYR_SERVER_PORT to listen on; false
// (with a numbered message) when either cannot be used.
bool tcpAddress(sockaddr_in& in) {
    const char* address = std::getenv("ZYR_SERVER_ADDRESS");
    if (address == nullptr || *address == '\0')
        address = "127.0.0.1";
    in = sockaddr_in{};
    in.sin_family = AF_INET;
    if (inet_aton(address, &in.sin_addr) == 0) {
        std::fprintf(stderr, "%s: %d ZYR_SERVER_ADDRESS %s is not an IPv4 address.\n",
                     gvProgramName.c_str(), cvBadSetting, address);
        errno = EINVAL;
        return false;
    }
    unsigned short port = 0;
    if (const char* text = std::getenv("ZYR_SERVER_PORT")) {
        if (!parsePort(text, port)) {
            std::fprintf(stderr, "%s: %d ZYR_SERVER_PORT %s is not a port number.\n",
                         gvProgramName.c_str(), cvBadSetting, text);
            errno = EINVAL;
            return false;
        }
    }
    in.sin_port = htons(port);
    return true;
}

// The listening TCP socket at ZYR_SERVER_ADDRESS and ZYR_SERVER_PORT.
int listenTcp() {
    sockaddr_in in{};
    if (!tcpAddress(in))
        return -1;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof in) != 0 || listen(fd, SOMAXCONN) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// The listening local socket; a stale socket file is replaced.
int listenLocal(const std::string& path) {
    sockaddr_un un{};
    if (path.size() >= sizeof un.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    struct stat status;
    if (lstat(path.c_str(), &status) == 0) {
        if (!S_ISSOCK(status.st_mode)) {
            errno = EEXIST;
            return -1;
        }
        unlink(path.c_str());
    }
    const int fd = socket(AF_LOCAL, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    un.sun_family = AF_LOCAL;
    std::strcpy(un.sun_path, path.c_str());
    if (bind(fd, reinterpret_cast<sockaddr*>(&un), sizeof un) != 0 ||
        chmod(path.c_str(), 0666) != 0 || listen(fd, SOMAXCONN) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// True when the daemon at the address answers the null procedure.
bool answers(const sockaddr_in& address, unsigned long program) {
    sockaddr_in server = address;
    int socket = RPC_ANYSOCK;
    CLIENT* client = clnttcp_create(&server, program, cvVersion, &socket, 0, 0);
    if (client == nullptr)
        return false;
    timeval wait{cvAnswerSeconds, 0};
    const clnt_stat status = clnt_call(
        client, NULLPROC, reinterpret_cast<xdrproc_t>(reinterpret_cast<void (*)()>(xdr_void)),
        nullptr, reinterpret_cast<xdrproc_t>(reinterpret_cast<void (*)()>(xdr_void)), nullptr,
        wait);
    clnt_destroy(client);
    return status == RPC_SUCCESS;
}

// True when a daemon registered with the port mapper for the program
// answers, on the loopback address or on the address this one is to listen
// on; one that does not answer is taken to be gone.
bool registeredAndAnswering(unsigned long program) {
    sockaddr_in mapper{};
    mapper.sin_family = AF_INET;
    mapper.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const unsigned short port = pmap_getport(&mapper, program, cvVersion, IPPROTO_TCP);
    if (port == 0)
        return false;
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(port);
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (answers(server, program))
        return true;
    const char* address = std::getenv("ZYR_SERVER_ADDRESS");
    return address != nullptr && inet_aton(address, &server.sin_addr) != 0 &&
           server.sin_addr.s_addr != htonl(INADDR_ANY) &&
           server.sin_addr.s_addr != htonl(INADDR_LOOPBACK) && answers(server, program);
}

// True when a process listens on the local socket at path.
bool socketInUse(const std::string& path) {
    sockaddr_un un{};
    if (path.empty() || path.size() >= sizeof un.sun_path)
        return false;
    const int fd = socket(AF_LOCAL, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    un.sun_family = AF_LOCAL;
    std::strcpy(un.sun_path, path.c_str());
    const bool listening = connect(fd, reinterpret_cast<sockaddr*>(&un), sizeof un) == 0;
    close(fd);
    return listening;
}

std::string localSocketPath() {
    const char* socketPath = std::getenv("ZYR_SERVER_SOCKET");
    return socketPath != nullptr ? socketPath : cvDefaultSocket;
}

// Where a daemon of the program number keeps its lock.
std::string lockPath(unsigned long program) {
    return std::string(cvLockDirectory) + "/zyrsrvd-" + std::to_string(program) + ".lock";
}

// Takes the lock of the program number for the life of the process; false
// when a daemon that lives holds it. A daemon busy with a full table may
// answer no call, but its lock tells it is there. Where no lock file can
// be made the call to the registered daemon decides alone.
bool lockProgram(unsigned long program) {
    const std::string path = lockPath(program);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        ZYR_TRACE("cannot open the lock %s, Msg: %s\n", path.c_str(), std::strerror(errno));
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return !held;
    }
    // Kept open: the lock goes with the process.
    return true;
}

// A daemon that lives keeps its program number and its local socket: a
// second one with the same refuses to start, before it touches either.
void refuseWhenServed() {
    if (!lockProgram(gvProgram) || registeredAndAnswering(gvProgram)) {
        std::fprintf(stderr,
                     "%s: %d The RPC program number %lu is served by a running daemon; set "
                     "ZYR_SERVER_PROGRAM to another number to start this one.\n",
                     gvProgramName.c_str(), cvProgramServed, gvProgram);
        std::exit(1);
    }
    const std::string path = localSocketPath();
    if (socketInUse(path)) {
        std::fprintf(stderr,
                     "%s: %d The local socket %s is served by a daemon that answers; set "
                     "ZYR_SERVER_SOCKET to another path to start this one.\n",
                     gvProgramName.c_str(), cvSocketServed, path.c_str());
        std::exit(1);
    }
}

// Programs that a user could change would run as every user who logs in,
// and a base directory that a user could write lets that user take another
// user's place first: the daemon does not start with either.
void refuseLooseDirectories() {
    // Jobs start in the daemon's working directory: one that a user may
    // write would let that user put programs and libraries in their way.
    std::unique_ptr<char, decltype(&std::free)> here(getcwd(nullptr, 0), &std::free);
    const std::string why = here == nullptr
                                ? std::string("it cannot be named: ") + std::strerror(errno)
                                : zyrOthersMayChangeDirectory(here.get());
    if (!why.empty()) {
        std::fprintf(stderr,
                     "%s: %d The working directory %s is refused: %s. Start the daemon in a "
                     "directory that only root may write, such as /.\n",
                     gvProgramName.c_str(), cvLooseWorkingDirectory,
                     here == nullptr ? "." : here.get(), why.c_str());
        std::exit(1);
    }
    const char* bin = std::getenv("ZYR_BIN_DIR");
    if (bin != nullptr && *bin != '\0') {
        const std::string why = zyrOthersMayChangePrograms(bin);
        if (!why.empty()) {
            std::fprintf(stderr,
                         "%s: %d The installation directory %s (ZYR_BIN_DIR) is refused: %s. "
                         "Only root may write it, the programs in it and the directories "
                         "above it.\n",
                         gvProgramName.c_str(), cvLooseInstallation, bin, why.c_str());
            std::exit(1);
        }
    }
    for (const char* variable : {"ZYR_MNB_DIR", "ZYR_RES_DIR"}) {
        const char* base = std::getenv(variable);
        if (base == nullptr || *base == '\0')
            continue;
        const std::string why = zyrOthersMayChangeDirectory(base);
        if (!why.empty()) {
            std::fprintf(stderr,
                         "%s: %d The directory %s (%s) is refused: %s. Only root may write it "
                         "and the directories above it.\n",
                         gvProgramName.c_str(), cvLooseBase, base, variable, why.c_str());
            std::exit(1);
        }
    }
}

// Sizes the connection tables for the descriptor limit usable. Shares of
// the descriptors left: TCP connections 3/8, local ones 1/4, waiting ones
// 1/16 (open files 1/4, two descriptors each: the file and its directory,
// and database connections 1/16, are sized by sizeTables).
void shareDescriptors(long usable) {
    const size_t left =
        static_cast<size_t>(std::max(usable, cvLeastDescriptors) - cvFixedDescriptors);
    gvMaxTcp = std::min(cvMostConnections, left * 3 / 8);
    gvMaxLocal = std::min(cvMostConnections, left / 4);
    gvMaxParked = std::min(cvMostConnections / 4, left / 16);
    gvMaxPerPeer = std::max<size_t>(
        1, std::min(cvMostPerPeer, std::min(gvMaxTcp, gvMaxLocal) / cvPeerShareDivisor));
}

// The soft descriptor limit now (it may have been lowered under the
// running daemon); cvMostDescriptors when there is none.
long descriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= static_cast<rlim_t>(cvMostDescriptors))
        return cvMostDescriptors;
    return static_cast<long>(limit.rlim_cur);
}

// Raises the soft descriptor limit to the hard one and sizes the tables of
// connections, open files and database connections to fit below it:
// whatever they hold, the daemon still has descriptors for its own work and
// for the accept of one more. Jobs keep the limit the daemon was started
// with.
void sizeTables() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        ZYRProcess::setChildFileLimit(limit.rlim_cur);
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    long usable = cvMostDescriptors;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < static_cast<rlim_t>(usable))
        usable = static_cast<long>(limit.rlim_cur);
    if (usable < cvLeastDescriptors) {
        std::fprintf(stderr,
                     "%s: %d The descriptor limit %ld is too low to serve; the daemon needs at "
                     "least %ld.\n",
                     gvProgramName.c_str(), cvFewDescriptors, usable, cvLeastDescriptors);
        std::exit(1);
    }
    shareDescriptors(usable);
    const size_t left = static_cast<size_t>(usable - cvFixedDescriptors);
    const size_t files = std::min(cvMostFiles, left / 8);
    const size_t databases = std::min(cvMostFiles, left / 16);
    ZYRFileHandle.setLimit(static_cast<int>(files));
    zyrLimitDatabaseConnections(static_cast<int>(databases));
    ZYR_TRACE("descriptor limit %ld: %zu TCP connections (%zu of one peer, %zu waiting), %zu "
              "local ones, %zu open files, %zu database connections\n",
              usable, gvMaxTcp, gvMaxPerPeer, gvMaxParked, gvMaxLocal, files, databases);
}

// Takes the reserve descriptor when it is not held; true when it is.
bool holdReserve() {
    if (gvReserve < 0)
        gvReserve = open("/dev/null", O_RDONLY | O_CLOEXEC);
    return gvReserve >= 0;
}

// Serves a listener: the reserve makes room for the accept, and is taken
// back after it; when it cannot be, the new connection holds the last
// descriptor and is shed (watchConnections).
void acceptOn(int listener) {
    if (gvReserve >= 0) {
        close(gvReserve);
        gvReserve = -1;
    }
    svc_getreq_common(listener);
    gvDescriptorsShort = !holdReserve();
}

void init_rpc() {
    refuseWhenServed();
    const bool portGiven = std::getenv("ZYR_SERVER_PORT") != nullptr;
    if (!portGiven) {
        ZYR_TRACE("calling pmap_unset()... ");
        if (pmap_unset(gvProgram, cvVersion))
            ZYR_TRACE("successful.\n");
        else
            ZYR_TRACE("Warning: pmap_unset failed. %s\n", std::strerror(errno));
    }

    // Transports of bounded records that never block the loop: a client
    // that sends half a record, or reads no reply, holds up no one else.
    int maxRecord = cvMaxRecord;
    rpc_control(RPC_SVC_CONNMAXREC_SET, &maxRecord);
    const int tcp = listenTcp();
    gvTcp = tcp >= 0 ? svctcp_create(tcp, 0, 0) : nullptr;
    if (gvTcp == nullptr) {
        std::fprintf(stderr, "%s: cannot create tcp connection handle, Msg: %s\n",
                     gvProgramName.c_str(), std::strerror(errno));
        if (tcp >= 0)
            close(tcp);
        exit_rpc(1, 1);
    }
    const std::string path = localSocketPath();
    if (!path.empty()) {
        const int fd = listenLocal(path);
        gvLocal = fd >= 0 ? svc_vc_create(fd, 0, 0) : nullptr;
        if (gvLocal == nullptr) {
            std::fprintf(stderr, "%s: cannot create local connection handle at %s, Msg: %s\n",
                         gvProgramName.c_str(), path.c_str(), std::strerror(errno));
            if (fd >= 0)
                close(fd);
            exit_rpc(1, 1);
        }
        gvSocketPath = path;
    }

    if (svc_register(gvTcp, gvProgram, cvVersion, zyr_rpc_program_6, IPPROTO_TCP)) {
        gvPortMapped = true;
    } else {
        // An entry that a given port left in place stays; only our own goes.
        if (!portGiven)
            svc_unregister(gvProgram, cvVersion);
        ZYR_TRACE("try to register without portmap\n");
        if (!svc_register(gvTcp, gvProgram, cvVersion, zyr_rpc_program_6, 0)) {
            std::fprintf(stderr, "%s: unable to register rpc program\n", gvProgramName.c_str());
            exit_rpc(1, 1);
        }
    }
    if (gvLocal != nullptr && !svc_register(gvLocal, gvProgram, cvVersion, zyr_rpc_program_6, 0)) {
        std::fprintf(stderr, "%s: unable to register rpc program\n", gvProgramName.c_str());
        exit_rpc(1, 1);
    }

    if (ZYRServerCodePage::open(gvProgramName) != 0)
        exit_rpc(1, 1);
    zyrPrepareLoginChecks();
    gvLoginEvents = ZYRLoginWorkers::start();
}

bool isListener(int fd) {
    return (gvTcp != nullptr && fd == gvTcp->xp_fd) || (gvLocal != nullptr && fd == gvLocal->xp_fd);
}

bool isServed(int fd) {
    for (int i = 0; i < svc_max_pollfd; ++i)
        if (svc_pollfd[i].fd == fd)
            return true;
    return false;
}

// The peer a connection comes from: its address, or its uid on the local
// socket.
std::string peerOf(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return "?";
    if (address.ss_family == AF_INET) {
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&address)->sin_addr, text, sizeof text);
        return text;
    }
    ucred peer{};
    length = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0)
        return "uid " + std::to_string(peer.uid);
    return "?";
}

std::uint64_t cookieOf(int fd) {
    std::uint64_t cookie = 0;
    socklen_t length = sizeof cookie;
    if (getsockopt(fd, SOL_SOCKET, SO_COOKIE, &cookie, &length) != 0)
        return 0;
    return cookie;
}

bool isLocal(int fd) {
    int domain = AF_UNSPEC;
    socklen_t length = sizeof domain;
    return getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &length) == 0 && domain == AF_LOCAL;
}

// One procedure of the dispatch table.
struct Procedure {
    xdrproc_t argument;
    xdrproc_t result;
    char* (*run)(void*, svc_req*);
    // The user record of a procedure that authenticates its caller; null
    // for the others.
    zyr_user* (*user)(void*) = nullptr;
};

template <class A, class R, R* (*F)(A*, svc_req*)> char* invoke(void* argument, svc_req* request) {
    return reinterpret_cast<char*>(F(static_cast<A*>(argument), request));
}

template <class A, class R, R* (*F)(A*, svc_req*)>
Procedure procedure(bool_t (*argument)(XDR*, A*), bool_t (*result)(XDR*, R*)) {
    return Procedure{reinterpret_cast<xdrproc_t>(argument), reinterpret_cast<xdrproc_t>(result),
                     &invoke<A, R, F>};
}

template <class A> zyr_user* userOf(void* argument) {
    return &static_cast<A*>(argument)->user;
}

// The procedure, whose caller logs in with the record at user.
Procedure admitting(Procedure procedure, zyr_user* (*user)(void*)) {
    procedure.user = user;
    return procedure;
}

// The decoded argument of any procedure.
union Arguments {
    zyr_ft_file file;
    zyr_ft_context context;
    zyr_ft_context_buffer block;
    zyr_envvar_name variable;
    zyr_dir_name directory;
    zyr_file_name name;
    zyr_user user;
    int level;
    zyr_jb_job job;
    zyr_jb_context jobContext;
    zyr_lock_arg lock;
    zyr_db_conn_arg dbConnect;
    zyr_db_handles dbHandles;
    zyr_db_arg1 dbSchema;
    zyr_db_arg2 dbTable;
    zyr_db_part_arg dbPartitions;
};

// A request whose login is being checked beside the loop; its connection
// is not read meanwhile, and it is run and answered when the check has
// taken its time.
struct Deferred {
    SVCXPRT* transport = nullptr;
    std::uint64_t cookie = 0;
    const Procedure* procedure = nullptr;
    std::unique_ptr<Arguments> argument;
    svc_req request{};
    // The transport's authentication and verifier of the request, which
    // the library may reset once the dispatcher returns.
    SVCAUTH auth{};
    opaque_auth verifier{};
    std::shared_ptr<ZYRLoginCheck> check;
    bool hashed = false;
    // The connection was closed meanwhile: the request is dropped.
    bool abandoned = false;
};

std::map<int, Deferred> gvDeferred;

// A connection being served. A local one is its peer's from the start; a
// TCP one counts against its address until a call on it authenticates,
// and from then on against that user.
struct Served {
    std::string peer;
    std::uint64_t cookie = 0;
    bool local = false;
    Clock::time_point accepted;
    Clock::time_point active;
    // The cap it was last counted against.
    std::string cap;
    // Shut down; the RPC library drops it when it reads the end.
    bool shut = false;
    // Waits, unread, for a place of its share (a full share's places may
    // all be held by first logins under check); the order of arrival.
    bool parked = false;
    unsigned long long arrival = 0;
    // The refusals of its record already counted against its source.
    unsigned long refusalsCounted = 0;
};

// The refused logins of a TCP source, the last at last; a source whose
// logins keep failing weighs more when a full table makes one give way.
struct Penalty {
    unsigned long refusals = 0;
    Clock::time_point last;
};

std::map<std::string, Penalty> gvPenalties;

unsigned long long gvArrivals = 0;

std::map<int, Served> gvServed;

const ZYRConnection* recordOf(int fd, const Served& served) {
    return ZYRConnection::find(fd, served.cookie);
}

bool authenticated(int fd, const Served& served) {
    if (served.local)
        return true;
    const ZYRConnection* record = recordOf(fd, served);
    return record != nullptr && record->loggedIn;
}

std::string capOf(int fd, const Served& served) {
    const ZYRConnection* record = recordOf(fd, served);
    if (!served.local && record != nullptr && record->loggedIn)
        return "uid " + std::to_string(record->loginUid);
    return served.peer;
}

// A connection whose job still runs waits for it, and is not idle.
bool busy(int fd, const Served& served) {
    const ZYRConnection* record = recordOf(fd, served);
    return record != nullptr && zyr_runningjobsof(record->id) > 0;
}

// Connections of the kind counted against the cap, but for except; those
// that wait for a place hold none.
size_t countedAgainst(const std::string& cap, bool local, int except) {
    size_t n = 0;
    for (const auto& [fd, served] : gvServed)
        n += fd != except && !served.shut && !served.parked && served.local == local &&
             served.cap == cap;
    return n;
}

size_t maxOfKind(bool local) {
    return local ? gvMaxLocal : gvMaxTcp;
}

// Connections that wait for a place: of the cap, or all when cap is null.
size_t parkedOf(const std::string* cap) {
    size_t n = 0;
    for (const auto& [fd, served] : gvServed)
        n += served.parked && !served.shut && (cap == nullptr || served.cap == *cap);
    return n;
}

void shut(int fd, Served& served) {
    shutdown(fd, SHUT_RDWR);
    served.shut = true;
    const auto deferred = gvDeferred.find(fd);
    if (deferred != gvDeferred.end())
        deferred->second.abandoned = true;
}

// True when a request of the connection waits unread in its socket (one
// that was seated after waiting for a place, or whose first call came with
// its connect).
bool requestArrived(int fd) {
    int pending = 0;
    return ioctl(fd, FIONREAD, &pending) == 0 && pending > 0;
}

// A connection that may give its place to a new one: it has made no
// authenticated call (on the local socket: no call), no first login of its
// is being checked, and no request of its waits to be read; one that was
// refused before keeps no place for the check of its next try.
bool mayGiveWay(int fd, const Served& served) {
    if (served.shut || served.parked)
        return false;
    const ZYRConnection* record = recordOf(fd, served);
    if (served.local ? record != nullptr : record != nullptr && record->loggedIn)
        return false;
    if (record != nullptr && record->refusals > 0)
        return true;
    return gvDeferred.count(fd) == 0 && !requestArrived(fd);
}

bool penalised(const std::string& source) {
    const auto found = gvPenalties.find(source);
    return found != gvPenalties.end() && found->second.refusals >= cvPenaltyRefusals;
}

// The weight of the places a TCP source holds without a login: twice for
// a source whose logins keep failing.
size_t weightOf(const std::string& source, size_t places) {
    return penalised(source) ? 2 * places : places;
}

// The places each TCP source holds without a login; except is left out.
std::map<std::string, size_t> placesHeld(int except) {
    std::map<std::string, size_t> held;
    for (const auto& [fd, served] : gvServed)
        if (fd != except && !served.local && !served.shut && !served.parked &&
            !authenticated(fd, served))
            ++held[served.cap];
    return held;
}

// When a full TCP table holds no connection that gives way: the newest
// connection without a login and without a request waiting unread (its
// login may be under check) of the source that weighs most, when that
// source weighs more than the new connection's own would with the place
// taken (so that a source that holds no place gets one, and none is shed
// between equals); -1 for none.
int fairShareOf(const Served& newcomer, int fd) {
    const std::map<std::string, size_t> held = placesHeld(fd);
    const auto own = held.find(newcomer.cap);
    const size_t after = weightOf(newcomer.cap, (own != held.end() ? own->second : 0) + 1);
    int chosen = -1;
    size_t chosenWeight = 0;
    for (const auto& [other, served] : gvServed) {
        if (other == fd || served.local || served.shut || served.parked ||
            served.cap == newcomer.cap || authenticated(other, served) || requestArrived(other))
            continue;
        const size_t weight = weightOf(served.cap, held.at(served.cap));
        if (weight <= after)
            continue;
        if (chosen < 0 || weight > chosenWeight ||
            (weight == chosenWeight && served.arrival > gvServed[chosen].arrival)) {
            chosen = other;
            chosenWeight = weight;
        }
    }
    return chosen;
}

// Counts the refused logins of the connections against their sources, and
// forgets the sources whose penalty time is over.
void notePenalties(const Clock::time_point now) {
    for (auto& [fd, served] : gvServed) {
        if (served.local)
            continue;
        const ZYRConnection* record = recordOf(fd, served);
        if (record == nullptr || record->refusals <= served.refusalsCounted)
            continue;
        Penalty& penalty = gvPenalties[served.peer];
        penalty.refusals += record->refusals - served.refusalsCounted;
        penalty.last = now;
        served.refusalsCounted = record->refusals;
    }
    for (auto it = gvPenalties.begin(); it != gvPenalties.end();)
        it = now - it->second.last >= gvLoginTime * cvPenaltyLoginTimes ? gvPenalties.erase(it)
                                                                        : std::next(it);
}

// The connection of the kind (and of the cap, when one is given) that gives
// way to a new one: a refused one before the others, the oldest first; -1
// for none.
int givingWay(bool local, const std::string* cap, int except) {
    int chosen = -1;
    bool chosenRefused = false;
    Clock::time_point chosenSince{};
    for (const auto& [fd, served] : gvServed) {
        if (fd == except || served.local != local || (cap != nullptr && served.cap != *cap) ||
            !mayGiveWay(fd, served))
            continue;
        const ZYRConnection* record = recordOf(fd, served);
        const bool refused = record != nullptr && record->refusals > 0;
        if (chosen < 0 || (refused && !chosenRefused) ||
            (refused == chosenRefused && served.accepted < chosenSince)) {
            chosen = fd;
            chosenRefused = refused;
            chosenSince = served.accepted;
        }
    }
    return chosen;
}

// Connections of the kind that hold a place, but for except.
size_t openOfKind(bool local, int except) {
    size_t open = 0;
    for (const auto& [other, entry] : gvServed)
        open += other != except && !entry.shut && !entry.parked && entry.local == local;
    return open;
}

// Makes room for the new connection at fd within the limit of its kind and
// within its cap; false when every place is held by a connection that keeps
// it.
bool makeRoom(int fd, const Served& served) {
    if (countedAgainst(served.cap, served.local, fd) >= gvMaxPerPeer) {
        const int other = givingWay(served.local, &served.cap, fd);
        if (other < 0)
            return false;
        ZYR_TRACE("a new connection from %s takes the place of an unused one\n",
                  served.peer.c_str());
        shut(other, gvServed[other]);
    }
    if (openOfKind(served.local, fd) >= maxOfKind(served.local)) {
        int other = givingWay(served.local, nullptr, fd);
        if (other >= 0) {
            ZYR_TRACE("a new connection from %s takes the place of an unused one from %s\n",
                      served.peer.c_str(), gvServed[other].peer.c_str());
        } else if (!served.local && (other = fairShareOf(served, fd)) >= 0) {
            ZYR_TRACE("a new connection from %s takes a place of %s, which holds more\n",
                      served.peer.c_str(), gvServed[other].peer.c_str());
        } else {
            return false;
        }
        shut(other, gvServed[other]);
    }
    return true;
}

// Sheds unused connections (the oldest first) until each kind fits its
// table: the tables shrink when the descriptor limit drops under the
// running daemon.
void fitTables() {
    for (const bool local : {false, true}) {
        while (openOfKind(local, -1) > maxOfKind(local)) {
            const int other = givingWay(local, nullptr, -1);
            if (other < 0)
                break;
            ZYR_TRACE("descriptors short, closing an unused connection from %s\n",
                      gvServed[other].peer.c_str());
            shut(other, gvServed[other]);
        }
    }
}

// Gives the places that have come free to the connections waiting for
// one, the longest waiting first.
void seatParked() {
    std::vector<std::pair<unsigned long long, int>> waiting;
    for (const auto& [fd, served] : gvServed)
        if (served.parked && !served.shut)
            waiting.emplace_back(served.arrival, fd);
    std::sort(waiting.begin(), waiting.end());
    for (const auto& [arrival, fd] : waiting) {
        Served& served = gvServed[fd];
        if (makeRoom(fd, served))
            served.parked = false;
    }
}

// Takes note of the connections the RPC library accepted since the last
// look and of those that were active. A new one past a cap takes the place
// of one that has not used its own (makeRoom); when every place of its
// share is held (by first logins under check), it waits unread for the
// first that comes free, within a bound, so that connections that fail
// their logins and reconnect at once line up behind it; else it is shut
// down at once (the library then drops it as a connection its client
// closed). So is one that has not authenticated within the login time or
// has been idle for the idle time.
void watchConnections(const std::set<int>& active) {
    const Clock::time_point now = Clock::now();
    std::set<int> current;
    for (int i = 0; i < svc_max_pollfd; ++i) {
        const int fd = svc_pollfd[i].fd;
        if (fd >= 0 && (gvTcp == nullptr || fd != gvTcp->xp_fd) &&
            (gvLocal == nullptr || fd != gvLocal->xp_fd))
            current.insert(fd);
    }
    for (auto it = gvServed.begin(); it != gvServed.end();) {
        const bool same = current.count(it->first) != 0 && cookieOf(it->first) == it->second.cookie;
        it = same ? std::next(it) : gvServed.erase(it);
    }
    notePenalties(now);
    // Those that waited are seated before the new ones are placed.
    seatParked();
    for (const int fd : current) {
        auto found = gvServed.find(fd);
        if (found != gvServed.end()) {
            if (active.count(fd) != 0)
                found->second.active = now;
            continue;
        }
        Served served;
        served.peer = peerOf(fd);
        served.cookie = cookieOf(fd);
        served.local = isLocal(fd);
        served.accepted = now;
        served.active = now;
        served.cap = served.peer;
        served.arrival = ++gvArrivals;
        int givesWay = -1;
        if (gvDescriptorsShort) {
            // The limit may have dropped: the tables shrink to it, and an
            // unused connection gives its descriptor to the reserve.
            shareDescriptors(descriptorLimit());
            fitTables();
            givesWay = givingWay(served.local, nullptr, fd);
            if (givesWay >= 0) {
                ZYR_TRACE("descriptors short, a new connection from %s takes the place of an "
                          "unused one from %s\n",
                          served.peer.c_str(), gvServed[givesWay].peer.c_str());
                shut(givesWay, gvServed[givesWay]);
                gvDescriptorsShort = false;
            }
        }
        if (givesWay < 0 && gvDescriptorsShort) {
            // It holds the descriptor the reserve needs back.
            ZYR_TRACE("no descriptor left, refusing a connection from %s\n", served.peer.c_str());
            shut(fd, served);
        } else if (!makeRoom(fd, served)) {
            if (parkedOf(nullptr) < gvMaxParked && parkedOf(&served.cap) < gvMaxPerPeer) {
                ZYR_TRACE("a new connection from %s waits for a place\n", served.peer.c_str());
                served.parked = true;
            } else {
                ZYR_TRACE("too many connections, refusing one from %s\n", served.peer.c_str());
                shut(fd, served);
            }
        }
        gvServed.emplace(fd, served);
    }
    for (auto& [fd, served] : gvServed) {
        if (served.shut)
            continue;
        if (served.parked) {
            if (now - served.accepted >= gvLoginTime) {
                ZYR_TRACE("no place within %lld s, closing a connection from %s\n",
                          static_cast<long long>(gvLoginTime.count()), served.peer.c_str());
                served.parked = false;
                shut(fd, served);
            }
            continue;
        }
        const std::string cap = capOf(fd, served);
        if (cap != served.cap) {
            served.cap = cap;
            if (countedAgainst(cap, served.local, fd) >= gvMaxPerPeer) {
                ZYR_TRACE("too many connections of %s, closing one from %s\n", cap.c_str(),
                          served.peer.c_str());
                shut(fd, served);
                continue;
            }
        }
        if (gvDeferred.count(fd) != 0) {
            // Its login is being checked.
        } else if (!authenticated(fd, served)) {
            if (now - served.accepted >= gvLoginTime) {
                ZYR_TRACE("no authenticated call within %lld s, closing a connection from %s\n",
                          static_cast<long long>(gvLoginTime.count()), served.peer.c_str());
                shut(fd, served);
            }
        } else if (busy(fd, served)) {
            served.active = now;
        } else if (now - served.active >= gvIdleTime) {
            ZYR_TRACE("idle for %lld s, closing a connection of %s\n",
                      static_cast<long long>(gvIdleTime.count()), served.cap.c_str());
            shut(fd, served);
        }
    }
}

Clock::time_point dueOf(const Deferred& deferred);
void answerLogins();

// How long the loop may wait before a connection's time is up or a
// checked login is to be answered; null when nothing has a time.
const timespec* untilNextDeadline(timespec& wait) {
    bool any = false;
    Clock::time_point next{};
    for (const auto& [fd, served] : gvServed) {
        if (served.shut || gvDeferred.count(fd) != 0)
            continue;
        const Clock::time_point due =
            authenticated(fd, served) ? served.active + gvIdleTime : served.accepted + gvLoginTime;
        if (!any || due < next)
            next = due;
        any = true;
    }
    for (const auto& [fd, deferred] : gvDeferred) {
        const Clock::time_point due = dueOf(deferred);
        if (due == Clock::time_point::max())
            continue;
        if (!any || due < next)
            next = due;
        any = true;
    }
    if (!any)
        return nullptr;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()) +
                      std::chrono::milliseconds(1);
    const long long ms = left.count() > 0 ? left.count() : 0;
    wait.tv_sec = static_cast<time_t>(ms / 1000);
    wait.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    return &wait;
}

// Drops the connections that have been shut down and whose end the RPC
// library has not read yet: a request sent before the shutdown is read
// (and not run), then the end.
void reapShut() {
    std::vector<int> shutFds;
    for (const auto& [fd, served] : gvServed)
        if (served.shut && gvDeferred.count(fd) == 0)
            shutFds.push_back(fd);
    for (const int fd : shutFds) {
        for (int tries = 0; tries < 4 && isServed(fd); ++tries)
            svc_getreq_common(fd);
        if (!isServed(fd)) {
            ZYRConnection::closed(fd);
            gvServed.erase(fd);
        }
    }
}

// poll() takes no more entries than the descriptor limit, which may have
// dropped under the running daemon: the tables shrink to it, the unused
// connections beyond them are shed and dropped, and when the connections
// that keep their places still hold more, each poll looks at a window of
// them in turn.
void fitPoll(std::vector<pollfd>& descriptors, size_t extra) {
    const auto fits = [&] {
        return descriptors.size() + extra <= static_cast<size_t>(descriptorLimit());
    };
    if (fits())
        return;
    shareDescriptors(descriptorLimit());
    fitTables();
    reapShut();
    std::vector<pollfd> open;
    for (const pollfd& descriptor : descriptors)
        if (descriptor.fd >= 0 && isServed(descriptor.fd))
            open.push_back(descriptor);
    descriptors.swap(open);
    if (fits())
        return;
    static size_t next = 0;
    const size_t window =
        static_cast<size_t>(std::max(1L, descriptorLimit() - static_cast<long>(extra)));
    next %= descriptors.size();
    std::rotate(descriptors.begin(), descriptors.begin() + static_cast<long>(next),
                descriptors.end());
    descriptors.resize(window);
    next += window;
}

// The service loop: one request at a time; after each descriptor is
// served, a connection the RPC library has let go is dropped with what was
// bound to it. A connection whose login is being checked is not read until
// it has been answered.
void serve(const sigset_t& waitMask) {
    bool refitted = false;
    for (;;) {
        if (gvStop)
            exit_rpc(0, 1);
        std::vector<pollfd> descriptors(svc_pollfd, svc_pollfd + svc_max_pollfd);
        // Without the reserve no accept is tried: the connections shed
        // meanwhile give it back.
        const bool reserved = holdReserve();
        for (pollfd& descriptor : descriptors) {
            if (descriptor.fd < 0)
                continue;
            const auto served = gvServed.find(descriptor.fd);
            if (gvDeferred.count(descriptor.fd) != 0)
                descriptor.fd = -1;
            else if (isListener(descriptor.fd) && !reserved)
                descriptor.fd = -1;
            else if (served != gvServed.end() && served->second.parked)
                // Only its going away is looked at while it waits.
                descriptor.events = POLLRDHUP;
        }
        fitPoll(descriptors, gvLoginEvents >= 0 ? 1 : 0);
        if (gvLoginEvents >= 0)
            descriptors.push_back(pollfd{gvLoginEvents, POLLIN, 0});
        timespec wait{};
        const int ready =
            ppoll(descriptors.data(), descriptors.size(), untilNextDeadline(wait), &waitMask);
        // EINVAL: the limit dropped after it was looked at; the next round
        // fits the poll to it.
        refitted = ready < 0 && errno == EINVAL && !refitted;
        if (ready < 0) {
            if (errno == EINTR || refitted)
                continue;
            std::fprintf(stderr, "%s: svc_run() returned, Msg: %s\n", gvProgramName.c_str(),
                         std::strerror(errno));
            exit_rpc(1, 1);
        }
        if (gvLoginEvents >= 0)
            descriptors.pop_back();
        std::set<int> active;
        for (const pollfd& descriptor : descriptors) {
            if (descriptor.fd < 0 || descriptor.revents == 0)
                continue;
            if (isListener(descriptor.fd)) {
                acceptOn(descriptor.fd);
                continue;
            }
            const auto served = gvServed.find(descriptor.fd);
            if (served != gvServed.end() && served->second.parked) {
                served->second.parked = false;
                shut(descriptor.fd, served->second);
                continue;
            }
            svc_getreq_common(descriptor.fd);
            if (!isServed(descriptor.fd))
                ZYRConnection::closed(descriptor.fd);
            else
                active.insert(descriptor.fd);
        }
        answerLogins();
        watchConnections(active);
    }
}

// Numbers without a procedure get the RPC library's no-procedure error.
const Procedure* find(unsigned long number) {
    static const Procedure table[] = {
        admitting(procedure<zyr_ft_file, zyr_ft_context, zyr_rpc_openfile_6_svc>(
                      xdr_zyr_ft_file, xdr_zyr_ft_context),
                  &userOf<zyr_ft_file>),
        procedure<zyr_ft_context, zyr_ft_context, zyr_rpc_closefile_6_svc>(xdr_zyr_ft_context,
                                                                           xdr_zyr_ft_context),
        procedure<zyr_ft_context, zyr_ft_buffer, zyr_rpc_readfile_6_svc>(xdr_zyr_ft_context,
                                                                         xdr_zyr_ft_buffer),
        procedure<zyr_ft_context_buffer, zyr_ft_context, zyr_rpc_writefile_6_svc>(
            xdr_zyr_ft_context_buffer, xdr_zyr_ft_context),
        admitting(procedure<zyr_ft_file, int, zyr_rpc_createfile_6_svc>(xdr_zyr_ft_file, xdr_int),
                  &userOf<zyr_ft_file>),
        admitting(procedure<zyr_envvar_name, zyr_envvar_contents, zyr_rpc_getenv_6_svc>(
                      xdr_zyr_envvar_name, xdr_zyr_envvar_contents),
                  &userOf<zyr_envvar_name>),
        admitting(procedure<zyr_dir_name, zyr_rc_int, zyr_rpc_checkdir_6_svc>(xdr_zyr_dir_name,
                                                                              xdr_zyr_rc_int),
                  &userOf<zyr_dir_name>),
        admitting(procedure<zyr_dir_name, int, zyr_rpc_makedir_6_svc>(xdr_zyr_dir_name, xdr_int),
                  &userOf<zyr_dir_name>),
        admitting(
            procedure<zyr_file_name, int, zyr_rpc_checkfile_6_svc>(xdr_zyr_file_name, xdr_int),
            &userOf<zyr_file_name>),
        admitting(
            procedure<zyr_file_name, int, zyr_rpc_deletefile_6_svc>(xdr_zyr_file_name, xdr_int),
            &userOf<zyr_file_name>),
        admitting(
            procedure<zyr_file_name, int, zyr_rpc_deletefiles_6_svc>(xdr_zyr_file_name, xdr_int),
            &userOf<zyr_file_name>),
        admitting(procedure<zyr_user, zyr_rc_int, zyr_rpc_getplatform_6_svc>(xdr_zyr_user,
                                                                             xdr_zyr_rc_int),
                  // Only a record of some length names a caller here.
                  [](void* argument) {
                      zyr_user* user = static_cast<zyr_user*>(argument);
                      return user->user_name.user_name_len >= 3 && user->password.password_len >= 3
                                 ? user
                                 : nullptr;
                  }),
        admitting(procedure<zyr_file_name, zyr_rc_int, zyr_rpc_fl_partitions_6_svc>(
                      xdr_zyr_file_name, xdr_zyr_rc_int),
                  &userOf<zyr_file_name>),
        admitting(procedure<zyr_dir_name, zyr_dir_result, zyr_rpc_listdir_6_svc>(
                      xdr_zyr_dir_name, xdr_zyr_dir_result),
                  &userOf<zyr_dir_name>),
        procedure<int, int, zyr_rpc_settrace_6_svc>(xdr_int, xdr_int),
        admitting(procedure<zyr_jb_job, zyr_jb_context, zyr_rpc_startjob_6_svc>(xdr_zyr_jb_job,
                                                                                xdr_zyr_jb_context),
                  &userOf<zyr_jb_job>),
        procedure<zyr_jb_context, zyr_jb_context, zyr_rpc_cleanupjob_6_svc>(xdr_zyr_jb_context,
                                                                            xdr_zyr_jb_context),
        procedure<zyr_jb_context, zyr_jb_context, zyr_rpc_abortjob_6_svc>(xdr_zyr_jb_context,
                                                                          xdr_zyr_jb_context),
        procedure<zyr_jb_context, zyr_jb_state, zyr_rpc_getjobstate_6_svc>(xdr_zyr_jb_context,
                                                                           xdr_zyr_jb_state),
        admitting(procedure<zyr_lock_arg, int, zyr_rpc_lockfile_6_svc>(xdr_zyr_lock_arg, xdr_int),
                  [](void* argument) { return &static_cast<zyr_lock_arg*>(argument)->file.user; }),
        admitting(procedure<zyr_lock_arg, int, zyr_rpc_unlockfile_6_svc>(xdr_zyr_lock_arg, xdr_int),
                  [](void* argument) { return &static_cast<zyr_lock_arg*>(argument)->file.user; }),
        procedure<zyr_user, zyr_db_result, zyr_rpc_db_servers_6_svc>(xdr_zyr_user,
                                                                     xdr_zyr_db_result),
        procedure<zyr_db_conn_arg, zyr_db_context, zyr_rpc_db_connect_6_svc>(xdr_zyr_db_conn_arg,
                                                                             xdr_zyr_db_context),
        procedure<zyr_db_handles, zyr_db_context, zyr_rpc_db_disconnect_6_svc>(xdr_zyr_db_handles,
                                                                               xdr_zyr_db_context),
        procedure<zyr_db_handles, zyr_db_result, zyr_rpc_db_schemas_6_svc>(xdr_zyr_db_handles,
                                                                           xdr_zyr_db_result),
        procedure<zyr_db_arg1, zyr_db_result, zyr_rpc_db_tables_6_svc>(xdr_zyr_db_arg1,
                                                                       xdr_zyr_db_result),
        procedure<zyr_db_arg2, zyr_db_col_result, zyr_rpc_db_columns_6_svc>(xdr_zyr_db_arg2,
                                                                            xdr_zyr_db_col_result),
        procedure<zyr_db_handles, zyr_db_info, zyr_rpc_db_info_6_svc>(xdr_zyr_db_handles,
                                                                      xdr_zyr_db_info),
        admitting(procedure<zyr_db_part_arg, zyr_db_int, zyr_rpc_db_partitions_6_svc>(
                      xdr_zyr_db_part_arg, xdr_zyr_db_int),
                  &userOf<zyr_db_part_arg>),
    };
    switch (number) {
    case ZYR_RPC_OPENFILE:
        return &table[0];
    case ZYR_RPC_CLOSEFILE:
        return &table[1];
    case ZYR_RPC_READFILE:
        return &table[2];
    case ZYR_RPC_WRITEFILE:
        return &table[3];
    case ZYR_RPC_CREATEFILE:
        return &table[4];
    case ZYR_RPC_GETENV:
        return &table[5];
    case ZYR_RPC_CHECKDIR:
        return &table[6];
    case ZYR_RPC_MAKEDIR:
        return &table[7];
    case ZYR_RPC_CHECKFILE:
        return &table[8];
    case ZYR_RPC_DELETEFILE:
        return &table[9];
    case ZYR_RPC_DELETEFILES:
        return &table[10];
    case ZYR_RPC_GETPLATFORM:
        return &table[11];
    case ZYR_RPC_FL_PARTITIONS:
        return &table[12];
    case ZYR_RPC_LISTDIR:
        return &table[13];
    case ZYR_RPC_SETTRACE:
        return &table[14];
    case ZYR_RPC_STARTJOB:
        return &table[15];
    case ZYR_RPC_CLEANUPJOB:
        return &table[16];
    case ZYR_RPC_ABORTJOB:
        return &table[17];
    case ZYR_RPC_GETJOBSTATE:
        return &table[18];
    case ZYR_RPC_LOCKFILE:
        return &table[19];
    case ZYR_RPC_UNLOCKFILE:
        return &table[20];
    case ZYR_RPC_DB_SERVERS:
        return &table[21];
    case ZYR_RPC_DB_CONNECT:
        return &table[22];
    case ZYR_RPC_DB_DISCONNECT:
        return &table[23];
    case ZYR_RPC_DB_SCHEMAS:
        return &table[24];
    case ZYR_RPC_DB_TABLES:
        return &table[25];
    case ZYR_RPC_DB_COLUMNS:
        return &table[26];
    case ZYR_RPC_DB_INFO:
        return &table[27];
    case ZYR_RPC_DB_PARTITIONS:
        return &table[28];
    default:
        return nullptr;
    }
}

// Runs the procedure and sends its reply; the daemon ends when it could
// not take its own identity back.
void runProcedure(svc_req* request, SVCXPRT* transport, const Procedure& procedure,
                  void* argument) {
    char* result = nullptr;
    try {
        result = procedure.run(argument, request);
    } catch (...) {
        result = nullptr;
        svcerr_systemerr(transport);
    }
    if (result != nullptr && !svc_sendreply(transport, procedure.result, result))
        svcerr_systemerr(transport);
    // Serving on under a caller's identity would serve later callers wrongly.
    if (zyrIdentityLost()) {
        std::fprintf(stderr, "%s: cannot return to the daemon's own identity, ending\n",
                     gvProgramName.c_str());
        exit_rpc(1, 1);
    }
}

// Hands the password check of a request to the workers; false when the
// request carries no password to check (it is run at once).
bool deferLogin(svc_req* request, SVCXPRT* transport, const Procedure* procedure,
                std::unique_ptr<Arguments>& argument) {
    const zyr_user* user = procedure->user(argument.get());
    auto check = std::make_shared<ZYRLoginCheck>();
    if (user == nullptr || !zyrPrepareLoginCheck(*user, *check))
        return false;
    const int fd = transport->xp_fd;
    Deferred deferred;
    deferred.transport = transport;
    deferred.cookie = cookieOf(fd);
    deferred.procedure = procedure;
    deferred.argument = std::move(argument);
    // The credential's body lives in the library's frame of this request;
    // a password login reads none of it.
    deferred.request.rq_prog = request->rq_prog;
    deferred.request.rq_vers = request->rq_vers;
    deferred.request.rq_proc = request->rq_proc;
    deferred.request.rq_cred.oa_flavor = request->rq_cred.oa_flavor;
    deferred.request.rq_xprt = transport;
    deferred.auth = SVC_XP_AUTH(transport);
    deferred.verifier = transport->xp_verf;
    deferred.check = check;
    // The connection's record is made now, with the transport it has.
    ZYRConnection::of(request);
    gvDeferred.emplace(fd, std::move(deferred));
    ZYRLoginWorkers::submit(peerOf(fd), std::move(check));
    return true;
}

// When the deferred request at fd may be answered; max() while its hashing
// runs.
Clock::time_point dueOf(const Deferred& deferred) {
    if (!deferred.hashed)
        return Clock::time_point::max();
    return deferred.check->start + deferred.check->hold;
}

// Takes note of the ended hashings and runs the deferred requests whose
// checks have taken their time.
void answerLogins() {
    if (gvLoginEvents < 0)
        return;
    for (const auto& check : ZYRLoginWorkers::finished()) {
        for (auto& [fd, deferred] : gvDeferred)
            if (deferred.check == check) {
                deferred.hashed = true;
                zyrEndLoginCheck(*check);
            }
    }
    const Clock::time_point now = Clock::now();
    for (auto it = gvDeferred.begin(); it != gvDeferred.end();) {
        if (dueOf(it->second) > now) {
            ++it;
            continue;
        }
        Deferred deferred = std::move(it->second);
        const int fd = it->first;
        it = gvDeferred.erase(it);
        const auto served = gvServed.find(fd);
        const bool same = !deferred.abandoned && isServed(fd) && cookieOf(fd) == deferred.cookie &&
                          served != gvServed.end() && !served->second.shut;
        if (same) {
            SVC_XP_AUTH(deferred.transport) = deferred.auth;
            deferred.transport->xp_verf = deferred.verifier;
            zyrUseLoginVerdict(deferred.check.get());
            runProcedure(&deferred.request, deferred.transport, *deferred.procedure,
                         deferred.argument.get());
            zyrUseLoginVerdict(nullptr);
            if (served->second.shut == false)
                served->second.active = Clock::now();
        }
        xdr_free(deferred.procedure->argument, reinterpret_cast<char*>(deferred.argument.get()));
    }
}
} // namespace

void exit_rpc(int status, int exitFlag) {
    // Uploads under way are dropped with their temporaries.
    zyrDropAllFiles();
    zyrCloseAllDatabases();
    if (gvPortMapped) {
        pmap_unset(gvProgram, cvVersion);
        svc_unregister(gvProgram, cvVersion);
        gvPortMapped = false;
    }
    if (gvTcp != nullptr) {
        svc_destroy(gvTcp);
        gvTcp = nullptr;
    }
    if (gvLocal != nullptr) {
        svc_destroy(gvLocal);
        gvLocal = nullptr;
    }
    if (!gvSocketPath.empty()) {
        unlink(gvSocketPath.c_str());
        gvSocketPath.clear();
    }
    if (exitFlag != 0)
        std::exit(status);
}

void zyrFreeArguments(SVCXPRT* transport, xdrproc_t filter, void* arguments) {
    if (!svc_freeargs(transport, filter, static_cast<char*>(arguments))) {
        std::fprintf(stderr, "unable to free arguments\n");
        std::exit(1);
    }
}

void zyr_rpc_program_6(svc_req* request, SVCXPRT* transport) {
    // The job ends the child-exit handler saw since the last request.
    zyrFlushJobTrace();

    if (request->rq_proc == NULLPROC) {
        // xdr_void takes no arguments; void (*)() converts to the filter type
        // without a warning.
        svc_sendreply(transport,
                      reinterpret_cast<xdrproc_t>(reinterpret_cast<void (*)()>(xdr_void)), nullptr);
        return;
    }
    const Procedure* procedure = find(request->rq_proc);
    if (procedure == nullptr) {
        svcerr_noproc(transport);
        return;
    }
    // A client waits for the answer of its login before its next call; one
    // that sends on meanwhile is no client of ours.
    const auto deferred = gvDeferred.find(transport->xp_fd);
    if (deferred != gvDeferred.end()) {
        deferred->second.abandoned = true;
        shutdown(transport->xp_fd, SHUT_RDWR);
        return;
    }
    // A request that a connection sent before it was shut down (while it
    // waited for a place, say) is not run: nobody would get its answer.
    const auto served = gvServed.find(transport->xp_fd);
    if (served != gvServed.end() && served->second.shut &&
        served->second.cookie == cookieOf(transport->xp_fd))
        return;
    auto argument = std::make_unique<Arguments>();
    std::memset(argument.get(), 0, sizeof(Arguments));
    char* decoded = reinterpret_cast<char*>(argument.get());
    if (!svc_getargs(transport, procedure->argument, decoded)) {
        svcerr_decode(transport);
        svc_freeargs(transport, procedure->argument, decoded);
        return;
    }
    if (procedure->user != nullptr && gvLoginEvents >= 0 &&
        deferLogin(request, transport, procedure, argument))
        return;
    runProcedure(request, transport, *procedure, argument.get());
    zyrFreeArguments(transport, procedure->argument, argument.get());
}

int zyrsrvdMain(int argc, char** argv) {
    // A descriptor inherited from whoever started the daemon would be
    // reachable by every client.
    zyrCloseInheritedDescriptors();
    if (argc > 0 && argv[0] != nullptr)
        gvProgramName = argv[0];
    if (!parseOptions(argc, argv)) {
        usage();
        return 1;
    }
    if (geteuid() != 0) {
        std::fprintf(stderr,
                     "Varnholt server %s must be run by uid=0, you tried to start it by effective "
                     "uid=%d\n",
                     gvProgramName.c_str(), static_cast<int>(geteuid()));
        return 1;
    }
    // Every setting is checked before the port mapper or a lock is touched.
    sockaddr_in listenOn{};
    if (!readProgram() || !readSeconds("ZYR_SERVER_LOGIN_TIMEOUT", gvLoginTime) ||
        !readSeconds("ZYR_SERVER_IDLE_TIMEOUT", gvIdleTime) || !tcpAddress(listenOn))
        return 1;

    // A client that goes away while its reply is written must not end the
    // daemon; the stop signals are taken only while the loop waits.
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction stop {};
    stop.sa_handler = onStop;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    sigset_t blocked, waitMask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGINT);
    sigprocmask(SIG_BLOCK, &blocked, &waitMask);
    sigdelset(&waitMask, SIGTERM);
    sigdelset(&waitMask, SIGINT);

    const time_t now = std::time(nullptr);
    std::printf("Varnholt server %s (RPC program number %lu, RPC program version %lu) started at "
                "time %s",
                gvProgramName.c_str(), gvProgram, cvVersion, std::ctime(&now));
    std::fflush(stdout);

    refuseLooseDirectories();
    sizeTables();
    init_rfile();
    init_rjobprocs();
    init_rpc();
    ZYR_TRACE("init_rpc() Done.\n");
    serve(waitMask);
    return 1;
}
