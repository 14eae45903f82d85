// ZYRFile: the file part shared by the object model's file streams.
//
// A stream of the object model reads or writes a local file that stands for
// a file of the session's host: the file itself in local mode (an input
// stream reading in place), or a private temporary copy that is fetched
// from, or transferred to, the server host. ZYRFile holds the names, the
// outcome of the last fetch, copy or transfer, and the transfer object.
//
// It also pins the numeric locale: while at least one stream of the process
// is open, LC_NUMERIC is "C", so that numbers in the system's text files
// always carry a decimal point; when the last one closes, the value that was
// in force when the first one opened comes back.
//
// Streams are counted once: openFile adds the stream, closeFile takes it off
// again the first time only.
#ifndef ZYR_API_CORE_ZYRFILE_H
#define ZYR_API_CORE_ZYRFILE_H

#include "api/core/ZYRException.h"

#include <string>

class ZYRRemoteFile;

class ZYRFile {
public:
    // Unattached: empty names, no transfer object, not counted as open.
    ZYRFile();
    ZYRFile(const ZYRFile&) = delete;
    ZYRFile& operator=(const ZYRFile&) = delete;
    // Deletes the transfer object and takes a stream still open off the
    // count.
    ~ZYRFile();

    // Counts the stream as open and sets LC_NUMERIC to "C".
    void openFile();
    // Takes an open stream off the count (nothing for a closed one); the last
    // one restores the numeric locale saved by the first.
    void closeFile();

    // Raises a failed fetch (put false) or put (put true) with severity -2:
    // 201 and 204 with the RPC error text, 214 and 216 (fetch) or 214 and
    // 215 (put) with the local name and the file name, 227 (outcome unknown)
    // with the file name and the local copy kept, any other number with the
    // file name.
    static short raiseTransferFailure(ZYRException*& exception, long number, const char* errorText,
                                      const std::string& localName, const std::string& fileName,
                                      bool put);

    // Number of open streams of the process.
    static int getNbOpenFiles() { return cvNbOpenFiles; }

    // 0 while the stream is open, 1 once it was closed.
    int ivClosed;
    // Server host of the file; empty: local mode.
    std::string ivHostName;
    // The file that the stream part reads or writes.
    std::string ivLocalFileName;
    // The file as the caller named it.
    std::string ivFileName;
    // Outcome of the last fetch, copy or transfer: 0 or a message number.
    long ivRc;
    // Transfer object in server mode, owned; null in local mode.
    ZYRRemoteFile* pivRemoteFile;

    static int cvNbOpenFiles;

private:
    // LC_NUMERIC as it was when the count left 0.
    static std::string cvSavedNumericLocale;
};

#endif
