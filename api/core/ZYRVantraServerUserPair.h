// ZYRVantraServerUserPair: the database user id and password that the
// session uses for one database server. The session keeps these pairs keyed
// by the upper-cased server name.
#ifndef ZYR_API_CORE_ZYRVANTRASERVERUSERPAIR_H
#define ZYR_API_CORE_ZYRVANTRASERVERUSERPAIR_H

#include <map>
#include <string>

class ZYRVantraServerUserPair {
public:
    ZYRVantraServerUserPair() = default;
    ZYRVantraServerUserPair(std::string serverName, std::string userId, std::string password)
        : ivServerName(std::move(serverName)), ivUserId(std::move(userId)),
          ivPassword(std::move(password)) {}

    const std::string& getServerName() const { return ivServerName; }
    const std::string& getUserId() const { return ivUserId; }
    const std::string& getPassword() const { return ivPassword; }
    // The key of a pair is its server name.
    const std::string& key() const { return ivServerName; }

    void setServerName(const std::string& serverName) { ivServerName = serverName; }

private:
    std::string ivServerName;
    std::string ivUserId;
    std::string ivPassword;
};

// Pairs keyed by server name.
typedef std::map<std::string, ZYRVantraServerUserPair> ZYRVantraServerUserSet;

#endif
