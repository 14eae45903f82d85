// Code pages of the client side: strings travel between the local code set
// of the process and the network code page (ZYR_NET_CODEPAGE, default
// "UCS-2", big-endian), always through UTF-8 in two steps.
//
// setConverter opens the four converters (the session does so whenever it
// changes host); toUCS and fromUCS use them. Buffers handed out or taken in
// are malloc'ed: the caller frees them with free(). The names of the code
// sets follow the kernel's rules (ZYRUNLS), so both encode alike.
#ifndef ZYR_API_RPC_ZYRCODEPAGE_H
#define ZYR_API_RPC_ZYRCODEPAGE_H

#include <iconv.h>
#include <string>

// Local code set to UTF-8, UTF-8 to local, UTF-8 to network, network to
// UTF-8; (iconv_t)-1 while not open.
extern iconv_t local_UTF_cd;
extern iconv_t UTF_local_cd;
extern iconv_t xdr_hton_cd;
extern iconv_t xdr_ntoh_cd;

// Message number of a converter that cannot be opened.
constexpr int ZYR_CONVERTER_NOT_OPENED = 253;

// Opens the four converters, closing those they replace. 0, or 253 with
// failedCodeSet naming the code set that could not be opened (the locale's
// code-set name as reported, or "UTF-8" for the network side); the earlier
// converters then stay in use. Only LC_CTYPE is taken from the environment.
int setConverter(std::string& failedCodeSet);

// Replaces the null-terminated local text by a new buffer in the network
// code page, terminator included; length receives its byte count. 0; 203
// when the text cannot be converted to UTF-8 (text null, length 0); -1 when
// the UTF-8 form cannot be converted to the network code page (text and
// length unchanged).
int toUCS(char*& text, unsigned& length);
// The same for the first bytes bytes of text, which may hold NUL bytes: the
// network form holds them all and a terminator after them.
int toUCS(char*& text, unsigned& length, size_t bytes);
// The same for a password: a failure is reported without any of its bytes.
int toUCSSecret(char*& text, unsigned& length);

// Converts length bytes of the network code page in text, in place, into a
// null-terminated local text, enlarging the buffer (realloc) when the local
// form is longer. 0; 203 when the bytes cannot be converted to UTF-8 or the
// buffer cannot be enlarged; -1 when the UTF-8 form cannot be converted to
// the local code set. A length of 0 leaves the text alone and gives 0.
int fromUCS(char*& text, unsigned length);
// The same; localLength receives the bytes of the local text before its
// terminator, NUL bytes inside it included.
int fromUCS(char*& text, unsigned length, size_t& localLength);

#endif
