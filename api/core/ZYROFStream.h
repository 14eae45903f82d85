// ZYROFStream: output stream of the object model on a file of the session's
// host.
//
// It writes a local temporary file, never the target itself: in local mode
// the temporary lies beside the target and close renames it over the target
// (taking the target's permissions); in server mode close transfers it to
// the server host, whose daemon also replaces the file only once all of it
// arrived. So a target changes only at close, in one step, and a failed
// write leaves it as it was.
//
// Modes: ZYR_OPEN_OUTPUT (2) replaces the content, ZYR_OPEN_APPEND (8)
// appends to the present content. While the stream is open the numeric
// locale is "C" (see ZYRFile); the stream writes numbers in the classic
// locale.
#ifndef ZYR_API_CORE_ZYROFSTREAM_H
#define ZYR_API_CORE_ZYROFSTREAM_H

#include "api/core/ZYRException.h"
#include "api/core/ZYROutFile.h"

#include <fstream>
#include <string>

class ZYROFStream : public ZYROutFile, public std::ofstream {
public:
    // Unattached: nothing opened.
    ZYROFStream();
    // A failed open is told by the holder only; the stream can still be
    // written, closed and destroyed.
    ZYROFStream(const std::string& fileName, const std::string& hostName, long mode,
                ZYRException*& exception);
    // Owner-only (ownerOnly not 0), for files that carry a password: the
    // local temporary is 0600 and a new target keeps 0600 at the rename; on
    // the server a new target is created empty (0600) before the upload,
    // which keeps the target's mode.
    ZYROFStream(const std::string& fileName, const std::string& hostName, long mode,
                ZYRException*& exception, int ownerOnly);
    // Closes a stream that is still open, so what was written still reaches
    // its target; a failure of that close becomes the session's exception.
    ~ZYROFStream() override;

    // Moves or transfers the written file into place. Failures go into the
    // holder (cleared first): 1004 when the write, the target's check or the
    // rename failed, the transfer's numbers in server mode, and again the
    // number of a failed open. When the connection broke before the server
    // confirmed the transfer (227), the local temporary is kept and named in
    // the message: the server may or may not hold the new content. A second close does nothing and
    // leaves the holder alone.
    void close(ZYRException*& exception);

    // Abandons the stream: the local temporary goes, nothing is transferred
    // and the target stays as it was.
    void discard();

private:
    int ivOwnerOnly = 0;
};

#endif
