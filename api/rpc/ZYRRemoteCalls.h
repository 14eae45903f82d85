// Remote directory, file, lock and environment calls: thin clients of the
// daemon's procedures 10 to 18, 30 and 31, each on the call pattern of
// ZYRRpcClient.
//
// Every call takes the server host, an error-text pointer (set to null on
// entry; it receives the RPC library's text with 201 and 204) and the user
// and password that travel in the request (the password scrambled). The
// result is 0 or a message number of the object model's catalogue: 211 for
// an empty host (checked first), a number of its own for an empty name,
// 201 no client, 204 the call failed, 254 a text could not be converted
// here, 226 a name longer than the request carries (no call is made), 200
// a class-library exception, and each call's own numbers for the server's
// reply codes.
//
// The remote makeDir and checkDir overload the local functions of
// api/core/ZYRLocalDir.h.
#ifndef ZYR_API_RPC_ZYRREMOTECALLS_H
#define ZYR_API_RPC_ZYRREMOTECALLS_H

#include <set>
#include <string>

// Lists the directory; on success both sets are emptied first, then every
// entry goes into directories (kind 2, "." and ".." included) or files.
int listDir(const std::string& directory, const std::string& host, std::set<std::string>& files,
            std::set<std::string>& directories, char** errorText, const std::string& user,
            const std::string& password);
int listDir(const char* directory, const char* host, std::set<std::string>& files,
            std::set<std::string>& directories, char** errorText, const char* user,
            const char* password);

// The number of partition files of a flat file; the count is taken from any
// reply, whatever its code.
int getFilePartitions(int* count, const std::string& file, const std::string& host,
                      char** errorText, const std::string& user, const std::string& password);
int getFilePartitions(int* count, const char* file, const char* host, char** errorText,
                      const char* user, const char* password);

// The platform number (1 to 9) of the host, always on a new client.
int getPlatform(int* platform, const std::string& host, char** errorText, const std::string& user,
                const std::string& password);
int getPlatform(int* platform, const char* host, char** errorText, const char* user,
                const char* password);

// Removes every file of the prefix's directory whose name begins with the
// prefix's last component.
int deleteRemoteFiles(const std::string& prefix, const std::string& host, char** errorText,
                      const std::string& user, const std::string& password);
int deleteRemoteFiles(const char* prefix, const char* host, char** errorText, const char* user,
                      const char* password);

// Takes the lock file for the holder of token (one line: host, process id
// and a random part): 0 when it was made now, or holds that token already
// (a create whose reply was lost and that was sent again); 225 when another
// holds it (or an older client, whose locks hold no token); 202, 224, 255,
// 219 for other refusals; 201, 204 as every call.
int lockRemoteFile(const std::string& lock, const std::string& token, const std::string& host,
                   char** errorText, const std::string& user, const std::string& password);
// Removes the lock file when it holds token or no token at all: 0; 248 when
// it is missing or another's (left alone); 202, 224, 255 and 201, 204. Never
// sent again after a lost reply.
int unlockRemoteFile(const std::string& lock, const std::string& token, const std::string& host,
                     char** errorText, const std::string& user, const std::string& password);

int deleteRemoteFile(const std::string& file, const std::string& host, char** errorText,
                     const std::string& user, const std::string& password);
int deleteRemoteFile(const char* file, const char* host, char** errorText, const char* user,
                     const char* password);

// exists is 1 when the server can read the file's status; a refusal of any
// kind (authentication included) reads as a missing file with result 0.
int checkRemoteFile(const std::string& file, const std::string& host, int* exists, char** errorText,
                    const std::string& user, const std::string& password);
int checkRemoteFile(const char* file, const char* host, int* exists, char** errorText,
                    const char* user, const char* password);

int makeDir(const std::string& directory, const std::string& host, char** errorText,
            const std::string& user, const std::string& password);
int makeDir(const char* directory, const char* host, char** errorText, const char* user,
            const char* password);

// empty is set (1 when the directory holds nothing besides "." and "..")
// only on success.
int checkDir(const std::string& directory, const std::string& host, int* empty, char** errorText,
             const std::string& user, const std::string& password);
int checkDir(const char* directory, const char* host, int* empty, char** errorText,
             const char* user, const char* password);

// The value of a variable of the daemon's environment, in the local code
// set; an empty reply gives the empty string. With 256 (the user's place
// under a directory of the daemon belongs to another user) value names the
// place.
int getRemoteEnv(std::string& value, const std::string& name, const std::string& host,
                 char** errorText, const std::string& user, const std::string& password);

#endif
