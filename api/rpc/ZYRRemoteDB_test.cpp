// The remote database client without a server: columns keep one entry per
// name, and what cannot travel is refused before any request.
#include "api/rpc/ZYRRemoteDB.h"

#include "api/rpc/ZYRCodePage.h"
#include "api/rpc/ZYRRpcClient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

TEST(RemoteColumn, ColumnsOrderAndCompareByName) {
    std::set<ZYRRemoteColumn> columns;
    columns.insert(ZYRRemoteColumn("B", "INTEGER", 4));
    columns.insert(ZYRRemoteColumn("A", "CHAR", 0));
    columns.insert(ZYRRemoteColumn("B", "DOUBLE", 1));
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns.begin()->getName(), "A");
    EXPECT_EQ(columns.rbegin()->getTypeName(), "INTEGER");
    EXPECT_TRUE(ZYRRemoteColumn("X", "CHAR", 0) == ZYRRemoteColumn("X", "REAL", 1));
    const ZYRRemoteColumn fresh;
    EXPECT_EQ(fresh.getName(), "");
    EXPECT_EQ(fresh.getTypeName(), "");
}

class RemoteDB : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LC_ALL", "C.UTF-8", 1);
        std::string failed;
        ASSERT_EQ(setConverter(failed), 0) << failed;
        // A host that no name service knows: any request would end in 201.
        setenv("ZYR_SERVER_SOCKET", "", 1);
    }
    void TearDown() override { closeConnection(); }
    const std::string host_ = "zyr-no-such-host.invalid";
};

TEST_F(RemoteDB, PasswordsLongerThanTheProtocolCarriesAreNotSent) {
    const std::string seventeen(17, 'p');
    int rc = -1;
    ZYRRemoteDB longDatabasePassword(rc, host_, "ZYRTEST", seventeen, "zyrt1", "secret");
    EXPECT_EQ(rc, 0);
    ZYRDBHandles handles("ZYRDB", 0, 0);
    std::string message, state;
    char* errorText = reinterpret_cast<char*>(1);
    EXPECT_EQ(longDatabasePassword.connect("ZYRDB", handles, message, state, &errorText), 254);
    EXPECT_EQ(errorText, nullptr);
    std::set<std::string> names;
    EXPECT_EQ(longDatabasePassword.getDatabaseServers(names, message, state, &errorText), 254);
    EXPECT_EQ(cl, nullptr);

    ZYRRemoteDB longPassword(rc, host_, "", "", "zyrt1", seventeen);
    long count = 0;
    EXPECT_EQ(
        longPassword.getPartitions(handles, "S", "T", "/tmp/m", count, message, state, &errorText),
        254);
    EXPECT_EQ(cl, nullptr);

    // Sixteen characters go out: here to a host that does not resolve.
    ZYRRemoteDB fits(rc, host_, "ZYRTEST", std::string(16, 'p'), "", "");
    EXPECT_EQ(fits.connect("ZYRDB", handles, message, state, &errorText), 201);
    EXPECT_NE(errorText, nullptr);
}

} // namespace
