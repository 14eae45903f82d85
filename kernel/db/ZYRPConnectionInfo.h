// ZYRPConnectionInfo: the identity of one database connection (data source,
// user id, password), and ZYRPProduct: the product name and version that the
// server reports.
#ifndef ZYR_KERNEL_DB_ZYRPCONNECTIONINFO_H
#define ZYR_KERNEL_DB_ZYRPCONNECTIONINFO_H

#include <string>

struct ZYRPConnectionInfo {
    std::string serverName;
    std::string userId;   // empty: connect as the implicit user
    std::string password; // used only with a user id
};

#endif
