// Session state: platform detection in local mode, environment look-ups and
// their caches, paths, names, database users and the memory size.
#include "api/core/ZYRApiException.h"
#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRBase.h"
#include "api/data/ZYRFunctionDeclaration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

long numberOf(ZYRException* e) {
    if (e == nullptr)
        return -1;
    ZYR_ExceptionType type;
    long number = 0;
    e->get(type, number);
    return number;
}

std::string firstInsert(ZYRException* e) {
    std::string insert;
    if (e != nullptr)
        e->getInfo(insert);
    return insert;
}

// Keeps the environment variables and session values that a test changes.
class Session : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : cvVariables) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        host_ = ZYRBase::cvHostName;
        platform_ = ZYRBase::cvPlatform;
        memory_ = ZYRBase::cvMemorySize;
        pairs_ = ZYRBase::cvVantraServerUser;
        cwd_ = fs::current_path();
        char dir[] = "/tmp/zyrapi_base_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        ZYRBase::cvDebugMode = -1;
    }
    void TearDown() override {
        fs::current_path(cwd_);
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        ZYRBase::cvHostName = host_;
        ZYRBase::cvPlatform = platform_;
        ZYRBase::cvMemorySize = memory_;
        ZYRBase::cvVantraServerUser = pairs_;
        ZYRBase::cvMnbDir.clear();
        ZYRBase::cvResDir.clear();
        ZYRBase::cvBinDir.clear();
        ZYRBase::cvDebugMode = -1;
        ZYRException::clear(ZYRBase::pcvException);
        fs::remove_all(dir_);
    }

    void touch(const std::string& name) { std::ofstream(dir_ / name).put('\0'); }

    static constexpr const char* cvVariables[] = {"ZYR_BIN_DIR", "ZYR_MNB_DIR",
                                                  "ZYR_RES_DIR", "ZYR_NET_CODEPAGE",
                                                  "ZYR_DEBUG",   "ZYR_TEST_VALUE"};
    fs::path dir_;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
    std::string host_;
    int platform_ = 6;
    long memory_ = 0;
    ZYRVantraServerUserSet pairs_;
    fs::path cwd_;
};

TEST_F(Session, LocalPlatformFollowsTheInstalledAssociationPrograms) {
    setenv("ZYR_BIN_DIR", dir_.c_str(), 1);
    ZYRBase::cvPlatform = 1;

    touch("zyrassoc");
    // Declarations read before the change of host are read again after it.
    ZYRBase::cvBinDir.clear();
    std::ofstream(dir_ / "zyrdfnct.dcl") << "1\nf\n1\n1 1\n0\n";
    ASSERT_NE(ZYRFunctionDeclaration::getFunctionDeclaration("f"), nullptr);
    std::ofstream(dir_ / "zyrdfnct.dcl") << "1\ng\n1\n1 1\n0\n";
    ZYRBase::cvMnbDir = "/stale";
    EXPECT_EQ(ZYRBase::setHostName(""), 0);
    EXPECT_EQ(ZYRBase::getPlatform(), 6);
    EXPECT_EQ(ZYRBase::getHostName(), "");
    EXPECT_EQ(ZYRBase::cvMnbDir, "");
    EXPECT_EQ(ZYRFunctionDeclaration::getFunctionDeclaration("f"), nullptr);
    EXPECT_NE(ZYRFunctionDeclaration::getFunctionDeclaration("g"), nullptr);
    ZYRUndeclareFunctions();

    touch("zyrassocp");
    EXPECT_EQ(ZYRBase::setHostName(""), 0);
    EXPECT_EQ(ZYRBase::getPlatform(), 8);
}

TEST_F(Session, LocalModeWithoutAssociationProgramKeepsTheOldHost) {
    setenv("ZYR_BIN_DIR", dir_.c_str(), 1);
    touch("zyrassoc.txt");
    ZYRBase::cvHostName = "oldhost";
    ZYRBase::cvPlatform = 3;
    EXPECT_EQ(ZYRBase::setHostName(""), -2);
    EXPECT_EQ(numberOf(ZYRBase::getException()), 1020);
    EXPECT_EQ(ZYRBase::getException()->getComponent(), 4);
    EXPECT_EQ(ZYRBase::getHostName(), "oldhost");
    EXPECT_EQ(ZYRBase::getPlatform(), 3);
}

TEST_F(Session, LocalModeNeedsTheInstallationDirectoryVariable) {
    unsetenv("ZYR_BIN_DIR");
    ZYRBase::cvHostName = "oldhost";
    EXPECT_EQ(ZYRBase::setHostName(""), -2);
    EXPECT_EQ(numberOf(ZYRBase::getException()), 1013);
    EXPECT_EQ(firstInsert(ZYRBase::getException()), "ZYR_BIN_DIR");
    EXPECT_EQ(ZYRBase::getHostName(), "oldhost");
}

TEST_F(Session, EmptyInstallationDirectoryMeansTheCurrentDirectory) {
    setenv("ZYR_BIN_DIR", "", 1);
    touch("zyrassoc");
    fs::current_path(dir_);
    ZYRBase::cvPlatform = 8;
    EXPECT_EQ(ZYRBase::setHostName(""), 0);
    EXPECT_EQ(ZYRBase::getPlatform(), 6);
    EXPECT_EQ(ZYRBase::cvBinDir, "./");
}

