// ZYRRemoteDB: the client of the server's database procedures. It lists the
// database servers known on the server host, connects to one as the
// database user, reads schemas, tables, columns and the product's name and
// version, counts the database partitions of a table, and disconnects.
//
// An object holds the server host, the database user and password (sent
// with the server list and the connect) and the system user and password of
// the session. The daemon serves these procedures only on a connection that
// has logged in, and a connection's handles only to the user who opened
// them: before its first request on a client that has not seen that user's
// login, the object logs in with the system user (a request to the server's
// platform procedure). Without a system password the client goes to the
// daemon's local socket, where the kernel tells the daemon who asks.
//
// Every query takes a message and an SQLSTATE text, which receive the
// database's message and SQLSTATE when the server reports a database error,
// and an error-text pointer (set to null on entry) that receives the RPC
// library's text with 201 and 204. Results: 0, or a message number of the
// object model's catalogue: 251 the database reported an error; 252 the
// partition count failed (its reasons are in the last-message file on the
// server); 202 the daemon does not know the caller (no login, or one it
// refused); 203 an answer that cannot be used; 217 and 245 for the server
// list; 201 no client; 204 the call failed; 254 a text cannot be converted
// here, or a password is longer than the protocol carries (checked before
// anything is sent); 200 a class-library exception.
#ifndef ZYR_API_RPC_ZYRREMOTEDB_H
#define ZYR_API_RPC_ZYRREMOTEDB_H

#include "api/data/ZYRDBHandles.h"
#include "api/rpc/ZYRRemoteColumn.h"

#include <rpc/rpc.h>
#include <set>
#include <string>
#include <vector>

class ZYRRemoteDB {
public:
    ZYRRemoteDB() = default;
    ZYRRemoteDB(int& rc, std::string host, std::string databaseUserId, std::string databasePassword,
                std::string userId, std::string password);
    ~ZYRRemoteDB();
    ZYRRemoteDB(const ZYRRemoteDB&) = delete;
    ZYRRemoteDB& operator=(const ZYRRemoteDB&) = delete;

    // The database servers (data sources) of the server host.
    int getDatabaseServers(std::set<std::string>& names, std::string& message,
                           std::string& sqlState, char** errorText);
    // Connects to server as the database user; the handles receive the
    // server's pair (their name is left as it is).
    int connect(const std::string& server, ZYRDBHandles& handles, std::string& message,
                std::string& sqlState, char** errorText);
    // Closes the connection. One call, never sent again, with a time-out of
    // at least 180 seconds.
    int disconnect(ZYRDBHandles handles, std::string& message, std::string& sqlState,
                   char** errorText);
    int getInfo(ZYRDBHandles handles, std::string& productName, std::string& productVersion,
                std::string& message, std::string& sqlState, char** errorText);
    int getSchemas(ZYRDBHandles handles, std::vector<std::string>& schemas, std::string& message,
                   std::string& sqlState, char** errorText);
    int getTables(ZYRDBHandles handles, std::string schema, std::vector<std::string>& tables,
                  std::string& message, std::string& sqlState, char** errorText);
    int getColumns(ZYRDBHandles handles, std::string schema, std::string table,
                   std::set<ZYRRemoteColumn>& columns, std::string& message, std::string& sqlState,
                   char** errorText);
    // The number of database partitions that hold the table; the server
    // records its reasons for a failure in lastMessageFile.
    int getPartitions(ZYRDBHandles handles, std::string schema, std::string table,
                      std::string lastMessageFile, long& count, std::string& message,
                      std::string& sqlState, char** errorText);

private:
    template <class Arg, class Res>
    Res* send(Res* (*stub)(Arg*, CLIENT*), Arg* argument, int procedure, char** errorText, int& rc);
    void logIn(bool force);
    int credentials() const;
    std::string openUser() const;

    std::string ivHost;
    std::string ivDatabaseUserId;
    std::string ivDatabasePassword;
    std::string ivUserId;
    std::string ivPassword;
};

#endif
