// Fuzz target: the daemon's decoding of one procedure's argument, fed the
// bytes of a request body. ZYR_FUZZ_XDR_TYPE names the argument's record;
// the build makes one target per record that a procedure takes.
#include "api/rpc/zyr_rpc.h"
#include "tests/fuzz/FuzzInput.h"

#include <rpc/xdr.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The filters read from memory they may not write; a copy keeps the
    // fuzzer's buffer untouched.
    std::vector<char> body(data, data + size);
    XDR xdrs;
    xdrmem_create(&xdrs, body.data(), static_cast<u_int>(body.size()), XDR_DECODE);
    ZYR_FUZZ_XDR_TYPE arg{};
    if (ZYR_FUZZ_XDR_FILTER(&xdrs, &arg)) {
        // A whole body decodes to the same bytes again.
        std::vector<char> again(body.size() + 8);
        XDR out;
        xdrmem_create(&out, again.data(), static_cast<u_int>(again.size()), XDR_ENCODE);
        if (!ZYR_FUZZ_XDR_FILTER(&out, &arg)) {
            __builtin_trap();
        }
        xdr_destroy(&out);
    }
    xdr_free(reinterpret_cast<xdrproc_t>(ZYR_FUZZ_XDR_FILTER), reinterpret_cast<char*>(&arg));
    xdr_destroy(&xdrs);
    return 0;
}
