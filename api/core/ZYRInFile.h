// ZYRInFile: the file part of the object model's input streams.
//
// It makes the file that the stream part reads available before that part
// opens it: in local mode the file itself (read in place) or, with the copy
// flag, a private temporary copy; in server mode a temporary copy fetched
// from the server host. Temporary copies are created exclusively (mode
// 0600) by the kernel's temporary-name service and removed with the stream.
#ifndef ZYR_API_CORE_ZYRINFILE_H
#define ZYR_API_CORE_ZYRINFILE_H

#include "api/core/ZYRException.h"
#include "api/core/ZYRFile.h"

#include <string>

class ZYRInFile : public ZYRFile {
public:
    // Unattached.
    ZYRInFile();
    // Prepares the local file; failures go into the holder (cleared first):
    // 1007 (-3) for a local file that cannot be read or is no regular file
    // (a directory, a device), the copy's number, or
    // the transfer's number (-2).
    ZYRInFile(const std::string& fileName, const std::string& hostName, ZYRException*& exception,
              int localCopy);
    // Removes a temporary copy that is still there.
    ~ZYRInFile();

    // True when the local file is a temporary copy of the stream's own.
    bool ownsLocalFile() const { return !ivHostName.empty() || ivLocalCopy == 1; }

    // 1 when the file is read from a private copy even in local mode.
    int ivLocalCopy;
};

#endif
