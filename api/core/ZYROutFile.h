// ZYROutFile: the file part of the object model's output stream.
//
// It prepares the local file that the stream part writes: in local mode a
// new temporary file beside the target, which the stream's close renames
// over the target; in server mode a private temporary file that the close
// transfers to the server host. For appending, the present content is
// brought into the local file first.
#ifndef ZYR_API_CORE_ZYROUTFILE_H
#define ZYR_API_CORE_ZYROUTFILE_H

#include "api/core/ZYRException.h"
#include "api/core/ZYRFile.h"

#include <string>

// Open modes of the output stream, numbered as the classic stream library
// numbers them.
constexpr long ZYR_OPEN_OUTPUT = 2;
constexpr long ZYR_OPEN_APPEND = 8;

class ZYROutFile : public ZYRFile {
public:
    // Unattached.
    ZYROutFile();
    // Prepares the local file for the mode; failures go into the holder
    // (cleared first).
    ZYROutFile(const std::string& fileName, const std::string& hostName, long mode,
               ZYRException*& exception);

    // Mode 2: nothing to do; mode 8: copies (local) or fetches (server) the
    // present content into the local file; any other mode: 1008 (-2) with
    // the mode as insert. ivRc receives 0 or the message number.
    void getRemoteFile(long mode, ZYRException*& exception);
};

#endif
