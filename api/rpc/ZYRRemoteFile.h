// ZYRRemoteFile: moves one file between this host and the server host, or
// creates an empty file there, through the daemon's file procedures.
//
// The API library uses the class but does not define it: every program that
// loads the library links this one copy (static library zyrremote). It
// shares the library's cached RPC client: open and create follow the
// library's call pattern (one reconnection), block and close calls are
// never sent again, so a transfer under way that loses its connection ends
// with 204.
//
// Modes: 0 binary (bytes unchanged), 1 text (read and written in the
// current locale's code set, sent in the network code page). A remote file
// is replaced only by a completed put (the daemon renames at close); a
// fetch writes a new file beside the local target and renames it over the
// target only once all of it arrived, so a failed fetch leaves the old
// target (or none).
//
// Every operation returns 0 or a message number of the catalogue; create,
// put and fetch set their error text to null on entry, and for 201 and 204
// point it to a text owned by the RPC library. Nothing raises an exception.
#ifndef ZYR_RUNNER_REMOTE_ZYRREMOTEFILE_H
#define ZYR_RUNNER_REMOTE_ZYRREMOTEFILE_H

#include <string>

typedef int ZYRRFMode;
constexpr ZYRRFMode ZYR_RF_BINARY = 0;
constexpr ZYRRFMode ZYR_RF_TEXT = 1;

class ZYRRemoteFile {
public:
    // Empty names; the mode must be set before create, put or fetch.
    ZYRRemoteFile();
    // rc: 0, 210 for a mode above 1, 213 for an empty remote name, 211 for
    // an empty host. An empty local name is allowed (create only). The
    // whole password is kept; one too long for the wire ends in 204.
    ZYRRemoteFile(int& rc, ZYRRFMode mode, std::string localFile, std::string remoteFile,
                  std::string host, std::string user, std::string password);
    ZYRRemoteFile(const ZYRRemoteFile&) = delete;
    ZYRRemoteFile& operator=(const ZYRRemoteFile&) = delete;
    ~ZYRRemoteFile();

    // Each refuses an empty value: 212, 213, 211, 222, 223; setMode refuses
    // a mode above 1 with 210.
    int setLocalFileName(std::string name);
    int setRemoteFileName(std::string name);
    int setHostName(std::string host);
    int setUserID(std::string user);
    int setPassWord(std::string password);
    int setMode(ZYRRFMode mode);

    // Creates the remote file empty; 225 when it exists, 202, 224, 219, 226.
    int create(char** errorText);
    // Copies the local file to the remote file: 214, 215 (local open, read
    // or conversion), 202, 217, 224 (open, or a present remote file that the
    // user may not write), 219 (a block), 220, 221 (close),
    // 203, 210, 254, 226 (a remote name longer than the protocol carries).
    // The close waits for its reply as long as the connection lives; when
    // the connection breaks first, 227: the remote file may or may not have
    // been replaced.
    int put(char** errorText);
    // Copies the remote file to the local file: 214, 216 (local open, write
    // or size), 202, 217, 224, 255 (open), 218 (a block), 210, 254, 226.
    int fetch(char** errorText);

    // Private record: mode, local name, remote name, host, user, password.
    struct ZYRRFObject;

private:
    ZYRRFObject* pivObject;
};

#endif
