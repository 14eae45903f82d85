// zyrrpc_probe: one environment look-up from the process it runs in, for
// the server tests that need a caller of another identity than root.
//
//   zyrrpc_probe raw NAME [UID]  getenv over the daemon's local socket
//                                (ZYR_SERVER_SOCKET) with the process's own
//                                AUTH_UNIX credential, or one claiming UID;
//                                prints the reply code and value.
//   zyrrpc_probe api NAME [USER] getRemoteEnv on 127.0.0.1 with USER and
//                                the password in ZYR_PASSWORD (default:
//                                both empty); prints the result number and
//                                value (for 256, the place it names).
#include "api/rpc/ZYRCodePage.h"
#include "api/rpc/ZYRPassword.h"
#include "api/rpc/ZYRRemoteCalls.h"
#include "api/rpc/ZYRRpcClient.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/un.h>
#include <unistd.h>

namespace {
char* network(const char* text, u_int& length) {
    char* bytes = const_cast<char*>(text);
    unsigned n = 0;
    if (toUCS(bytes, n) != 0)
        std::exit(3);
    length = n;
    return bytes;
}

int raw(const char* name, const char* claimed) {
    const char* path = std::getenv("ZYR_SERVER_SOCKET");
    sockaddr_un address{};
    address.sun_family = AF_LOCAL;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path != nullptr ? path : "");
    int socket = RPC_ANYSOCK;
    CLIENT* client = clntunix_create(&address, zyrRpcProgram(), 6, &socket, 0, 0);
    if (client == nullptr) {
        std::printf("client %s\n", clnt_spcreateerror(""));
        return 2;
    }
    auth_destroy(client->cl_auth);
    if (claimed != nullptr) {
        char host[257] = {};
        gethostname(host, sizeof host - 1);
        client->cl_auth =
            authunix_create(host, static_cast<uid_t>(std::atoi(claimed)), getegid(), 0, nullptr);
    } else {
        client->cl_auth = authunix_create_default();
    }
    zyr_envvar_name argument{};
    argument.name.name_val = network(name, argument.name.name_len);
    argument.user.user_name.user_name_val = network("", argument.user.user_name.user_name_len);
    argument.user.password.password_val = network("", argument.user.password.password_len);
    encodePwd(argument.user.password.password_val, argument.user.password.password_len);
    zyr_envvar_contents* reply = zyr_rpc_getenv_6(&argument, client);
    if (reply == nullptr) {
        std::printf("call %s\n", clnt_sperror(client, ""));
        return 2;
    }
    std::string value;
    if (reply->value.value_len > 0) {
        char* text = static_cast<char*>(std::malloc(reply->value.value_len + 1));
        std::memcpy(text, reply->value.value_val, reply->value.value_len);
        if (fromUCS(text, reply->value.value_len) == 0)
            value = text;
        std::free(text);
    }
    std::printf("%d %s\n", reply->rc, value.c_str());
    return 0;
}

int api(const char* name, const char* user, const char* password) {
    std::string value;
    char* errorText = nullptr;
    const int rc = getRemoteEnv(value, name, "127.0.0.1", &errorText, user, password);
    // 256 names the place that is in the way in value.
    std::printf("%d %s\n", rc,
                rc == 0 || rc == 256 ? value.c_str() : (errorText != nullptr ? errorText : ""));
    closeConnection();
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    std::string failed;
    if (setConverter(failed) != 0) {
        std::printf("converter %s\n", failed.c_str());
        return 2;
    }
    if (argc >= 3 && std::strcmp(argv[1], "raw") == 0)
        return raw(argv[2], argc >= 4 ? argv[3] : nullptr);
    if (argc >= 3 && std::strcmp(argv[1], "api") == 0)
        return api(argv[2], argc >= 4 ? argv[3] : "",
                   std::getenv("ZYR_PASSWORD") != nullptr ? std::getenv("ZYR_PASSWORD") : "");
    std::fprintf(stderr, "usage: zyrrpc_probe raw NAME [UID] | api NAME [USER]\n");
    return 2;
}
