// The scrambled form of a password on the wire, shared by the client
// library and the daemon.
//
// Every byte at an odd position i of the converted password (terminator
// included) is combined by exclusive-or with key byte (i - 1) / 2; even
// positions stay. Applying it twice restores the buffer. The key is the
// build setting ZYR_PASSWORD_KEY (at least 17 bytes, one per code unit of
// the longest password field); bytes beyond its reach stay unchanged.
//
// The scrambling hides nothing from anyone who has the library, so both
// ends treat a password field as clear text: it is never traced, logged or
// shown, not even byte by byte in a diagnostic.
#ifndef ZYR_API_RPC_ZYRPASSWORD_H
#define ZYR_API_RPC_ZYRPASSWORD_H

// The key bytes; defined in a source generated from ZYR_PASSWORD_KEY.
extern const unsigned char zyr_password_key[];
extern const unsigned int zyr_password_key_length;

// Scrambles (or unscrambles) length bytes in place.
void encodePwd(char* buffer, unsigned length);

#endif
