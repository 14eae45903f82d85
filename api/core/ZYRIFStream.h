// ZYRIFStream: input stream of the object model on a file of the session's
// host.
//
// In local mode it reads the file in place; in server mode it reads a
// private temporary copy fetched when the stream opens and removed when it
// closes. While it is open the numeric locale is "C" (see ZYRFile), and the
// stream itself reads numbers in the classic locale.
//
// A failed open is told by the holder only (non-null after the
// constructor); the stream then reads nothing but can still be closed and
// destroyed.
#ifndef ZYR_API_CORE_ZYRIFSTREAM_H
#define ZYR_API_CORE_ZYRIFSTREAM_H

#include "api/core/ZYRException.h"
#include "api/core/ZYRInFile.h"

#include <fstream>
#include <string>

class ZYRIFStream : public ZYRInFile, public std::ifstream {
public:
    // Unattached: nothing opened.
    ZYRIFStream();
    ZYRIFStream(const std::string& fileName, const std::string& hostName, ZYRException*& exception);
    ~ZYRIFStream() override;

    // Closes the stream and removes a temporary copy; a second close does
    // nothing.
    void close();

protected:
    // With localCopy 1 the file is read from a private copy in local mode
    // too.
    ZYRIFStream(const std::string& fileName, const std::string& hostName, ZYRException*& exception,
                int localCopy);
};

#endif
