// Password checks of the daemon against hashes of every method the system
// makes, and the refusal of hashes that stand for no password.
#include "server/ZYRServerAuth.h"

#include <gtest/gtest.h>

#include <crypt.h>
#include <cstring>
#include <string>

namespace {

// Checks the daemon's handling of stored hashes, using hashes made on the spot by the system's
// crypt library as well as fixed samples. hashOf has the library make a random setting at the
// method's default cost, then hashes the password with it. An empty result means that either step
// failed, which the first test rules out before it compares passwords.
std::string hashOf(const char* method, const char* password) {
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    if (crypt_gensalt_rn(method, 0, nullptr, 0, salt, sizeof salt) == nullptr)
        return "";
    // Zeroed because crypt_rn expects a fresh work area to be cleared. The result points into this
    // area, so it is copied into the returned string before the area goes.
    crypt_data data{};
    const char* hashed = crypt_rn(password, salt, &data, sizeof data);
    return hashed != nullptr ? hashed : "";
}

TEST(IsValidPwd, AcceptsTheRightPasswordForEveryMethod) {
    for (const char* method : {"$y$", "$6$", "$5$", "$1$", ""}) {
        const std::string hash = hashOf(method, "s3cret");
        ASSERT_FALSE(hash.empty()) << method;
        EXPECT_TRUE(isValidPwd(hash.c_str(), "s3cret")) << hash;
        EXPECT_FALSE(isValidPwd(hash.c_str(), "s3creT")) << hash;
        EXPECT_FALSE(isValidPwd(hash.c_str(), "")) << hash;
    }
}

TEST(IsValidPwd, HashesThatStandForNoPasswordNeverMatch) {
    const std::string hash = hashOf("$y$", "s3cret");
    // The first two carry the correct hash of this very password behind a mark, so a check that
    // passed over the mark would accept them.
    for (const std::string& stored :
         {"!" + hash, "*" + hash, std::string("*"), std::string("!"), std::string("")})
        EXPECT_FALSE(isValidPwd(stored.c_str(), "s3cret")) << stored;
    EXPECT_FALSE(isValidPwd(nullptr, "s3cret"));
    EXPECT_FALSE(isValidPwd(hash.c_str(), nullptr));
}

TEST(ZYRHashKind, NamesTheMethodAndCostAStoredHashTakes) {
    const struct {
        std::string stored;
        std::string kind;
    } cases[] = {
        {"$y$j9T$lYVIcWzZ/QfnHTeK2$abcdefghijklmnopqrstuvwxyz0123456789ABCDEFG", "$y$j9T"},
        {"!$y$j9T$lYVIcWzZ/QfnHTeK2$abcdefghijklmnopqrstuvwxyz0123456789ABCDEFG", "$y$j9T"},
        {"$6$5AGzR3uFKEzPWcgy$HWoMabcdef", "$6"},
        {"$6$rounds=90000$5AGzR3uFKEzPWcgy$HWoMabcdef", "$6$rounds=90000"},
        {"$5$salt$hash", "$5"},
        {"$1$salt$hash", "$1"},
        {"$2b$12$abcdefghijklmnopqrstuuABCDEFGHIJKLMNOPQRSTUVWXYZ01234", "$2b$12"},
        {"abQ9KY.KfrYrc", "des"},
        {"_J9..CCCCXBrJUJV154M", "_J9.."},
        {"*", ""},
        {"!", ""},
        {"!!", ""},
        {"", ""},
        {"$6$", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zyrHashKind(c.stored.c_str()), c.kind) << c.stored;
    EXPECT_EQ(zyrHashKind(nullptr), "");
    // Hashes the system makes, of every method, have the kind of their
    // setting.
    for (const char* method : {"$y$", "$6$", "$5$"}) {
        const std::string hash = hashOf(method, "s3cret");
        // The method loses its last dollar sign because a kind can end before it: for "$6$" the
        // prefix is "$6". rfind from position 0 can match at the start alone, so 0 means the kind
        // begins with it.
        EXPECT_EQ(zyrHashKind(hash.c_str()).rfind(std::string(method, std::strlen(method) - 1), 0),
                  0u)
            << hash;
    }
}

} // namespace
