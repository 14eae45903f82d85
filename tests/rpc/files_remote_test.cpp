// End-to-end tests of the remote-file client, the file streams and the
// remote file operations against the real daemon on loopback (started by
// scripts/zyrsrvd-test, logging in as the test user zyrt1 of
// scripts/test-users). They need root and a port mapper and skip with the
// reason otherwise.
#include "api/core/ZYRBase.h"
#include "api/core/ZYRFileOperations.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRLockFile.h"
#include "api/core/ZYROFStream.h"
#include "api/core/ZYRRemoteRecordLength.h"
#include "api/rpc/ZYRCodePage.h"
#include "api/rpc/ZYRRemoteFile.h"
#include "api/rpc/ZYRRpcClient.h"
#include "tests/support/api/ZYRDaemonTestHelpers.h"
#include "tests/support/api/ZYRFilesTestHelpers.h"
#include "tests/support/api/ZYRRemoteJobScript.h"
#include "tests/support/api/ZYRRemoteUserTest.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <random>
#include <sys/stat.h>
#include <thread>

using namespace zyrtest;

namespace {

bool hasTemporary(const fs::path& directory) {
    for (const std::string& name : entries(directory))
        if (name.rfind(".zyr_", 0) == 0)
            return true;
    return false;
}

std::string randomBytes(size_t n) {
    std::mt19937 generator(static_cast<unsigned>(n) + 17);
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator());
    return bytes;
}

std::string asciiText(size_t n) {
    std::string text;
    for (size_t i = 0; i < n; ++i)
        text += (i % 61 == 60) ? '\n' : static_cast<char>('a' + i % 26);
    return text;
}

const std::string cvHost = "127.0.0.1";

class RemoteFiles : public RemoteUserTest {
protected:
    void SetUp() override {
        RemoteUserTest::SetUp();
        if (!ready())
            return;

        // The server side: a directory of zyrt1's; the client side: a
        // directory of this process, which also takes the temporaries.
        makeRemote("zyrfiles");
        makeLocal("zyrfiles");
    }

    void TearDown() override {
        ZYRException::clear(holder_);
        RemoteUserTest::TearDown();
    }

    int put(ZYRRFMode mode, const fs::path& local, const fs::path& remote) {
        int rc = -1;
        ZYRRemoteFile file(rc, mode, local.string(), remote.string(), cvHost, user_, password_);
        EXPECT_EQ(rc, 0);
        char* errorText = nullptr;
        rc = file.put(&errorText);
        EXPECT_TRUE(rc != 204 && rc != 201) << (errorText != nullptr ? errorText : "");
        return rc;
    }

    int fetch(ZYRRFMode mode, const fs::path& local, const fs::path& remote) {
        int rc = -1;
        ZYRRemoteFile file(rc, mode, local.string(), remote.string(), cvHost, user_, password_);
        EXPECT_EQ(rc, 0);
        char* errorText = nullptr;
        return file.fetch(&errorText);
    }

    int writeCalls() { return countOf(readFile(daemon_.log), "rpc_writefile() called..."); }
    int openCalls() { return countOf(readFile(daemon_.log), "rpc_openfile() called"); }

    ZYRException* holder_ = nullptr;
};

TEST_F(RemoteFiles, PutThenFetchGivesTheSameBytes) {
    const struct {
        ZYRRFMode mode;
        size_t size;
        int blocks;
    } cases[] = {{ZYR_RF_BINARY, 0, 1},     {ZYR_RF_BINARY, 8192, 2}, {ZYR_RF_BINARY, 16384, 3},
                 {ZYR_RF_BINARY, 10000, 2}, {ZYR_RF_TEXT, 0, 1},      {ZYR_RF_TEXT, 8192, 3},
                 {ZYR_RF_TEXT, 16384, 5},   {ZYR_RF_TEXT, 10000, 3}};
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.mode) + "/" + std::to_string(c.size);
        const std::string content =
            c.mode == ZYR_RF_BINARY ? randomBytes(c.size) : asciiText(c.size);
        writeFile(local_ / "source", content);
        const int before = writeCalls();
        ASSERT_EQ(put(c.mode, local_ / "source", remote_ / "copy"), 0) << what;
        // One block a call: 4095 characters of text, 8192 bytes of binary
        // data, and a last, shorter or empty one.
        EXPECT_EQ(writeCalls() - before, c.blocks) << what;
        EXPECT_EQ(readFile(remote_ / "copy"), content) << what;
        ASSERT_EQ(fetch(c.mode, local_ / "back", remote_ / "copy"), 0) << what;
        EXPECT_EQ(readFile(local_ / "back"), content) << what;
    }
    EXPECT_EQ(entries(local_), (std::set<std::string>{"back", "source", "tmp"}));

    // Multibyte text: 5000 characters of three bytes each.
    std::string euros;
    for (int i = 0; i < 5000; ++i)
        euros += "\xe2\x82\xac";
    writeFile(local_ / "euros", euros);
    ASSERT_EQ(put(ZYR_RF_TEXT, local_ / "euros", remote_ / "euros"), 0);
    EXPECT_EQ(readFile(remote_ / "euros"), euros);
    ASSERT_EQ(fetch(ZYR_RF_TEXT, local_ / "euros.back", remote_ / "euros"), 0);
    EXPECT_EQ(readFile(local_ / "euros.back"), euros);
}

