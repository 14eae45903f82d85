// The mining-base tools and the runner through the daemon, logged in as the
// test user zyrt1: a daemon of the test's own whose ZYR_MNB_DIR is a fresh directory
// of zyrt1 (the test users' home directories are shared with other test
// runs), the record-length probe and the wipe in its installation
// directory. They need root and a port mapper and skip with the reason
// otherwise.
#include "tests/support/api/ZYRDaemonTestHelpers.h"
#include "tests/support/api/ZYRFilesTestHelpers.h"
#include "tests/support/api/ZYRServerTestSkip.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zyrtest;

namespace {

std::string shQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string ownerOf(const fs::path& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return "";
    const passwd* entry = getpwuid(status.st_uid);
    return entry != nullptr ? entry->pw_name : std::to_string(status.st_uid);
}

class RemoteMbTools : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string reason = serverTestSkipReason();
        if (!reason.empty())
            GTEST_SKIP() << reason;
        char dir[] = "/tmp/zyrmbtools_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        // Root's, as the daemon's base directories must be.
        fs::permissions(dir_, fs::perms(0755));
        ASSERT_TRUE(startInstance(
            cvName, "ZYR_MNB_DIR=" + dir_.string() + " ZYR_RES_DIR=" + dir_.string(), daemon_));
        started_ = true;
        for (const char* program : {"zyrmbwipe", "zyrreclen", "zyrassoc"})
            fs::copy_file(bin() + "/" + program, daemon_.bin + "/" + program,
                          fs::copy_options::overwrite_existing);
        setenv("ZYR_SERVER_PROGRAM", daemon_.program.c_str(), 1);
        setenv("ZYR_SERVER_SOCKET", daemon_.socket.c_str(), 1);
        password_ = testPasswords()["zyrt1"];
        writeFile(dir_ / "pw", password_ + "\n");
    }
    void TearDown() override {
        if (started_)
            stopInstance(cvName);
        std::error_code ignored;
        if (!dir_.empty())
            fs::remove_all(dir_, ignored);
    }
    static std::string bin() { return environment("ZYR_BIN_DIR"); }
    // Runs a shell command line in the test directory; output and error
    // stream together.
    std::string run(const std::string& command, int& status) {
        return shell("cd " + shQuoted(dir_.string()) + " && " + command + " 2>&1", &status);
    }
    std::string load(const std::string& base, const std::string& object, int& status,
                     const std::string& password = "") {
        return run("ZYR_DESC_FILE=baskets.desc ZYR_MNB_NAME=" + base + " ZYR_DATA_TABLE_NAME=" +
                       object + " " + shQuoted(bin()) + "/zyrmbload 127.0.0.1 zyrt1 - <" +
                       (password.empty() ? std::string("pw") : shQuoted(password)),
                   status);
    }
    std::string registry() { return readFile(dir_ / "zyrt1" / "zyrmnb" / "mnbases.dat"); }

    static constexpr const char* cvName = "mbtools";
    Instance daemon_;
    bool started_ = false;
    fs::path dir_;
    std::string password_;
};

