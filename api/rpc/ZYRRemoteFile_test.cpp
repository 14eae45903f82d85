// The remote-file client without a server: what the constructor and the
// setters accept, and the refusals that come before any call.
#include "api/rpc/ZYRRemoteFile.h"

#include "tests/support/api/ZYRFilesTestHelpers.h"

#include <gtest/gtest.h>

using namespace zyrtest;

namespace {

class RemoteFile : public ScratchDir {};

TEST_F(RemoteFile, ConstructorChecksInOrder) {
    const struct {
        int mode;
        const char* local;
        const char* remote;
        const char* host;
        int rc;
    } cases[] = {
        {2, "", "", "", 210},           {1, "", "", "h", 213}, {0, "l", "r", "", 211},
        {1, "", "/r/lock.lck", "h", 0}, {0, "l", "r", "h", 0},
    };
    for (const auto& c : cases) {
        int rc = -1;
        ZYRRemoteFile file(rc, c.mode, c.local, c.remote, c.host, "user", "password");
        EXPECT_EQ(rc, c.rc) << c.mode << " '" << c.remote << "' '" << c.host << "'";
    }
}

TEST_F(RemoteFile, SettersRefuseEmptyValues) {
    ZYRRemoteFile file;
    EXPECT_EQ(file.setLocalFileName(""), 212);
    EXPECT_EQ(file.setRemoteFileName(""), 213);
    EXPECT_EQ(file.setHostName(""), 211);
    EXPECT_EQ(file.setUserID(""), 222);
    EXPECT_EQ(file.setPassWord(""), 223);
    EXPECT_EQ(file.setMode(2), 210);
    EXPECT_EQ(file.setMode(-1), 210);
    EXPECT_EQ(file.setMode(ZYR_RF_TEXT), 0);

    // Incomplete: refused before anything is sent.
    char* errorText = reinterpret_cast<char*>(1);
    EXPECT_EQ(file.create(&errorText), 211);
    EXPECT_EQ(errorText, nullptr);
    EXPECT_EQ(file.setHostName("h"), 0);
    EXPECT_EQ(file.put(&errorText), 213);
    EXPECT_EQ(file.fetch(&errorText), 213);
}

TEST_F(RemoteFile, LocalFilesThatCannotServe) {
    int rc = -1;
    // A put of a file that is not there.
    ZYRRemoteFile put(rc, ZYR_RF_BINARY, path("missing"), "/r/x", "h", "u", "p");
    char* errorText = nullptr;
    EXPECT_EQ(put.put(&errorText), 214);

    // A fetch into a directory that does not exist, or onto a directory,
    // leaves nothing behind.
    ZYRRemoteFile fetch(rc, ZYR_RF_TEXT, path("no/dir/x"), "/r/x", "h", "u", "p");
    EXPECT_EQ(fetch.fetch(&errorText), 214);
    fs::create_directory(dir_ / "sub");
    ZYRRemoteFile onto(rc, ZYR_RF_TEXT, path("sub"), "/r/x", "h", "u", "p");
    EXPECT_EQ(onto.fetch(&errorText), 214);
    EXPECT_EQ(entries(dir_), (std::set<std::string>{"sub", "tmp"}));
    EXPECT_TRUE(entries(dir_ / "sub").empty());
}

} // namespace
