// Handles of the call-level layer.
//
// The layer hands out handle values of its own: random, non-zero, below
// 2^31 (they travel as 32-bit integers), each mapped to the driver
// manager's handle. A value the layer did not issue, or has freed, is not
// found, so the caller gets SQL_INVALID_HANDLE before the driver manager is
// reached. Each handle also keeps the layer's own diagnostics, which
// SQLError returns before the driver manager's.
#pragma once

#include "platform/vantra/cli/ZYRVantraPlan.h"
#include "platform/vantra/cli/ZYRVantraStrictFetch.h"

#include <sql.h>

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>

enum class ZYRVantraHandleKind { Env, Dbc, Stmt };

struct ZYRVantraDiag {
    std::string state;
    SQLINTEGER native = 0;
    std::string message;
};

// What the odbc.ini of a data source tells the layer.
struct ZYRVantraDataSource {
    std::string name;
    bool adapted = false; // a Vantra product is configured: dialect and answers apply
    bool mainframe = false;
    std::string productName;
    std::string productRelease;
    std::string socketDir; // where connects without user id and password go
};

struct ZYRVantraHandle {
    ZYRVantraHandleKind kind = ZYRVantraHandleKind::Env;
    SQLHANDLE dm = nullptr;
    std::uint32_t parent = 0;
    std::deque<ZYRVantraDiag> diags;
    // The driver manager holds the diagnostics of the last call on the handle.
    bool dmDiags = true;
    // Connections.
    ZYRVantraDataSource source;
    bool connected = false;
    bool autocommit = true;
    // Statements: an emulated statement prepared for SQLExecute, and whether
    // the last execution left no result at the driver.
    std::optional<ZYRVantraPlan> prepared;
    bool noResult = false;
    std::string preparedText; // what SQLPrepare was given, for SQLExecute
    // The caller's column bindings and the layer's own fetch of numeric text.
    ZYRVantraStrictFetch strictFetch;
};

class ZYRVantraHandleTable {
public:
    static ZYRVantraHandleTable& instance();

    std::mutex& mutex() { return mutex_; }

    std::uint32_t add(ZYRVantraHandleKind kind, SQLHANDLE dm, std::uint32_t parent);
    // The live handle of that value and kind, or null.
    ZYRVantraHandle* find(SQLHANDLE value, ZYRVantraHandleKind kind);
    ZYRVantraHandle* find(std::uint32_t id);
    // Removes a handle and every handle below it.
    void remove(std::uint32_t id);
    void removeChildren(std::uint32_t id);

    static SQLHANDLE asHandle(std::uint32_t id);
    static std::uint32_t asId(SQLHANDLE value);

private:
    ZYRVantraHandleTable();

    std::mutex mutex_;
    std::unordered_map<std::uint32_t, ZYRVantraHandle> handles_;
    std::unordered_set<std::uint32_t> retired_;
    std::mt19937 random_;
};
