// Password checks of the daemon against hashes of every method the system
// makes, and the refusal of hashes that stand for no password.
#include "server/ZYRServerAuth.h"

#include <gtest/gtest.h>

#include <crypt.h>
#include <string>

namespace {

std::string hashOf(const char* method, const char* password) {
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    if (crypt_gensalt_rn(method, 0, nullptr, 0, salt, sizeof salt) == nullptr)
        return "";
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
    for (const std::string& stored :
         {"!" + hash, "*" + hash, std::string("*"), std::string("!"), std::string("")})
        EXPECT_FALSE(isValidPwd(stored.c_str(), "s3cret")) << stored;
    EXPECT_FALSE(isValidPwd(nullptr, "s3cret"));
    EXPECT_FALSE(isValidPwd(hash.c_str(), nullptr));
}

} // namespace