TEST_F(Session, ConverterFailureChangesNothingButTheCaches) {
    setenv("ZYR_BIN_DIR", dir_.c_str(), 1);
    touch("zyrassoc");
    setenv("ZYR_NET_CODEPAGE", "NOPE", 1);
    ZYRBase::cvHostName = "oldhost";
    ZYRBase::cvPlatform = 2;
    EXPECT_EQ(ZYRBase::setHostName(""), -2);
    EXPECT_EQ(numberOf(ZYRBase::getException()), 253);
    EXPECT_EQ(firstInsert(ZYRBase::getException()), "UTF-8");
    EXPECT_EQ(ZYRBase::getHostName(), "oldhost");
    EXPECT_EQ(ZYRBase::getPlatform(), 2);
}

TEST_F(Session, DirectoryVariablesAreCachedUntilTheHostChanges) {
    setenv("ZYR_BIN_DIR", dir_.c_str(), 1);
    touch("zyrassoc");
    setenv("ZYR_RES_DIR", "/r/one", 1);
    std::string value;
    EXPECT_EQ(ZYRBase::getRemoteEnvVar("ZYR_RES_DIR", value), 0);
    EXPECT_EQ(value, "/r/one");
    setenv("ZYR_RES_DIR", "/r/two", 1);
    EXPECT_EQ(ZYRBase::getRemoteEnvVar("ZYR_RES_DIR", value), 0);
    EXPECT_EQ(value, "/r/one");
    ASSERT_EQ(ZYRBase::setHostName(""), 0);
    EXPECT_EQ(ZYRBase::getRemoteEnvVar("ZYR_RES_DIR", value), 0);
    EXPECT_EQ(value, "/r/two");

    // Other variables are never cached and have no default.
    setenv("ZYR_TEST_VALUE", "a", 1);
    EXPECT_EQ(ZYRBase::getRemoteEnvVar("ZYR_TEST_VALUE", value), 0);
    setenv("ZYR_TEST_VALUE", "", 1);
    EXPECT_EQ(ZYRBase::getRemoteEnvVar("ZYR_TEST_VALUE", value), 0);
    EXPECT_EQ(value, "");
    unsetenv("ZYR_TEST_VALUE");
    EXPECT_EQ(ZYRBase::getRemoteEnvVar("ZYR_TEST_VALUE", value), -2);
    EXPECT_EQ(numberOf(ZYRBase::getException()), 1013);
    EXPECT_EQ(firstInsert(ZYRBase::getException()), "ZYR_TEST_VALUE");

    // An empty directory variable means the current directory.
    setenv("ZYR_MNB_DIR", "", 1);
    EXPECT_EQ(ZYRBase::getRemoteEnvVar("ZYR_MNB_DIR", value), 0);
    EXPECT_EQ(value, "./");
}

TEST_F(Session, RemotePathsJoinValueSubdirectoryAndFile) {
    struct Case {
        const char* value;
        const char* subdirectory;
        const char* file;
        const char* path;
    } cases[] = {{"/u/a", "zyrmnb", "f", "/u/a/zyrmnb/f"},
                 {"/u/a/", "zyrmnb", "f", "/u/a/zyrmnb/f"},
                 {"/u/a", "", "f", "/u/a/f"},
                 {"/u/a/", "", "f", "/u/a/f"},
                 {"/u/a", "zyrmnb", "", "/u/a/zyrmnb"},
                 {"/u/a", "", "", "/u/a/"},
                 {"", "zyrres", "f", "./zyrres/f"}};
    for (const Case& c : cases) {
        setenv("ZYR_MNB_DIR", c.value, 1);
        ZYRBase::cvMnbDir.clear();
        std::string path = "old";
        EXPECT_EQ(ZYRBase::getRemotePath("ZYR_MNB_DIR", c.subdirectory, c.file, path), 0);
        EXPECT_EQ(path, c.path) << c.value << " " << c.subdirectory << " " << c.file;
    }
    unsetenv("ZYR_MNB_DIR");
    ZYRBase::cvMnbDir.clear();
    std::string path = "old";
    EXPECT_EQ(ZYRBase::getRemotePath("ZYR_MNB_DIR", "zyrmnb", "f", path), -2);
    EXPECT_EQ(path, "");
    EXPECT_EQ(numberOf(ZYRBase::getException()), 1013);
}

TEST_F(Session, PathDelimiterFollowsTheServerPlatform) {
    EXPECT_EQ(ZYRBase::getPathDelimiter(), "/");
    ZYRBase::cvHostName = "server";
    for (int platform : {7, 9}) {
        ZYRBase::cvPlatform = platform;
        EXPECT_EQ(ZYRBase::getPathDelimiter(), "\\");
    }
    ZYRBase::cvPlatform = 8;
    EXPECT_EQ(ZYRBase::getPathDelimiter(), "/");
    // The local host is this one, whatever a server reported before.
    ZYRBase::cvHostName.clear();
    ZYRBase::cvPlatform = 7;
    EXPECT_EQ(ZYRBase::getPathDelimiter(), "/");
}

