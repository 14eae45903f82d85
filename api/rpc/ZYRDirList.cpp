// The XDR filter of a directory list, in a loop.
//
// The wire form is that of the protocol's optional-data chain: before each
// entry a true boolean, after the last a false one. Encoding and decoding
// stop with a failure past ZYR_DIR_LIST_MAX entries, so that neither end
// builds an unbounded list from what the other sends.
#include "api/rpc/zyr_rpc.h"

#include <cstdlib>

namespace {
bool_t entryBody(XDR* xdrs, zyr_dir_entry* entry) {
    return xdr_bytes(xdrs, &entry->name.name_val, &entry->name.name_len, 514) &&
           xdr_u_int(xdrs, &entry->kind);
}
} // namespace

bool_t xdr_zyr_dir_list(XDR* xdrs, zyr_dir_list* list) {
    switch (xdrs->x_op) {
    case XDR_ENCODE: {
        u_int n = 0;
        for (zyr_dir_entry* entry = *list; entry != nullptr; entry = entry->next) {
            bool_t more = TRUE;
            if (++n > ZYR_DIR_LIST_MAX || !xdr_bool(xdrs, &more) || !entryBody(xdrs, entry))
                return FALSE;
        }
        bool_t more = FALSE;
        return xdr_bool(xdrs, &more);
    }
    case XDR_DECODE: {
        *list = nullptr;
        zyr_dir_entry** tail = list;
        for (u_int n = 0;; ++n) {
            bool_t more = FALSE;
            if (!xdr_bool(xdrs, &more))
                return FALSE;
            if (!more)
                return TRUE;
            if (n >= ZYR_DIR_LIST_MAX)
                return FALSE;
            auto* entry = static_cast<zyr_dir_entry*>(std::calloc(1, sizeof(zyr_dir_entry)));
            if (entry == nullptr)
                return FALSE;
            // Linked first, so that freeing the result also frees a
            // partly decoded entry.
            *tail = entry;
            tail = &entry->next;
            if (!entryBody(xdrs, entry))
                return FALSE;
        }
    }
    case XDR_FREE: {
        zyr_dir_entry* entry = *list;
        while (entry != nullptr) {
            zyr_dir_entry* next = entry->next;
            entryBody(xdrs, entry);
            std::free(entry);
            entry = next;
        }
        *list = nullptr;
        return TRUE;
    }
    }
    return FALSE;
}