TEST_F(RemoteFiles, RefusalsLeaveEverythingAsItWas) {
    // create refuses an existing file.
    writeFile(remote_ / "exists", "content");
    int rc = -1;
    ZYRRemoteFile existing(rc, ZYR_RF_TEXT, "", (remote_ / "exists").string(), cvHost, user_,
                           password_);
    char* errorText = nullptr;
    EXPECT_EQ(existing.create(&errorText), 225);
    EXPECT_EQ(readFile(remote_ / "exists"), "content");
    ZYRRemoteFile fresh(rc, ZYR_RF_TEXT, "", (remote_ / "fresh").string(), cvHost, user_,
                        password_);
    EXPECT_EQ(fresh.create(&errorText), 0);
    EXPECT_EQ(readFile(remote_ / "fresh"), "");

    // A missing file fetches nothing, and makes no local file.
    EXPECT_EQ(fetch(ZYR_RF_TEXT, local_ / "got", remote_ / "missing"), 217);
    EXPECT_FALSE(fs::exists(local_ / "got"));
    writeFile(local_ / "older", "older");
    EXPECT_EQ(fetch(ZYR_RF_BINARY, local_ / "older", remote_ / "missing"), 217);
    EXPECT_EQ(readFile(local_ / "older"), "older");

    // A local file that is not valid text is not half put.
    writeFile(local_ / "bad", asciiText(9000) + "\xff" + asciiText(100));
    const int closes = countOf(readFile(daemon_.log), "rpc_closefile() called...");
    EXPECT_EQ(put(ZYR_RF_TEXT, local_ / "bad", remote_ / "exists"), 215);
    EXPECT_EQ(readFile(remote_ / "exists"), "content");
    EXPECT_EQ(countOf(readFile(daemon_.log), "rpc_closefile() called..."), closes);
    EXPECT_TRUE(eventually([&] { return !hasTemporary(remote_); }));

    // A name that the network code page cannot hold goes nowhere.
    const int opens = openCalls();
    EXPECT_EQ(put(ZYR_RF_TEXT, local_ / "older", remote_ / "emoji\xf0\x9f\x98\x80"), 254);
    EXPECT_EQ(openCalls(), opens);
    EXPECT_EQ(entries(local_), (std::set<std::string>{"bad", "older", "tmp"}));

    // A password longer than the wire's user record cannot be sent.
    ZYRRemoteFile longPassword(rc, ZYR_RF_TEXT, "", (remote_ / "long").string(), cvHost, user_,
                               std::string(17, 'p'));
    EXPECT_EQ(longPassword.create(&errorText), 204);
    EXPECT_FALSE(fs::exists(remote_ / "long"));
}

