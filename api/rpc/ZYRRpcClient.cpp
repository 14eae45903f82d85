// The cached RPC client of the API library: creation over TCP or the
// daemon's local socket, destruction, time-outs and the checks of the call
// pattern.
#include "api/rpc/ZYRRpcClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

CLIENT* cl = nullptr;

namespace {
// The client a login was accepted on, and for whom.
CLIENT* gvLoginClient = nullptr;
std::string gvLoginUser;

constexpr unsigned long cvVersion = 6;
constexpr const char* cvDefaultSocket = "/run/zyrsrvd.sock";

bool isEmpty(const char* text) {
    return text == nullptr || *text == '\0';
}

// A loopback address or one of this machine's interface addresses.
bool isThisMachine(const in_addr& address) {
    if ((ntohl(address.s_addr) >> 24) == 127)
        return true;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    for (ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next) {
        if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            found = in->sin_addr.s_addr == address.s_addr;
        }
    }
    freeifaddrs(list);
    return found;
}

// The daemon's local socket, when one exists at the configured path.
bool localSocket(sockaddr_un& address) {
    const char* path = std::getenv("ZYR_SERVER_SOCKET");
    if (path == nullptr)
        path = cvDefaultSocket;
    if (*path == '\0' || std::strlen(path) >= sizeof address.sun_path)
        return false;
    struct stat status;
    if (stat(path, &status) != 0 || !S_ISSOCK(status.st_mode))
        return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_LOCAL;
    std::strcpy(address.sun_path, path);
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

void setCreationError(clnt_stat status, int error, const char* host, char** errorText) {
    rpc_createerr.cf_stat = status;
    rpc_createerr.cf_error.re_errno = error;
    if (errorText != nullptr)
        *errorText = clnt_spcreateerror(host);
}
} // namespace

void openRpc(CLIENT** client, int credentials, const char* host, const char* user,
             char** errorText) {
    if (std::getenv("ZYR_DEBUG") != nullptr) {
        std::printf("openRpc: host=%s, user=%s, creds=%d\n", host != nullptr ? host : "",
                    user != nullptr ? user : "", credentials);
        std::fflush(stdout);
    }
    *client = nullptr;
    if (host == nullptr)
        host = "";

    in_addr address{};
    if (const hostent* entry = gethostbyname(host)) {
        if (entry->h_addrtype != AF_INET || entry->h_addr_list[0] == nullptr) {
            setCreationError(RPC_SYSTEMERROR, EAFNOSUPPORT, host, errorText);
            return;
        }
        std::memcpy(&address, entry->h_addr_list[0], sizeof address);
    } else if (inet_aton(host, &address) == 0) {
        // A dotted address needs no name; anything else is unknown.
        setCreationError(RPC_UNKNOWNHOST, 0, host, errorText);
        return;
    }

    const unsigned long program = zyrRpcProgram();
    const bool systemCredential = credentials != 0 && isEmpty(user);
    CLIENT* created = nullptr;
    sockaddr_un local;
    if (systemCredential && isThisMachine(address) && localSocket(local)) {
        int socket = RPC_ANYSOCK;
        created = clntunix_create(&local, program, cvVersion, &socket, 0, 0);
    } else {
        unsigned short port = 0;
        if (const char* text = std::getenv("ZYR_SERVER_PORT"))
            parsePort(text, port);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_addr = address;
        server.sin_port = htons(port);
        int socket = RPC_ANYSOCK;
        created = clnttcp_create(&server, program, cvVersion, &socket, 0, 0);
    }
    if (created == nullptr) {
        if (errorText != nullptr)
            *errorText = clnt_spcreateerror(host);
        return;
    }
    if (const char* seconds = std::getenv("ZYR_CS_TIMEOUT"))
        setTimeout(created, seconds);
    if (systemCredential) {
        AUTH* unixAuth = authunix_create_default();
        if (unixAuth == nullptr) {
            std::fprintf(stderr, "Warning: CSAPI UNIX credentials could not be created.\n");
        } else {
            auth_destroy(created->cl_auth);
            created->cl_auth = unixAuth;
        }
    }
    *client = created;
}

void closeRpc(CLIENT** client) {
    if (client == nullptr || *client == nullptr)
        return;
    if (*client == gvLoginClient) {
        gvLoginClient = nullptr;
        gvLoginUser.clear();
    }
    if ((*client)->cl_auth != nullptr)
        auth_destroy((*client)->cl_auth);
    (*client)->cl_auth = nullptr;
    clnt_destroy(*client);
    *client = nullptr;
}

void closeConnection() {
    closeRpc(&cl);
}

void setTimeout(CLIENT* client, const char* seconds) {
    if (seconds == nullptr)
        return;
    setTimeoutInt(client, std::atoi(seconds));
}

void setTimeoutInt(CLIENT* client, int seconds) {
    if (client == nullptr)
        return;
    timeval wait{};
    wait.tv_sec = seconds;
    wait.tv_usec = 0;
    clnt_control(client, CLSET_TIMEOUT, reinterpret_cast<char*>(&wait));
}

int getTimeout(CLIENT* client) {
    if (client == nullptr)
        return 0;
    timeval wait{};
    if (!clnt_control(client, CLGET_TIMEOUT, reinterpret_cast<char*>(&wait)))
        return 0;
    return static_cast<int>(wait.tv_sec);
}

void zyrRpcNoteLogin(const char* user) {
    gvLoginClient = cl;
    gvLoginUser = user != nullptr ? user : "";
}

bool zyrRpcLoginSeen(const char* user) {
    return cl != nullptr && cl == gvLoginClient && gvLoginUser == (user != nullptr ? user : "");
}

bool zyrRpcConnectionAlive(CLIENT* client) {
    int fd = -1;
    if (client == nullptr || !clnt_control(client, CLGET_FD, reinterpret_cast<char*>(&fd)) ||
        fd < 0)
        return false;
    char byte;
    const ssize_t n = recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n == 0)
        return false;
    if (n < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    return true;
}

bool zyrRpcCallNotSent(CLIENT* client) {
    rpc_err error{};
    clnt_geterr(client, &error);
    return error.re_status == RPC_CANTENCODEARGS || error.re_status == RPC_CANTSEND;
}

bool zyrRpcMayResend(int procedure) {
    switch (procedure) {
    case 1:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    // A lock create carries its token: sent again, it finds its own lock.
    case 30:
        return true;
    default:
        return false;
    }
}

void zyrRpcFreeResult(xdrproc_t filter, void* result, const char* stubName) {
    if (cl == nullptr || result == nullptr)
        return;
    if (!clnt_freeres(cl, filter, static_cast<char*>(result))) {
        const std::string text = std::string("clnt_freeres() after ") + stubName + "() failed";
        clnt_perror(cl, text.c_str());
    }
}
