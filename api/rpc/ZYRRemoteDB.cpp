// The client of the server's database procedures 20 to 27.
#include "api/rpc/ZYRRemoteDB.h"

#include "api/rpc/ZYRCodePage.h"
#include "api/rpc/ZYRRpcClient.h"
#include "api/rpc/ZYRRpcRequest.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string.h>

namespace {
constexpr int cvDatabaseError = 251;
constexpr int cvPartitionsFailed = 252;
constexpr int cvCannotList = 217;
constexpr int cvNotRead = 245;
constexpr int cvNotAuthenticated = 202;
// Reply codes of the daemon.
constexpr int cvReplyNotLoggedIn = 7;
constexpr int cvReplyDatabase = 8;
constexpr int cvReplyPartitions = 10;
// Bytes of a password field (network form, terminator included).
constexpr u_int cvMaxPasswordBytes = 34;
constexpr int cvDisconnectTimeout = 180;

void wipe(std::string& secret) {
    if (!secret.empty())
        explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

// A text of the network code page as a local string; false when it cannot
// be converted.
bool toLocal(const char* bytes, u_int length, std::string& text) {
    text.clear();
    if (length == 0 || bytes == nullptr)
        return true;
    char* buffer = static_cast<char*>(std::malloc(length + 1));
    if (buffer == nullptr)
        return false;
    std::memcpy(buffer, bytes, length);
    buffer[length] = '\0';
    const bool ok = fromUCS(buffer, length) == 0;
    if (ok)
        text = buffer;
    std::free(buffer);
    return ok;
}

// The database's message and SQLSTATE of a reply.
template <class Res>
void copyDiagnostics(const Res* reply, std::string& message, std::string& sqlState) {
    toLocal(reply->message.message_val, reply->message.message_len, message);
    toLocal(reply->sqlstate.sqlstate_val, reply->sqlstate.sqlstate_len, sqlState);
    if (message.size() > 1024)
        message.resize(1024);
    if (sqlState.size() > 5)
        sqlState.resize(5);
}

void clear(char** errorText, std::string& message, std::string& sqlState) {
    if (errorText != nullptr)
        *errorText = nullptr;
    message.clear();
    sqlState.clear();
}

// The handles record as the request carries it.
bool wireHandles(ZYRRpcRequest& request, const ZYRDBHandles& handles, zyr_db_handles& wire) {
    std::memset(&wire, 0, sizeof wire);
    wire.env_handle = static_cast<int>(handles.getHenv());
    wire.conn_handle = static_cast<int>(handles.getHdbc());
    return request.convert(handles.getName(), wire.server.server_val, wire.server.server_len);
}

// A list reply into a container; 254 when a name cannot be converted (the
// names before it stay).
template <class Add> int walk(zyr_db_entry* entry, Add add) {
    for (; entry != nullptr; entry = entry->next) {
        std::string name;
        if (!toLocal(entry->name.name_val, entry->name.name_len, name))
            return ZYR_RPC_CLIENT_CONVERSION;
        add(name);
    }
    return 0;
}

// The message number of a reply code other than 0: a caller the daemon
// does not know (7) is told so, whatever the procedure; otherwise.
int failureOf(int reply, int otherwise) {
    return reply == cvReplyNotLoggedIn ? cvNotAuthenticated : otherwise;
}

void freeResult(xdrproc_t filter, void* result, const char* stub) {
    zyrRpcFreeResult(filter, result, stub);
}

// A name-list reply, freed here: its names replace those of the container
// on success; otherwise the database's diagnostics and the failure's number.
template <class Names>
int takeNames(zyr_db_result* reply, int failure, Names& names, std::string& message,
              std::string& sqlState, const char* stub) {
    int rc;
    if (reply->rc == 0) {
        names.clear();
        rc = walk(reply->names,
                  [&](const std::string& name) { names.insert(names.end(), name); });
    } else {
        copyDiagnostics(reply, message, sqlState);
        rc = failureOf(reply->rc, failure);
    }
    freeResult(reinterpret_cast<xdrproc_t>(xdr_zyr_db_result), reply, stub);
    return rc;
}
} // namespace

ZYRRemoteDB::ZYRRemoteDB(int& rc, std::string host, std::string databaseUserId,
                         std::string databasePassword, std::string userId, std::string password)
    : ivHost(std::move(host)), ivDatabaseUserId(std::move(databaseUserId)),
      ivDatabasePassword(std::move(databasePassword)), ivUserId(std::move(userId)),
      ivPassword(std::move(password)) {
    rc = 0;
}

ZYRRemoteDB::~ZYRRemoteDB() {
    wipe(ivDatabasePassword);
    wipe(ivPassword);
}

int ZYRRemoteDB::credentials() const {
    return ivPassword.empty() ? 1 : 0;
}

std::string ZYRRemoteDB::openUser() const {
    // Without a password only the daemon's local socket can tell who asks.
    return ivPassword.empty() ? std::string() : ivUserId;
}

void ZYRRemoteDB::logIn(bool force) {
    if (ivPassword.empty())
        return;
    if (!force && cl != nullptr && zyrRpcConnectionAlive(cl) && zyrRpcLoginSeen(ivUserId.c_str()))
        return;
    ZYRRpcRequest request;
    zyr_user record{};
    if (!request.convertUser(record, ivUserId, ivPassword) ||
        record.password.password_len > cvMaxPasswordBytes)
        return;
    char* errorText = nullptr;
    int rc = 0;
    zyr_rc_int* reply = zyrRpcCall(zyr_rpc_getplatform_6, &record, ZYR_RPC_GETPLATFORM, 0,
                                   ivHost.c_str(), ivUserId.c_str(), &errorText, rc);
    if (reply != nullptr && reply->rc == 0)
        zyrRpcNoteLogin(ivUserId.c_str());
}

template <class Arg, class Res>
Res* ZYRRemoteDB::send(Res* (*stub)(Arg*, CLIENT*), Arg* argument, int procedure, char** errorText,
                       int& rc) {
    logIn(false);
    Res* reply = zyrRpcCall(stub, argument, procedure, credentials(), ivHost.c_str(),
                            openUser().c_str(), errorText, rc);
    // A client opened inside the call pattern has seen no login yet; the
    // daemon did nothing with the request, so it goes once more after one.
    if (reply != nullptr && reply->rc == cvReplyNotLoggedIn && !ivPassword.empty() &&
        !zyrRpcLoginSeen(ivUserId.c_str())) {
        logIn(true);
        reply = zyrRpcCall(stub, argument, procedure, credentials(), ivHost.c_str(),
                           openUser().c_str(), errorText, rc);
    }
    return reply;
}

int ZYRRemoteDB::getDatabaseServers(std::set<std::string>& names, std::string& message,
                                    std::string& sqlState, char** errorText) {
    clear(errorText, message, sqlState);
    try {
        ZYRRpcRequest request;
        zyr_user user{};
        if (!request.convertUser(user, ivDatabaseUserId, ivDatabasePassword) ||
            user.password.password_len > cvMaxPasswordBytes)
            return ZYR_RPC_CLIENT_CONVERSION;
        int rc = 0;
        zyr_db_result* reply = send(zyr_rpc_db_servers_6, &user, ZYR_RPC_DB_SERVERS, errorText, rc);
        if (reply == nullptr)
            return rc;
        const int failure = reply->rc == 5   ? cvCannotList
                            : reply->rc == 1 ? cvNotRead
                                             : cvDatabaseError;
        return takeNames(reply, failure, names, message, sqlState, "zyr_rpc_db_servers");
    } catch (const std::exception&) {
        closeRpc(&cl);
        return ZYR_RPC_CLASS_LIBRARY_EXCEPTION;
    }
}

int ZYRRemoteDB::connect(const std::string& server, ZYRDBHandles& handles, std::string& message,
                         std::string& sqlState, char** errorText) {
    clear(errorText, message, sqlState);
    ZYRRpcRequest request;
    zyr_db_conn_arg argument{};
    if (!request.convert(server, argument.server.server_val, argument.server.server_len) ||
        !request.convertUser(argument.user, ivDatabaseUserId, ivDatabasePassword) ||
        argument.user.password.password_len > cvMaxPasswordBytes)
        return ZYR_RPC_CLIENT_CONVERSION;
    int rc = 0;
    zyr_db_context* reply =
        send(zyr_rpc_db_connect_6, &argument, ZYR_RPC_DB_CONNECT, errorText, rc);
    if (reply == nullptr)
        return rc;
    if (reply->rc == 0) {
        handles.setHandles(reply->db.env_handle, reply->db.conn_handle);
    } else {
        copyDiagnostics(reply, message, sqlState);
        rc = failureOf(reply->rc, cvDatabaseError);
    }
    freeResult(reinterpret_cast<xdrproc_t>(xdr_zyr_db_context), reply, "zyr_rpc_db_connect");
    return rc;
}

int ZYRRemoteDB::disconnect(ZYRDBHandles handles, std::string& message, std::string& sqlState,
                            char** errorText) {
    clear(errorText, message, sqlState);
    ZYRRpcRequest request;
    zyr_db_handles argument;
    if (!wireHandles(request, handles, argument))
        return ZYR_RPC_CLIENT_CONVERSION;
    logIn(false);
    if (cl != nullptr && !zyrRpcConnectionAlive(cl))
        closeRpc(&cl);
    if (cl == nullptr)
        openRpc(&cl, credentials(), ivHost.c_str(), openUser().c_str(), errorText);
    if (cl == nullptr)
        return ZYR_RPC_NO_CLIENT;
    // Closing a connection may wait for the database: a longer time-out,
    // and one call only, since the server may have done it already.
    const int before = getTimeout(cl);
    if (before < cvDisconnectTimeout)
        setTimeoutInt(cl, cvDisconnectTimeout);
    zyr_db_context* reply = zyr_rpc_db_disconnect_6(&argument, cl);
    if (before < cvDisconnectTimeout && cl != nullptr)
        setTimeoutInt(cl, before);
    if (reply == nullptr) {
        if (errorText != nullptr)
            *errorText = clnt_sperror(cl, "");
        closeRpc(&cl);
        return ZYR_RPC_CALL_FAILED;
    }
    int rc = 0;
    if (reply->rc != 0) {
        copyDiagnostics(reply, message, sqlState);
        rc = failureOf(reply->rc, cvDatabaseError);
    }
    freeResult(reinterpret_cast<xdrproc_t>(xdr_zyr_db_context), reply, "zyr_rpc_db_disconnect");
    return rc;
}

int ZYRRemoteDB::getInfo(ZYRDBHandles handles, std::string& productName,
                         std::string& productVersion, std::string& message, std::string& sqlState,
                         char** errorText) {
    clear(errorText, message, sqlState);
    ZYRRpcRequest request;
    zyr_db_handles argument;
    if (!wireHandles(request, handles, argument))
        return ZYR_RPC_CLIENT_CONVERSION;
    int rc = 0;
    zyr_db_info* reply = send(zyr_rpc_db_info_6, &argument, ZYR_RPC_DB_INFO, errorText, rc);
    if (reply == nullptr)
        return rc;
    if (reply->rc == 0) {
        toLocal(reply->product_name.product_name_val, reply->product_name.product_name_len,
                productName);
        toLocal(reply->product_version.product_version_val,
                reply->product_version.product_version_len, productVersion);
    } else {
        copyDiagnostics(reply, message, sqlState);
        rc = failureOf(reply->rc, cvDatabaseError);
    }
    freeResult(reinterpret_cast<xdrproc_t>(xdr_zyr_db_info), reply, "zyr_rpc_db_info");
    return rc;
}

int ZYRRemoteDB::getSchemas(ZYRDBHandles handles, std::vector<std::string>& schemas,
                            std::string& message, std::string& sqlState, char** errorText) {
    clear(errorText, message, sqlState);
    try {
        ZYRRpcRequest request;
        zyr_db_handles argument;
        if (!wireHandles(request, handles, argument))
            return ZYR_RPC_CLIENT_CONVERSION;
        int rc = 0;
        zyr_db_result* reply =
            send(zyr_rpc_db_schemas_6, &argument, ZYR_RPC_DB_SCHEMAS, errorText, rc);
        if (reply == nullptr)
            return rc;
        return takeNames(reply, cvDatabaseError, schemas, message, sqlState, "zyr_rpc_db_schemas");
    } catch (const std::exception&) {
        closeRpc(&cl);
        return ZYR_RPC_CLASS_LIBRARY_EXCEPTION;
    }
}

int ZYRRemoteDB::getTables(ZYRDBHandles handles, std::string schema,
                           std::vector<std::string>& tables, std::string& message,
                           std::string& sqlState, char** errorText) {
    clear(errorText, message, sqlState);
    try {
        ZYRRpcRequest request;
        zyr_db_arg1 argument;
        if (!wireHandles(request, handles, argument.db) ||
            !request.convert(schema, argument.schema.schema_val, argument.schema.schema_len))
            return ZYR_RPC_CLIENT_CONVERSION;
        int rc = 0;
        zyr_db_result* reply =
            send(zyr_rpc_db_tables_6, &argument, ZYR_RPC_DB_TABLES, errorText, rc);
        if (reply == nullptr)
            return rc;
        return takeNames(reply, cvDatabaseError, tables, message, sqlState, "zyr_rpc_db_tables");
    } catch (const std::exception&) {
        closeRpc(&cl);
        return ZYR_RPC_CLASS_LIBRARY_EXCEPTION;
    }
}

int ZYRRemoteDB::getColumns(ZYRDBHandles handles, std::string schema, std::string table,
                            std::set<ZYRRemoteColumn>& columns, std::string& message,
                            std::string& sqlState, char** errorText) {
    clear(errorText, message, sqlState);
    try {
        ZYRRpcRequest request;
        zyr_db_arg2 argument;
        if (!wireHandles(request, handles, argument.db) ||
            !request.convert(schema, argument.schema.schema_val, argument.schema.schema_len) ||
            !request.convert(table, argument.table.table_val, argument.table.table_len))
            return ZYR_RPC_CLIENT_CONVERSION;
        int rc = 0;
        zyr_db_col_result* reply =
            send(zyr_rpc_db_columns_6, &argument, ZYR_RPC_DB_COLUMNS, errorText, rc);
        if (reply == nullptr)
            return rc;
        if (reply->rc == 0) {
            columns.clear();
            for (zyr_db_col_entry* entry = reply->columns; entry != nullptr; entry = entry->next) {
                std::string name, type;
                if (!toLocal(entry->name.name_val, entry->name.name_len, name) ||
                    !toLocal(entry->type_name.type_name_val, entry->type_name.type_name_len,
                             type)) {
                    rc = ZYR_RPC_CLIENT_CONVERSION;
                    break;
                }
                columns.insert(ZYRRemoteColumn(name, type, entry->type_class));
            }
        } else {
            copyDiagnostics(reply, message, sqlState);
            rc = failureOf(reply->rc, cvDatabaseError);
        }
        freeResult(reinterpret_cast<xdrproc_t>(xdr_zyr_db_col_result), reply, "zyr_rpc_db_columns");
        return rc;
    } catch (const std::exception&) {
        closeRpc(&cl);
        return ZYR_RPC_CLASS_LIBRARY_EXCEPTION;
    }
}

int ZYRRemoteDB::getPartitions(ZYRDBHandles handles, std::string schema, std::string table,
                               std::string lastMessageFile, long& count, std::string& message,
                               std::string& sqlState, char** errorText) {
    clear(errorText, message, sqlState);
    ZYRRpcRequest request;
    zyr_db_part_arg argument;
    if (!wireHandles(request, handles, argument.db) ||
        !request.convertUser(argument.user, ivUserId, ivPassword) ||
        argument.user.password.password_len > cvMaxPasswordBytes ||
        !request.convert(schema, argument.schema.schema_val, argument.schema.schema_len) ||
        !request.convert(table, argument.table.table_val, argument.table.table_len) ||
        !request.convert(lastMessageFile, argument.message_file.message_file_val,
                         argument.message_file.message_file_len))
        return ZYR_RPC_CLIENT_CONVERSION;
    int rc = 0;
    zyr_db_int* reply =
        send(zyr_rpc_db_partitions_6, &argument, ZYR_RPC_DB_PARTITIONS, errorText, rc);
    if (reply == nullptr)
        return rc;
    switch (reply->rc) {
    case 0:
        count = reply->value;
        break;
    case cvReplyPartitions:
        rc = cvPartitionsFailed;
        break;
    case cvReplyDatabase:
        copyDiagnostics(reply, message, sqlState);
        rc = failureOf(reply->rc, cvDatabaseError);
        break;
    default:
        rc = failureOf(reply->rc, ZYR_RPC_BAD_REPLY);
        break;
    }
    freeResult(reinterpret_cast<xdrproc_t>(xdr_zyr_db_int), reply, "zyr_rpc_db_partitions");
    return rc;
}
