// ZYRRpcRequest: the converted strings of one RPC request. Texts go out in
// the network code page; the buffers the conversion makes live as long as
// the request, so the argument records may point into them.
#ifndef ZYR_API_RPC_ZYRRPCREQUEST_H
#define ZYR_API_RPC_ZYRRPCREQUEST_H

#include "api/rpc/ZYRCodePage.h"
#include "api/rpc/ZYRPassword.h"
#include "api/rpc/zyr_rpc.h"

#include <cstdlib>
#include <string>
#include <vector>

class ZYRRpcRequest {
public:
    ZYRRpcRequest() = default;
    ZYRRpcRequest(const ZYRRpcRequest&) = delete;
    ZYRRpcRequest& operator=(const ZYRRpcRequest&) = delete;
    ~ZYRRpcRequest() {
        for (char* bytes : owned_)
            std::free(bytes);
    }

    // The text in the network code page, terminator included; a secret
    // reports a failure without showing any of its bytes.
    bool convert(const std::string& text, char*& bytes, u_int& length, bool secret = false) {
        char* buffer = const_cast<char*>(text.c_str());
        unsigned n = 0;
        const int rc = secret ? toUCSSecret(buffer, n) : toUCS(buffer, n);
        if (rc != 0 || buffer == text.c_str())
            return false;
        owned_.push_back(buffer);
        bytes = buffer;
        length = n;
        return true;
    }

    // User name and scrambled password.
    bool convertUser(zyr_user& record, const std::string& user, const std::string& password) {
        if (!convert(user, record.user_name.user_name_val, record.user_name.user_name_len) ||
            !convert(password, record.password.password_val, record.password.password_len, true))
            return false;
        encodePwd(record.password.password_val, record.password.password_len);
        return true;
    }

private:
    std::vector<char*> owned_;
};

#endif