TEST_F(RemoteMbTools, LoadAndClearAsTheUser) {
    int status = -1;
    const std::string data = (dir_ / "baskets.txt").string();
    run(shQuoted(bin()) + "/zyrcsv " +
            shQuoted(environment("ZYR_SOURCE_DIR") + "/tests/runner/baskets.csv") + " " +
            shQuoted(data) + " baskets.desc && chown zyrt1 " + shQuoted(data),
        status);
    ASSERT_EQ(status, 0);

    std::string out = load("SHOP", "Baskets", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "");
    const fs::path mnb = dir_ / "zyrt1" / "zyrmnb";
    EXPECT_NE(registry().find("\nSHOP\n"), std::string::npos) << registry();
    for (const char* file : {"mnbases.dat", "fileids.dat", "mnb1.dat"})
        EXPECT_EQ(ownerOf(mnb / file), "zyrt1") << file;
    const std::string text = readFile(mnb / "mnb1.dat");
    EXPECT_NE(text.find("\nBaskets\n"), std::string::npos);
    EXPECT_NE(text.find("\n" + data + "\n13\n"), std::string::npos) << text;

    // Without ZYR_BIN_DIR only a warning; a wrong password ends at the host.
    out = run("env -u ZYR_BIN_DIR ZYR_DESC_FILE=baskets.desc ZYR_MNB_NAME=MORE " + shQuoted(bin()) +
                  "/zyrmbload 127.0.0.1 zyrt1 - <pw",
              status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "Warning: environment variable \"ZYR_BIN_DIR\" is not set - no detailed "
                   "warnings.\n");
    writeFile(dir_ / "bad", "not-" + password_ + "\n");
    out = load("WRONG", "Baskets", status, "bad");
    EXPECT_EQ(status, 1) << out;
    EXPECT_EQ(out.rfind("Error:\n   ", 0), 0u) << out;
    EXPECT_EQ(registry().find("WRONG"), std::string::npos);

    // The clear runs the wipe on the server as zyrt1.
    fs::create_directory(mnb / "keep");
    out = run(shQuoted(bin()) + "/zyrmbclear 127.0.0.1 zyrt1 <pw", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "");
    EXPECT_EQ(entries(mnb), (std::set<std::string>{"keep"}));
    EXPECT_EQ(out.find(password_), std::string::npos);

    // A wipe that fails makes the clear fail.
    writeFile(daemon_.bin + "/zyrmbwipe", "#!/bin/sh\nexit 3\n");
    fs::permissions(daemon_.bin + "/zyrmbwipe", fs::perms(0755));
    out = run(shQuoted(bin()) + "/zyrmbclear 127.0.0.1 zyrt1 " + shQuoted(password_), status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out, "zyrmbwipe ended with exit code 3\n");

    // No daemon: the exception's text, exit 1.
    stopInstance(cvName);
    started_ = false;
    out = run(shQuoted(bin()) + "/zyrmbclear 127.0.0.1 zyrt1 <pw", status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(countOf(out, "\n"), 1) << out;
    EXPECT_EQ(out.find(password_), std::string::npos);
}

// The user's road of the association example through the daemon: load,
// client and runner log in as zyrt1 with the password on standard input;
// the result matches the one of a local run, and every file on the server
// belongs to zyrt1. Skips while the example client is not built.
TEST_F(RemoteMbTools, TheRunnersRoadAsTheUser) {
    const std::string client = environment("ZYR_BUILD_DIR") + "/examples/zyrexample-assoc";
    if (!fs::exists(client))
        GTEST_SKIP() << "no example client (association settings not built)";
    int status = -1;
    const std::string data = (dir_ / "baskets.txt").string();
    const std::string csv = environment("ZYR_SOURCE_DIR") + "/tests/runner/baskets.csv";
    run(shQuoted(bin()) + "/zyrcsv " + shQuoted(csv) + " " + shQuoted(data) +
            " baskets.desc && chown zyrt1 " + shQuoted(data),
        status);
    ASSERT_EQ(status, 0);
    std::string out = load("SHOP", "Baskets", status);
    ASSERT_EQ(status, 0) << out;
    const std::string login = " -s 127.0.0.1 -u zyrt1 -p- ";
    out = run(shQuoted(client) + login +
                  "SHOP Baskets 'Basket rules' item tid 60 70 'Basket rules result' <pw",
              status);
    ASSERT_EQ(status, 0) << out;
    out = run(shQuoted(bin()) + "/zyrrunner -v -savemnb -result rules-remote.txt" + login +
                  "SHOP 'Basket rules' <pw",
              status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("\nexit 0\n"), std::string::npos) << out;
    EXPECT_EQ(out.find(password_), std::string::npos);

    // The same road locally, in a directory of its own.
    out = run("mkdir local && cd local && export ZYR_MNB_DIR=$PWD ZYR_RES_DIR=$PWD && " +
                  shQuoted(bin()) + "/zyrcsv " + shQuoted(csv) +
                  " $PWD/b.txt b.desc && ZYR_DESC_FILE=b.desc "
                  "ZYR_MNB_NAME=SHOP ZYR_DATA_TABLE_NAME=Baskets " +
                  shQuoted(bin()) + "/zyrmbload && " + shQuoted(client) +
                  " SHOP Baskets 'Basket rules' item tid 60 70 'Basket rules result' && " +
                  shQuoted(bin()) + "/zyrrunner -result rules.txt SHOP 'Basket rules'",
              status);
    ASSERT_EQ(status, 0) << out;
    const std::string remote = readFile(dir_ / "rules-remote.txt");
    EXPECT_NE(remote.find("8 rules:"), std::string::npos) << remote;
    EXPECT_EQ(remote, readFile(dir_ / "local" / "rules.txt"));

    for (const fs::path& dir : {dir_ / "zyrt1" / "zyrmnb", dir_ / "zyrt1" / "zyrres"})
        for (const std::string& file : entries(dir))
            EXPECT_EQ(ownerOf(dir / file), "zyrt1") << (dir / file);

    // After a clear the mining base is gone.
    out = run(shQuoted(bin()) + "/zyrmbclear 127.0.0.1 zyrt1 <pw", status);
    ASSERT_EQ(status, 0) << out;
    out = run(shQuoted(bin()) + "/zyrrunner" + login + "SHOP 'Basket rules' <pw", status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(out.find("Load Mining Base : "), std::string::npos) << out;
    EXPECT_EQ(out.find(password_), std::string::npos);
}

} // namespace