TEST_F(RemoteFiles, StreamsOnTheServerHost) {
    const fs::path target = remote_ / "x.dat";
    std::string written;
    {
        ZYROFStream out(target.string(), cvHost, ZYR_OPEN_OUTPUT, holder_);
        ASSERT_EQ(holder_, nullptr);
        for (int i = 0; i < 3000; ++i) {
            out << "record " << i << ' ' << 0.25 * i << '\n';
            std::ostringstream line;
            line << "record " << i << ' ' << 0.25 * i << '\n';
            written += line.str();
        }
        out.flush();
        EXPECT_FALSE(fs::exists(target));
        EXPECT_EQ(entries(local_ / "tmp").size(), 1u);
        out.close(holder_);
        EXPECT_EQ(holder_, nullptr);
    }
    EXPECT_EQ(entries(remote_), (std::set<std::string>{"x.dat"}));
    EXPECT_EQ(readFile(target), written);
    EXPECT_TRUE(entries(local_ / "tmp").empty());
    {
        ZYRIFStream in(target.string(), cvHost, holder_);
        ASSERT_EQ(holder_, nullptr);
        std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(read, written);
        in.close();
    }
    EXPECT_TRUE(entries(local_ / "tmp").empty());

    // Appending fetches the present content first.
    {
        ZYROFStream out(target.string(), cvHost, ZYR_OPEN_APPEND, holder_);
        ASSERT_EQ(holder_, nullptr);
        out << "appended\n";
        out.close(holder_);
        EXPECT_EQ(holder_, nullptr);
    }
    EXPECT_EQ(readFile(target), written + "appended\n");

    // A file that cannot be fetched: the open and the close say so, and
    // nothing is transferred.
    {
        ZYROFStream out((remote_ / "missing.log").string(), cvHost, ZYR_OPEN_APPEND, holder_);
        EXPECT_EQ(numberOf(holder_), 217);
        EXPECT_EQ(insertOf(holder_), (remote_ / "missing.log").string());
        out << "lost\n";
        out.close(holder_);
        EXPECT_EQ(numberOf(holder_), 217);
    }
    EXPECT_FALSE(fs::exists(remote_ / "missing.log"));
    EXPECT_TRUE(entries(local_ / "tmp").empty());
    ZYRIFStream missing((remote_ / "missing.log").string(), cvHost, holder_);
    EXPECT_EQ(numberOf(holder_), 217);
    missing.close();
    EXPECT_TRUE(entries(local_ / "tmp").empty());
}

TEST_F(RemoteFiles, OperationsThroughTheDaemon) {
    ASSERT_EQ(ZYRBase::setHostName(cvHost), 0);

    EXPECT_EQ(ZYRRemoveRemoteFile((remote_ / "missing").string(), cvHost, holder_), 0);
    EXPECT_EQ(holder_, nullptr);
    writeFile(remote_ / "one", "1");
    EXPECT_EQ(ZYRRemoteFileExists((remote_ / "one").string(), cvHost, holder_), 1);
    EXPECT_EQ(ZYRRemoveRemoteFile((remote_ / "one").string(), cvHost, holder_), 0);
    EXPECT_FALSE(fs::exists(remote_ / "one"));

    int exists = 7, empty = 7;
    EXPECT_EQ(ZYRCheckRemoteDir((remote_ / "sub").string(), cvHost, exists, empty, holder_), 0);
    EXPECT_EQ(exists, 0);
    EXPECT_EQ(ZYRMakeRemoteDir((remote_ / "sub").string(), cvHost, holder_), 0);
    EXPECT_EQ(ZYRCheckRemoteDir((remote_ / "sub").string(), cvHost, exists, empty, holder_), 0);
    EXPECT_EQ(exists, 1);
    EXPECT_EQ(empty, 1);
    EXPECT_EQ(ZYRBase::setWorkingDirectory((remote_ / "sub").string()), 0);
    EXPECT_EQ(ZYRBase::setWorkingDirectory((remote_ / "nosub").string()), -2);
    EXPECT_EQ(numberOf(ZYRBase::getException()), 1051);
    EXPECT_EQ(insertOf(ZYRBase::getException(), 2), cvHost);
    EXPECT_EQ(ZYRBase::setWorkingDirectory(""), 0);

    for (const char* name : {"res12.out", "res12.lst", "res1.out"})
        writeFile(remote_ / name, "x");
    EXPECT_EQ(ZYRRemoveRemoteFiles((remote_ / "res12").string(), cvHost, holder_), 0);
    EXPECT_EQ(entries(remote_), (std::set<std::string>{"res1.out", "sub"}));
    EXPECT_EQ(ZYRRemoveRemoteFiles(remote_.string() + "/", cvHost, holder_), -2);
    EXPECT_EQ(numberOf(holder_), 1103);
    EXPECT_EQ(entries(remote_).size(), 2u);

    std::string locked;
    EXPECT_EQ(ZYRLockFile((remote_ / "x.dat").string(), cvHost, locked, holder_), 0);
    EXPECT_TRUE(fs::exists(remote_ / "x.lck"));
    EXPECT_EQ(ZYRLockFile((remote_ / "x.par").string(), cvHost, locked, holder_), -2);
    EXPECT_EQ(numberOf(holder_), 1009);
    EXPECT_EQ(ZYRUnlockFile((remote_ / "x.par").string(), cvHost, holder_), 0);
    EXPECT_FALSE(fs::exists(remote_ / "x.lck"));
    EXPECT_EQ(ZYRUnlockFile((remote_ / "x.dat").string(), cvHost, holder_), -2);
    EXPECT_EQ(numberOf(holder_), 1012);

    writeFile(local_ / "put.txt", "put\n");
    EXPECT_EQ(ZYRPutRemoteFile((local_ / "put.txt").string(), (remote_ / "put.txt").string(),
                               cvHost, holder_),
              0);
    EXPECT_EQ(ZYRGetRemoteFile((local_ / "got.txt").string(), (remote_ / "put.txt").string(),
                               cvHost, holder_),
              0);
    EXPECT_EQ(readFile(local_ / "got.txt"), "put\n");
    EXPECT_EQ(ZYRGetRemoteFile((local_ / "none.txt").string(), (remote_ / "none.txt").string(),
                               cvHost, holder_),
              -2);
    EXPECT_EQ(numberOf(holder_), 217);
    EXPECT_EQ(insertOf(holder_), (remote_ / "none.txt").string());
}