TEST_F(Session, DebugModeIsReadOnce) {
    const std::pair<const char*, int> cases[] = {{" On ", 1}, {"on", 1}, {"ON", 1},
                                                 {"off", 0},  {"", 0},   {"onx", 0}};
    for (const auto& [value, expected] : cases) {
        setenv("ZYR_DEBUG", value, 1);
        ZYRBase::cvDebugMode = -1;
        EXPECT_EQ(ZYRBase::debugMode(), expected) << '"' << value << '"';
    }
    setenv("ZYR_DEBUG", "on", 1);
    EXPECT_EQ(ZYRBase::debugMode(), 0);
    unsetenv("ZYR_DEBUG");
    ZYRBase::cvDebugMode = -1;
    EXPECT_EQ(ZYRBase::debugMode(), 0);
}

TEST_F(Session, CheckNameStripsAndRefuses) {
    std::string name = " a ";
    EXPECT_EQ(ZYRBase::checkName(name), 0);
    EXPECT_EQ(name, "a");
    name = "   ";
    EXPECT_EQ(ZYRBase::checkName(name), -1);
    EXPECT_EQ(numberOf(ZYRBase::getException()), 1016);
    EXPECT_EQ(ZYRBase::getException()->getSeverity(), -1);
    name = "";
    EXPECT_EQ(ZYRBase::checkName(name), -1);
    EXPECT_EQ(numberOf(ZYRBase::getException()), 1016);
    for (const char* broken : {" a\nb ", "a\rb"}) {
        name = broken;
        EXPECT_EQ(ZYRBase::checkName(name), -1);
        EXPECT_EQ(numberOf(ZYRBase::getException()), 1017);
    }
}

TEST_F(Session, DatabaseServerUsersAreKeyedByUpperCasedName) {
    ZYRBase::cvVantraServerUser.clear();
    EXPECT_EQ(ZYRBase::addVantraServerUser({"sales", "ann", "ann-secret"}), 0);
    EXPECT_EQ(ZYRBase::addVantraServerUser({"Sales", "bob", "bob-secret"}), -1);
    EXPECT_EQ(numberOf(ZYRBase::getException()), 1000);
    EXPECT_EQ(firstInsert(ZYRBase::getException()), "Sales");
    EXPECT_EQ(ZYRBase::getVantraServerUserPairs().size(), 1u);

    ZYRVantraServerUserPair pair;
    EXPECT_EQ(ZYRBase::getVantraServerUser("saLES", pair), 1);
    EXPECT_EQ(pair.getServerName(), "SALES");
    EXPECT_EQ(pair.getUserId(), "ann");
    EXPECT_EQ(pair.getPassword(), "ann-secret");
    ZYRVantraServerUserPair untouched("keep", "me", "x");
    EXPECT_EQ(ZYRBase::getVantraServerUser("stock", untouched), 0);
    EXPECT_EQ(untouched.getServerName(), "keep");

    ZYRVantraServerUserSet pairs;
    pairs["x"] = {"srv", "u", "p"};
    ZYRBase::setVantraServerUserPairs(pairs);
    EXPECT_EQ(ZYRBase::getVantraServerUser("sales", pair), 0);
    EXPECT_EQ(ZYRBase::getVantraServerUser("SRV", pair), 1);
    EXPECT_EQ(ZYRBase::getVantraServerUserPairs().count("SRV"), 1u);
}

TEST_F(Session, MemorySizeRefusesNegativeValues) {
    EXPECT_EQ(ZYRBase::setMemorySize(64), 0);
    EXPECT_EQ(ZYRBase::setMemorySize(-1), -2);
    EXPECT_EQ(numberOf(ZYRBase::getException()), 1050);
    EXPECT_EQ(firstInsert(ZYRBase::getException()), "-1");
    EXPECT_EQ(ZYRBase::getMemorySize(), 64);
    EXPECT_EQ(ZYRBase::setMemorySize(0), 0);
    EXPECT_EQ(ZYRBase::getMemorySize(), 0);
}

TEST_F(Session, PlainSessionValues) {
    ZYRBase::setUserId("ann");
    ZYRBase::setPassword("secret");
    ZYRBase::setVantraUserId("dbann");
    ZYRBase::setVantraPassword("dbsecret");
    EXPECT_EQ(ZYRBase::getUserId(), "ann");
    EXPECT_EQ(ZYRBase::getPassword(), "secret");
    EXPECT_EQ(ZYRBase::getVantraUserId(), "dbann");
    EXPECT_EQ(ZYRBase::getVantraPassword(), "dbsecret");
    EXPECT_EQ(ZYRBase::getVersion(), "6.1.0");
    ZYRBase object;
    assignException(ZYRBase::pcvException, -1, 1016);
    EXPECT_EQ(object.getStaticException(), ZYRBase::getException());
    ZYRBase::setUserId("");
    ZYRBase::setPassword("");
    ZYRBase::setVantraUserId("");
    ZYRBase::setVantraPassword("");
}

} // namespace
