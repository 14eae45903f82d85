// The password scrambling of the wire format.
#include "api/rpc/ZYRPassword.h"

void encodePwd(char* buffer, unsigned length) {
    if (buffer == nullptr)
        return;
    for (unsigned i = 1; i < length; i += 2) {
        const unsigned k = (i - 1) / 2;
        if (k >= zyr_password_key_length)
            break;
        buffer[i] = static_cast<char>(static_cast<unsigned char>(buffer[i]) ^ zyr_password_key[k]);
    }
}