TEST_F(RemoteFiles, RecordLengthOfAServerFile) {
    ASSERT_EQ(ZYRBase::setHostName(cvHost), 0);
    // The scripted job stands for the probe on the same machine: it writes
    // into the result file that the daemon made in zyrt1's result
    // directory.
    ZYRTestJobScript job;
    job.writeResult = true;
    job.resultText = "81\n";
    zyrTestSetJobScript(job);
    writeFile(remote_ / "data", "abc\n");
    long length = 0;
    EXPECT_EQ(ZYRRemoteRecordLength((remote_ / "data").string(), cvHost, length), 0);
    EXPECT_EQ(length, 81);
    const std::string parameters = zyrTestLastJob().parameters;
    const std::string result = parameters.substr(parameters.find(' ') + 1);
    EXPECT_EQ(fs::path(result).parent_path(), fs::path(testUser()->pw_dir));
    EXPECT_TRUE(zyrTestLastJob().resultFileExisted);
    EXPECT_FALSE(fs::exists(result));
}

TEST_F(RemoteFiles, TransfersAcrossADaemonRestart) {
    Instance own;
    ASSERT_TRUE(startInstance("files", "", own));
    use(own);
    writeFile(local_ / "small", "small\n");
    EXPECT_EQ(put(ZYR_RF_TEXT, local_ / "small", remote_ / "a"), 0);
    // The cached client's connection is gone with the daemon: the open
    // reconnects once.
    ASSERT_TRUE(startInstance("files", "ZYR_SERVER_PROGRAM=" + own.program, own));
    EXPECT_EQ(put(ZYR_RF_TEXT, local_ / "small", remote_ / "b"), 0);
    EXPECT_EQ(readFile(remote_ / "b"), "small\n");

    // A transfer under way is not sent again on a new connection.
    const fs::path fifo = local_ / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int result = -1;
    std::thread transfer([&] {
        int rc = -1;
        ZYRRemoteFile file(rc, ZYR_RF_BINARY, fifo.string(), (remote_ / "c").string(), cvHost,
                           user_, password_);
        char* errorText = nullptr;
        result = file.put(&errorText);
    });
    const int writer = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    const std::string block = randomBytes(8192);
    ASSERT_EQ(write(writer, block.data(), block.size()), 8192);
    // The log already holds the earlier upload's write: wait for a write
    // that follows this transfer's open.
    const std::string opened = "rpc_openfile() called, file=" + (remote_ / "c").string();
    EXPECT_TRUE(eventually([&] {
        const std::string log = readFile(own.log);
        const size_t at = log.find(opened);
        return at != std::string::npos &&
               log.find("rpc_writefile() called...", at) != std::string::npos;
    }));
    ASSERT_TRUE(startInstance("files", "ZYR_SERVER_PROGRAM=" + own.program, own));
    // The transfer may already have given up and closed its end: the last
    // bytes are then refused (EPIPE), which must not end the test.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    const ssize_t last = write(writer, block.data(), 100);
    EXPECT_TRUE(last == 100 || (last < 0 && errno == EPIPE)) << last;
    close(writer);
    std::signal(SIGPIPE, previous);
    transfer.join();
    EXPECT_EQ(result, 204);
    EXPECT_FALSE(fs::exists(remote_ / "c"));
    EXPECT_EQ(countOf(readFile(own.log), "rpc_writefile() called..."), 0);
    stopInstance("files");
}

} // namespace
