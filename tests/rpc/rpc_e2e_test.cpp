// End-to-end tests of the server daemon and the client library: the real
// zyrsrvd on loopback (started by scripts/zyrsrvd-test), the test users of
// scripts/test-users, the raw client stubs and the library's remote calls.
// They need root and a port mapper and skip with the reason otherwise.
#include "tests/rpc/RpcServerTest.h"

#include <gtest/gtest.h>

namespace {

TEST_F(RpcServer, RegistersWithThePortMapperAndListensOnLoopbackOnly) {
    bool listed = false;
    // Each row of rpcinfo -p starts with program, version, protocol and port, and whatever follows
    // is ignored. All four must match in one row, so the heading line and other services cannot
    // set the flag.
    std::istringstream lines(shell("rpcinfo -p 127.0.0.1"));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string program, version, protocol, port;
        fields >> program >> version >> protocol >> port;
        listed = listed || (program == main_.program && version == "6" && protocol == "tcp" &&
                            port == std::to_string(main_.port));
    }
    EXPECT_TRUE(listed) << shell("rpcinfo -p 127.0.0.1");
    // The listing only shows an entry in the port mapper; rpcinfo -t calls the program over TCP
    // and so proves that it answers.
    EXPECT_NE(shell("rpcinfo -t 127.0.0.1 " + main_.program + " 6")
                  .find("program " + main_.program + " version 6 ready and waiting"),
              std::string::npos);

    const std::string sockets = shell("ss -Hltn 'sport = :" + std::to_string(main_.port) + "'");
    std::istringstream rows(sockets);
    int n = 0;
    while (std::getline(rows, line)) {
        std::istringstream fields(line);
        std::string state, receive, send, local;
        fields >> state >> receive >> send >> local;
        EXPECT_EQ(local, "127.0.0.1:" + std::to_string(main_.port));
        ++n;
    }
    EXPECT_EQ(n, 1) << sockets;

    const int port = freePort();
    Instance fixed;
    ASSERT_TRUE(startInstance("fixed", "ZYR_SERVER_PORT=" + std::to_string(port), fixed));
    EXPECT_EQ(fixed.port, port);
    EXPECT_NE(shell("rpcinfo -p 127.0.0.1").find(std::to_string(port)), std::string::npos);
    stopInstance("fixed");
}

TEST_F(RpcServer, StartUpTexts) {
    const std::string daemon = buildDir() + "/bin/zyrsrvd";
    const std::string copy = main_.exec + "/zyrsrvd";
    // The number depends on the process id, so test runs side by side rarely meet, and stays
    // inside the range that RPC leaves for transient programs, which ends at 0x5fffffff. For
    // process id 70000 the remainder is 4465, giving 0x5ff01171.
    const std::string program = std::to_string(0x5ff00000 + getpid() % 0xffff);
    int status = 0;
    // env -i empties the environment, so the daemon sees only the variables named here, and the
    // library path has to be given again. Standard error is merged into the output because the
    // whole text is compared.
    std::string out = shell("setpriv --reuid=zyrt1 --regid=zyrt1 --init-groups env -i "
                            "LD_LIBRARY_PATH=" +
                                quoted(main_.exec + "/lib") +
                                " ZYR_SERVER_SOCKET= ZYR_SERVER_PROGRAM=" + program + " " +
                                quoted(copy) + " 2>&1",
                            &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out, "Varnholt server " + copy +
                       " must be run by uid=0, you tried to start it by effective uid=" +
                       std::to_string(uidOf("zyrt1")) + "\n");
    // The refused start must not leave a registration behind; rpcinfo prints program numbers in
    // decimal, the form the string already has.
    EXPECT_EQ(shell("rpcinfo -p 127.0.0.1").find(program), std::string::npos);

    out = shell(quoted(daemon) + " -x 2>&1", &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out, "usage: " + daemon + " [-k] [-u user -p password]\n");

    const std::string log = readFile(main_.log);
    const std::string banner = "Varnholt server " + daemon + " (RPC program number " +
                               main_.program + ", RPC program version 6) started at time ";
    // Searching backwards from position 0 can match only at the very start, so the banner has to
    // be the first text in the log. The time that follows it is not compared.
    EXPECT_EQ(log.rfind(banner, 0), 0u) << log;
}

TEST_F(RpcServer, PasswordOptionIsAcceptedAndNotKept) {
    // The prefix makes a value that differs from the user's login password, so finding it could
    // only come from the option.
    const std::string secret = "Opt" + pw("zyrt1");
    Instance options;
    ASSERT_TRUE(
        startInstance("options", "ZYR_SERVER_SOCKET= -- -k -u zyrt1 -p " + secret, options));
    // The proc file shows the argument memory of the running process, so it reflects changes made
    // after the start. The second check, for -p, keeps the first honest: an empty or failed read
    // would hold no password either.
    std::string commandLine = readFile("/proc/" + std::to_string(options.pid) + "/cmdline");
    EXPECT_EQ(commandLine.find(secret), std::string::npos);
    EXPECT_NE(commandLine.find("-p"), std::string::npos);
    stopInstance("options");
}

TEST_F(RpcServer, BuildWithoutTraceWritesOnlyTheBanner) {
    Instance nt;
    ASSERT_TRUE(startInstance("nt", "--nt", nt));
    // The library calls below must reach this instance, or its log would say nothing about them.
    use(nt);
    std::string value;
    char* errorText = nullptr;
    EXPECT_EQ(getRemoteEnv(value, "ZYR_MNB_DIR", "127.0.0.1", &errorText, "zyrt1", pw("zyrt1")), 0);
    EXPECT_EQ(getRemoteEnv(value, "ZYR_MNB_DIR", "127.0.0.1", &errorText, "zyrt1", "wrong"), 245);
    CLIENT* client = tcpClient(nt);
    ClientCloser closer{client};
    const std::string file = userFile("nt.dat", "content");
    int handle = -1;
    ASSERT_EQ(open(client, file, 0, 1, handle), 0);
    EXPECT_EQ(read(client, handle).rc, 4);
    EXPECT_EQ(closeFile(client, handle), 0);
    // The log is read only after the connection is closed and the daemon has stopped, so it also
    // holds whatever is written at the end.
    closeConnection();
    stopInstance("nt");
    const std::string log = readFile(nt.log);
    // The banner, and the job table's line that both builds write.
    EXPECT_EQ(countOf(log, "\n"), 2) << log;
    EXPECT_EQ(log.rfind("Varnholt server ", 0), 0u) << log;
    EXPECT_NE(log.find("\nsigchld_handler registered.\n"), std::string::npos) << log;
}

TEST_F(RpcServer, PasswordLogins) {
    // One login tried through three ways in, with the code each must return: the library's
    // environment call, the library's directory listing and the raw open. A wrong password and an
    // unknown user get the same three codes, and zyrt3 and zyrt4 are refused even with their own
    // passwords.
    struct Case {
        std::string user;
        std::string password;
        int environment;
        int listing;
        int open;
    };
    const std::vector<Case> cases = {
        {"zyrt1", pw("zyrt1"), 0, 0, 0},
        {"zyrt2", pw("zyrt2"), 0, 0, 0},
        {"zyrt1", pw("zyrt1") + "x", 245, 202, 10},
        {"zyrtnobody", "whatever", 245, 202, 10},
        {"zyrt3", pw("zyrt3"), 245, 202, 10},
        {"zyrt4", pw("zyrt4"), 245, 202, 10},
    };
    CLIENT* client = tcpClient(main_);
    ClientCloser closer{client};
    // The file is readable for others because zyrt2 opens it too.
    const std::string file = userFile("login.dat", "x", 0644);
    for (const Case& c : cases) {
        std::string value;
        char* errorText = nullptr;
        EXPECT_EQ(getRemoteEnv(value, "ZYR_MNB_DIR", "127.0.0.1", &errorText, c.user, c.password),
                  c.environment)
            << c.user;
        if (c.environment == 0) {
            EXPECT_EQ(value, homeOf(c.user));
        }
        std::set<std::string> files, directories;
        EXPECT_EQ(listDir("/tmp", "127.0.0.1", files, directories, &errorText, c.user, c.password),
                  c.listing)
            << c.user;
        // Starts at -1 in every round, so that only a handle the daemon really gave is closed.
        int handle = -1;
        EXPECT_EQ(open(client, file, 0, 1, handle, c.user, &c.password), c.open) << c.user;
        if (handle >= 0) {
            EXPECT_EQ(closeFile(client, handle), 0);
        }
    }
}

TEST_F(RpcServer, LoginsWithoutPassword) {
    // Over TCP no credential is taken in place of a password.
    char host[257] = {};
    // The array is zeroed and its last byte is kept out of the call, because gethostname need not
    // terminate a name that it cuts off.
    gethostname(host, sizeof host - 1);
    for (uid_t uid : {uid_t{0}, uidOf("zyrt1")}) {
        CLIENT* client = tcpClient(main_);
        ClientCloser closer{client};
        // The handle the client came with is released before the pointer is replaced, or it would
        // be lost. The uid in the new credential is whatever the client writes into it, so code 7
        // is expected for root and zyrt1 alike.
        auth_destroy(client->cl_auth);
        client->cl_auth = authunix_create(host, uid, uid, 0, nullptr);
        EXPECT_EQ(getenvRaw(client, "ZYR_MNB_DIR", "", "").first, 7) << uid;
    }

    // On the local socket the kernel names the caller.
    const std::string home = homeOf("zyrt1");
    // The probe runs as a process of the given user and prints the code and the value. A further
    // number is the uid it claims: claiming 0 or zyrt2 while running as zyrt1 gives 7, since the
    // claim has to agree with the kernel.
    EXPECT_EQ(probe("zyrt1", main_, "raw ZYR_MNB_DIR"), "0 " + home + "\n");
    EXPECT_EQ(probe("zyrt1", main_, "raw ZYR_MNB_DIR 0"), "7 \n");
    EXPECT_EQ(probe("zyrt1", main_, "raw ZYR_MNB_DIR " + std::to_string(uidOf("zyrt2"))), "7 \n");
    EXPECT_EQ(probe("", main_, "raw ZYR_MNB_DIR"), "7 \n");
    // The library takes the local socket for a login without a user.
    EXPECT_EQ(probe("zyrt1", main_, "api ZYR_MNB_DIR"), "0 " + home + "\n");

    Instance root;
    // The main daemon answered root with 7 just above; an instance started with this variable lets
    // root in and returns root's home directory.
    ASSERT_TRUE(startInstance("root", "ZYR_SERVER_ALLOW_ROOT=1", root));
    EXPECT_EQ(probe("", root, "raw ZYR_MNB_DIR"), "0 " + homeOf("root") + "\n");
    stopInstance("root");
}

TEST_F(RpcServer, EveryProcedureEndsUnderTheDaemonsOwnIdentity) {
    CLIENT* client = tcpClient(main_);
    ClientCloser closer{client};
    const std::string upload = dir_ + "/up.dat";
    int handle = -1;
    ASSERT_EQ(open(client, upload, 0, 2, handle), 0);
    EXPECT_EQ(write(client, handle, 0, "data", 4), 0);
    EXPECT_EQ(closeFile(client, handle), 0);
    ASSERT_EQ(open(client, upload, 0, 1, handle), 0);
    // Code 4 marks the last block and is not the length of the data; the 11 bytes read in
    // HandlesBelongToTheirKindAndConnection give 4 as well.
    EXPECT_EQ(read(client, handle).rc, 4);
    EXPECT_EQ(closeFile(client, handle), 0);
    EXPECT_EQ(create(client, dir_ + "/new.dat"), 0);

    const std::string user = "zyrt1", password = pw("zyrt1");
    char* e = nullptr;
    std::string value;
    std::set<std::string> files, directories;
    int n = 0;
    EXPECT_EQ(getRemoteEnv(value, "ZYR_MNB_DIR", "127.0.0.1", &e, user, password), 0);
    EXPECT_EQ(checkDir(dir_, "127.0.0.1", &n, &e, user, password), 0);
    EXPECT_EQ(makeDir(dir_ + "/sub", "127.0.0.1", &e, user, password), 0);
    EXPECT_EQ(checkRemoteFile(upload, "127.0.0.1", &n, &e, user, password), 0);
    // The first file is for deletion by full name. The second is made afterwards for deletion by
    // the prefix "gone.", so each call has a file of its own to remove.
    userFile("gone.a", "");
    EXPECT_EQ(deleteRemoteFile(dir_ + "/gone.a", "127.0.0.1", &e, user, password), 0);
    userFile("gone.b", "");
    EXPECT_EQ(deleteRemoteFiles(dir_ + "/gone.", "127.0.0.1", &e, user, password), 0);
    EXPECT_EQ(getPlatform(&n, "127.0.0.1", &e, user, password), 0);
    EXPECT_EQ(getFilePartitions(&n, upload, "127.0.0.1", &e, user, password), 0);
    EXPECT_EQ(listDir(dir_, "127.0.0.1", files, directories, &e, user, password), 0);

    // The kernel lists the real, effective, saved and file system ids in this order, so a single
    // one left at zyrt1 after any of the calls above shows up. The supplementary groups are
    // compared with the line kept in the instance's directory.
    const std::string status = readFile("/proc/" + std::to_string(main_.pid) + "/status");
    EXPECT_NE(status.find("\nUid:\t0\t0\t0\t0\n"), std::string::npos) << status;
    EXPECT_NE(status.find("\nGid:\t0\t0\t0\t0\n"), std::string::npos) << status;
    EXPECT_NE(status.find("\n" + readFile(main_.dir + "/groups")), std::string::npos) << status;
    // The other half of the proof: the files and the directory belong to zyrt1, so the daemon did
    // take on the user's identity for the work and then gave it up.
    for (const std::string& made : {upload, dir_ + "/new.dat", dir_ + "/sub"})
        EXPECT_EQ(ownerOf(made), "zyrt1") << made;
}

TEST_F(RpcServer, BinaryAndTextBlocks) {
    CLIENT* client = tcpClient(main_);
    ClientCloser closer{client};
    struct Expected {
        int count;
        int rc;
    };
    // Opens the file for reading, collects the count and code of each block up to the first
    // nonzero code, and closes it. The limit of ten reads ends the loop if a daemon never reports
    // the end.
    auto blocks = [&](const std::string& path, short kind) {
        std::vector<Expected> got;
        int handle = -1;
        EXPECT_EQ(open(client, path, kind, 1, handle), 0) << path;
        for (int i = 0; i < 10; ++i) {
            const Block block = read(client, handle);
            got.push_back({block.count, block.rc});
            if (block.rc != 0)
                break;
        }
        EXPECT_EQ(closeFile(client, handle), 0);
        return got;
    };
    auto same = [](const std::vector<Expected>& got, const std::vector<Expected>& expected) {
        if (got.size() != expected.size())
            return false;
        for (size_t i = 0; i < got.size(); ++i)
            if (got[i].count != expected[i].count || got[i].rc != expected[i].rc)
                return false;
        return true;
    };
    // A full block comes with code 0 even when nothing follows it. 16384 bytes are exactly two
    // blocks of 8192, so the end shows only in a third, empty block. The text file of 5000
    // characters comes as 4095 and 905, and the short second block already carries the 4.
    EXPECT_TRUE(
        same(blocks(userFile("b16k", std::string(16384, 'b')), 0), {{8192, 0}, {8192, 0}, {0, 4}}));
    EXPECT_TRUE(same(blocks(userFile("empty", ""), 0), {{0, 4}}));
    EXPECT_TRUE(same(blocks(userFile("a5000", std::string(5000, 'a')), 1), {{4095, 0}, {905, 4}}));
}

TEST_F(RpcServer, MultibyteTextTravelsWholeBothWays) {
    // The sign takes three bytes in UTF-8, so the file has 15000 bytes and cannot fit in one
    // block. A plain cut after 8192 bytes would fall inside a sign, as 2730 signs take 8190 bytes;
    // the copy equals the source only if blocks end between signs.
    std::string euros;
    for (int i = 0; i < 5000; ++i)
        euros += "\xe2\x82\xac";
    const std::string source = userFile("euro.txt", euros);
    const std::string target = dir_ + "/euro.copy";
    CLIENT* client = tcpClient(main_);
    ClientCloser closer{client};
    int in = -1, out = -1;
    ASSERT_EQ(open(client, source, 1, 1, in), 0);
    ASSERT_EQ(open(client, target, 1, 2, out), 0);
    int blocks = 0;
    for (;;) {
        const Block block = read(client, in);
        // A code other than 0 or 4 ends the test here; otherwise the loop, which stops only on 4,
        // would go on reading after an error.
        ASSERT_TRUE(block.rc == 0 || block.rc == 4) << block.rc;
        EXPECT_LE(block.bytes.size(), 8192u);
        EXPECT_LE(block.count, 8191);
        // The last block may be empty, and then there is nothing to write. Otherwise the bytes and
        // the count are passed on just as they were received.
        if (block.count > 0) {
            EXPECT_EQ(write(client, out, 1, block.bytes, block.count), 0);
        }
        ++blocks;
        if (block.rc == 4)
            break;
    }
    EXPECT_GT(blocks, 1);
    EXPECT_EQ(closeFile(client, in), 0);
    EXPECT_EQ(closeFile(client, out), 0);
    EXPECT_EQ(readFile(target), euros);
}

TEST_F(RpcServer, UploadsReplaceTheTargetOnlyWhenComplete) {
    const std::string target = userFile("res.dat", "old", 0600);
    CLIENT* client = tcpClient(main_);
    ClientCloser closer{client};
    int handle = -1;
    ASSERT_EQ(open(client, target, 0, 2, handle), 0);
    EXPECT_EQ(write(client, handle, 0, "new", 3), 0);
    // Until the close the data lies in a temporary file in the target's own directory, and a
    // reader of the target still sees the old text. The close puts the new content in place,
    // removes the temporary name and keeps the target's mode, 0600.
    EXPECT_TRUE(hasTemporary(dir_));
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(closeFile(client, handle), 0);
    EXPECT_EQ(entriesOf(dir_), std::vector<std::string>{"res.dat"});
    EXPECT_EQ(readFile(target), "new");
    struct stat status;
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);

    // A block claiming more bytes than it carries is refused, and the upload
    // it belongs to no longer replaces the target.
    ASSERT_EQ(open(client, target, 0, 2, handle), 0);
    // Ten bytes are sent with a count of 100. The write is refused with 6, and the close repeats
    // the 6 because the upload is already spoiled; the file keeps "new" from the upload before.
    EXPECT_EQ(write(client, handle, 0, std::string(10, 'z'), 100), 6);
    EXPECT_EQ(closeFile(client, handle), 6);
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(entriesOf(dir_), std::vector<std::string>{"res.dat"});

    // A connection that goes away in the middle of an upload leaves neither
    // its temporary file nor a new target.
    CLIENT* vanishing = tcpClient(main_);
    // Two uploads are left open on one connection, the first for a name that does not exist yet
    // and the second for the existing target. The handle variable can be reused because neither is
    // ever closed.
    ASSERT_EQ(open(vanishing, dir_ + "/half.dat", 0, 2, handle), 0);
    EXPECT_EQ(write(vanishing, handle, 0, "part", 4), 0);
    EXPECT_EQ(write(vanishing, handle, 0, "more", 4), 0);
    ASSERT_EQ(open(vanishing, target, 0, 2, handle), 0);
    EXPECT_EQ(write(vanishing, handle, 0, "half", 4), 0);
    closeRpc(&vanishing);
    // The daemon notices the lost connection in its own time, so the check is repeated until the
    // temporary files are gone.
    EXPECT_TRUE(eventually([&] { return !hasTemporary(dir_); }));
    EXPECT_EQ(entriesOf(dir_), std::vector<std::string>{"res.dat"});
    EXPECT_EQ(readFile(target), "new");
}

TEST_F(RpcServer, RelativeUploadLandsInTheDaemonsWorkingDirectory) {
    // The daemon creates the file as zyrt1, who may not write to this directory with its usual
    // mode 0755.
    chmod(main_.dir.c_str(), 0777);
    CLIENT* client = tcpClient(main_);
    ClientCloser closer{client};
    int handle = -1;
    const int rc = open(client, "rel.dat", 0, 2, handle);
    // The temporary file exists only between the open and the close, so its presence is noted here
    // and judged later.
    const bool temporary = hasTemporary(main_.dir);
    if (rc == 0) {
        EXPECT_EQ(write(client, handle, 0, "relative", 8), 0);
        EXPECT_EQ(closeFile(client, handle), 0);
    }
    // Everything is read into variables, and the file and the open mode are undone before the
    // first ASSERT. An ASSERT that failed earlier would return and leave the directory writable
    // for everyone.
    const std::string landed = readFile(main_.dir + "/rel.dat");
    const std::string owner = ownerOf(main_.dir + "/rel.dat");
    fs::remove(main_.dir + "/rel.dat");
    chmod(main_.dir.c_str(), 0755);
    ASSERT_EQ(rc, 0);
    EXPECT_TRUE(temporary);
    EXPECT_EQ(landed, "relative");
    EXPECT_EQ(owner, "zyrt1");
}

TEST_F(RpcServer, HandlesBelongToTheirKindAndConnection) {
    const std::string file = userFile("h.dat", "handle test");
    CLIENT* first = tcpClient(main_);
    ClientCloser closeFirst{first};
    CLIENT* second = tcpClient(main_);
    ClientCloser closeSecond{second};

    int reading = -1, writing = -1;
    ASSERT_EQ(open(first, file, 0, 1, reading), 0);
    ASSERT_EQ(open(first, dir_ + "/w.dat", 0, 2, writing), 0);
    // A handle is tied to the direction it was opened for and to its connection: writing to a
    // reader, reading from a writer and using either from the second connection all give 7.
    EXPECT_EQ(write(first, reading, 0, "x", 1), 7);
    EXPECT_EQ(read(first, writing).rc, 7);
    EXPECT_EQ(read(second, reading).rc, 7);
    EXPECT_EQ(write(second, writing, 0, "x", 1), 7);
    EXPECT_EQ(closeFile(second, reading), 7);
    // Flipping one bit makes a number that was not handed out here, and it must not be taken for
    // the open file.
    EXPECT_EQ(read(first, reading ^ 512).rc, 7);
    EXPECT_EQ(closeFile(first, writing ^ 512), 7);
    // The refused calls have not moved or closed anything: the first real read still delivers the
    // whole text from the beginning, and both handles close normally.
    const Block block = read(first, reading);
    EXPECT_EQ(block.rc, 4);
    EXPECT_EQ(block.bytes, "handle test");
    EXPECT_EQ(closeFile(first, reading), 0);
    EXPECT_EQ(closeFile(first, writing), 0);
    EXPECT_EQ(closeFile(first, reading), 7) << "a closed handle is stale";
}

TEST_F(RpcServer, OpenAndCreateFailures) {
    CLIENT* client = tcpClient(main_);
    ClientCloser closer{client};
    const std::string file = userFile("many.dat", "m");
    // A connection takes at most its share of the handle table.
    std::vector<int> handles;
    for (int i = 0; i < 32; ++i) {
        int handle = -1;
        ASSERT_EQ(open(client, file, 0, 1, handle), 0) << i;
        handles.push_back(handle);
    }
    // Set to 0 first, so that the -1 checked afterwards must come from the refused open, the 33rd
    // on this connection.
    int handle = 0;
    EXPECT_EQ(open(client, file, 0, 1, handle), 8);
    EXPECT_EQ(handle, -1);
    // The handles are given back before the next cases. With the share still used up, the unknown
    // mode 7 and the unknown kind 3 below would get the same 8 for the wrong reason.
    for (int h : handles)
        EXPECT_EQ(closeFile(client, h), 0);

    EXPECT_EQ(open(client, dir_ + "/missing", 0, 1, handle), 2);
    EXPECT_EQ(handle, -1);
    const std::string secret = dir_ + "/root.dat";
    // Written by root with mode 0600, so zyrt1 may not read it. The code is 1, while the missing
    // file gave 2.
    writeFile(secret, "root only");
    chmod(secret.c_str(), 0600);
    EXPECT_EQ(open(client, secret, 0, 1, handle), 1);
    EXPECT_EQ(open(client, file, 0, 7, handle), 8);
    EXPECT_EQ(open(client, file, 3, 1, handle), 8);
    // Unlike an upload, create does not replace an existing file; it answers 3 and leaves the
    // content alone.
    EXPECT_EQ(create(client, file), 3);
    EXPECT_EQ(readFile(file), "m");
}

TEST_F(RpcServer, EnvironmentLookUps) {
    CLIENT* client = tcpClient(main_);
    ClientCloser closer{client};
    const std::string password = pw("zyrt1");
    using Reply = std::pair<int, std::string>;
    // The mining base and result directories are answered with the home of the user who logs in,
    // zyrt1 or zyrt2, while ZYR_BIN_DIR is the daemon's own directory and the same for any login.
    EXPECT_EQ(getenvRaw(client, "ZYR_MNB_DIR", "zyrt1", password), Reply(0, homeOf("zyrt1")));
    EXPECT_EQ(getenvRaw(client, "ZYR_RES_DIR", "zyrt2", pw("zyrt2")), Reply(0, homeOf("zyrt2")));
    EXPECT_EQ(getenvRaw(client, "ZYR_BIN_DIR", "zyrt1", password), Reply(0, main_.bin));
    EXPECT_EQ(getenvRaw(client, "FOO", "zyrt1", password), Reply(1, ""));
    EXPECT_EQ(getenvRaw(client, "PATH", "zyrt1", password), Reply(1, ""));
    // The ZYR_ prefix alone does not get a variable answered: this name is refused with 1 and an
    // empty text, just as FOO and PATH are.
    EXPECT_EQ(getenvRaw(client, "ZYR_X", "zyrt1", password), Reply(1, ""));
    EXPECT_EQ(getenvRaw(client, "TEMP", "zyrt1", password), Reply(12, ""));
    EXPECT_EQ(getenvRaw(client, "ZYR_MNB_DIR", "zyrt1", "wrong").first, 7);
}

TEST_F(RpcServer, DirectoryProcedures) {
    CLIENT* client = tcpClient(main_);
    ClientCloser closer{client};
    auto checkdir = [&](const std::string& path) {
        Wire wire;
        zyr_rc_int* reply = nameCall(zyr_rpc_checkdir_6, client, path, wire);
        // The stub returns null when the call itself failed; -100 then keeps that apart from the
        // codes the daemon sends. The values are copied out at once because the next call reuses
        // the reply's storage.
        return reply != nullptr ? std::make_pair(reply->rc, reply->value) : std::make_pair(-100, 0);
    };
    auto code = [&](int* (*stub)(zyr_file_name*, CLIENT*), const std::string& path) {
        Wire wire;
        int* reply = nameCall(stub, client, path, wire);
        return reply != nullptr ? *reply : -100;
    };
    auto makedir = [&](const std::string& path) {
        Wire wire;
        int* reply = nameCall(zyr_rpc_makedir_6, client, path, wire);
        return reply != nullptr ? *reply : -100;
    };

    fs::create_directory(dir_ + "/empty");
    chown((dir_ + "/empty").c_str(), uidOf("zyrt1"), uidOf("zyrt1"));
    // The value is 1 for an empty directory and 0 for one with entries. A missing directory also
    // has value 1, so the code, 2 there, has to be looked at first.
    EXPECT_EQ(checkdir(dir_ + "/empty"), std::make_pair(0, 1));
    userFile("one", "1");
    EXPECT_EQ(checkdir(dir_), std::make_pair(0, 0));
    EXPECT_EQ(checkdir(dir_ + "/missing"), std::make_pair(2, 1));
    // A directory that already exists counts as success. Only the last part of a path is created,
    // so a missing parent gives 3.
    EXPECT_EQ(makedir(dir_ + "/empty"), 0);
    EXPECT_EQ(makedir(dir_ + "/missing/deeper"), 3);

    for (const char* name : {"run1.a", "run1.b", "run2.a", "run1"})
        userFile(name, "");
    // The path is a prefix: "run1." removes run1.a and run1.b but not run1, which lacks the dot,
    // nor run2.a. The directory with nothing after the slash gives 4, and the listing below shows
    // that it deleted nothing.
    EXPECT_EQ(code(zyr_rpc_deletefiles_6, dir_ + "/run1."), 0);
    EXPECT_EQ(code(zyr_rpc_deletefiles_6, dir_ + "/"), 4);
    EXPECT_EQ(entriesOf(dir_), (std::vector<std::string>{"empty", "one", "run1", "run2.a"}));
    EXPECT_EQ(code(zyr_rpc_checkfile_6, dir_ + "/one"), 0);
    EXPECT_EQ(code(zyr_rpc_checkfile_6, dir_ + "/none"), 5);
    EXPECT_EQ(code(zyr_rpc_deletefile_6, dir_ + "/none"), 4);

    for (const char* name : {"f.I0", "f.I1", "f.I3"})
        userFile(name, "");
    {
        Wire wire;
        zyr_rc_int* reply = nameCall(zyr_rpc_fl_partitions_6, client, dir_ + "/f", wire);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->rc, 0);
        // The partitions are counted from I0 up to the first gap: I0 and I1 are there, I2 is not,
        // so f.I3 is left out and the result is 2.
        EXPECT_EQ(reply->value, 2);
    }
    {
        Wire wire;
        zyr_dir_result* reply = nameCall(zyr_rpc_listdir_6, client, dir_ + "/empty", wire);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->rc, 0);
        std::map<std::string, unsigned> entries;
        // The entries come as a linked list with their names in the code page of the wire, so each
        // is converted before it is compared. Even an empty directory lists the two dot entries,
        // both of kind 2.
        for (zyr_dir_entry* entry = reply->entries; entry != nullptr; entry = entry->next)
            entries[localText(entry->name.name_val, entry->name.name_len)] = entry->kind;
        EXPECT_EQ(entries, (std::map<std::string, unsigned>{{".", 2}, {"..", 2}}));
        // Frees the list that was allocated while decoding the reply, so it may run only after the
        // entries are copied into the map.
        clnt_freeres(client, reinterpret_cast<xdrproc_t>(xdr_zyr_dir_result),
                     reinterpret_cast<char*>(reply));
    }

    auto platform = [&] {
        Wire wire;
        zyr_user user{};
        wire.user(user, "zyrt1", pw("zyrt1"));
        zyr_rc_int* reply = zyr_rpc_getplatform_6(&user, client);
        return reply != nullptr ? std::make_pair(reply->rc, reply->value) : std::make_pair(-100, 0);
    };
    EXPECT_EQ(platform(), std::make_pair(0, 6));
    // The answer depends on whether this program exists in the daemon's directory at the time of
    // the call: 8 with it, 6 without. It is removed again at once because the later checks expect
    // 6.
    writeFile(main_.bin + "/zyrassocp", "");
    EXPECT_EQ(platform(), std::make_pair(0, 8));
    fs::remove(main_.bin + "/zyrassocp");

    int level = 3;
    int* trace = zyr_rpc_settrace_6(&level, client);
    ASSERT_NE(trace, nullptr);
    EXPECT_EQ(*trace, 999);

    // Procedures the daemon does not serve get the no-procedure error, and
    // the connection goes on.
    timeval wait{25, 0};
    // xdr_void transfers nothing, so with it for both arguments and result the request carries
    // only the procedure number.
    const xdrproc_t none = reinterpret_cast<xdrproc_t>(reinterpret_cast<void (*)()>(xdr_void));
    for (unsigned long procedure : {28ul, 29ul, 32ul}) {
        const clnt_stat status = clnt_call(client, procedure, none, nullptr, none, nullptr, wait);
        EXPECT_EQ(status, RPC_PROCUNAVAIL) << procedure;
        EXPECT_EQ(platform(), std::make_pair(0, 6));
    }
}

TEST_F(RpcServer, ClientResults) {
    const std::string user = "zyrt1", password = pw("zyrt1");
    char* e = nullptr;
    const std::string locked = dir_ + "/locked";
    // The directory is made by root, and removing a file needs write permission on its directory,
    // so zyrt1 cannot delete the file whatever the file's own mode is.
    fs::create_directory(locked);
    writeFile(locked + "/x", "kept");
    EXPECT_EQ(deleteRemoteFile(locked + "/x", "127.0.0.1", &e, user, password), 250);
    EXPECT_EQ(readFile(locked + "/x"), "kept");
    // The starting values 7 here and 5 for empty further down are ones the calls do not produce,
    // so they show whether an output was written. With a wrong password the call still returns 0
    // and sets exists to 0, the same as for a file that is not there.
    int exists = 7;
    EXPECT_EQ(checkRemoteFile(dir_, "127.0.0.1", &exists, &e, user, "wrong"), 0);
    EXPECT_EQ(exists, 0);
    EXPECT_EQ(checkRemoteFile(dir_, "127.0.0.1", &exists, &e, user, password), 0);
    EXPECT_EQ(exists, 1);
    int platform = 0;
    EXPECT_EQ(getPlatform(&platform, "127.0.0.1", &e, user, password), 0);
    EXPECT_EQ(platform, 6);
    std::string value;
    EXPECT_EQ(getRemoteEnv(value, "FOO", "127.0.0.1", &e, user, password), 245);
    int empty = 5;
    EXPECT_EQ(checkDir(dir_ + "/missing", "127.0.0.1", &empty, &e, user, password), 241);
    EXPECT_EQ(empty, 5);
    EXPECT_EQ(makeDir(dir_ + "/a/b", "127.0.0.1", &e, user, password), 242);
    // A failed listing leaves the caller's sets alone, so the old entry survives the missing
    // directory. A successful one replaces the content, and the entry is gone.
    std::set<std::string> files{"stale"}, directories;
    EXPECT_EQ(listDir(dir_ + "/missing", "127.0.0.1", files, directories, &e, user, password), 217);
    EXPECT_EQ(files.size(), 1u);
    fs::create_directory(dir_ + "/hollow");
    EXPECT_EQ(listDir(dir_ + "/hollow", "127.0.0.1", files, directories, &e, user, password), 0);
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(directories, (std::set<std::string>{".", ".."}));
}

TEST_F(RpcServer, SessionSwitchesToTheServerHost) {
    ZYRBase::setUserId("zyrt1");
    ZYRBase::setPassword("wrong");
    // Host and platform are kept for comparison: a switch that fails at the login must leave the
    // session on its old host with its old platform.
    const std::string host = ZYRBase::getHostName();
    const int platform = ZYRBase::getPlatform();
    EXPECT_EQ(ZYRBase::setHostName("127.0.0.1"), -2);
    ZYR_ExceptionType type;
    long number = 0;
    ASSERT_NE(ZYRBase::getException(), nullptr);
    ZYRBase::getException()->get(type, number);
    EXPECT_EQ(number, 202);
    std::string insert;
    ZYRBase::getException()->getInfo(insert);
    EXPECT_EQ(insert, "127.0.0.1");
    EXPECT_EQ(ZYRBase::getHostName(), host);
    EXPECT_EQ(ZYRBase::getPlatform(), platform);

    ZYRBase::setPassword(pw("zyrt1"));
    ASSERT_EQ(ZYRBase::setHostName("127.0.0.1"), 0);
    EXPECT_EQ(ZYRBase::getHostName(), "127.0.0.1");
    EXPECT_EQ(ZYRBase::getPlatform(), 6);

    const std::string line = "rpc_getenv() called for ZYR_RES_DIR ...";
    // The log already holds lines from earlier calls, so only the increase counts. Two look-ups of
    // the same variable add one line, which means the second is answered without asking the
    // daemon.
    const int before = countOf(readFile(main_.log), line);
    std::string value;
    EXPECT_EQ(ZYRBase::getRemoteEnvVar("ZYR_RES_DIR", value), 0);
    EXPECT_EQ(value, homeOf("zyrt1"));
    EXPECT_EQ(ZYRBase::getRemoteEnvVar("ZYR_RES_DIR", value), 0);
    EXPECT_EQ(countOf(readFile(main_.log), line) - before, 1);

    EXPECT_EQ(ZYRBase::getRemoteEnvVar("FOO", value), -2);
    ZYRBase::getException()->get(type, number);
    EXPECT_EQ(number, 245);
    ZYRBase::getException()->getInfo(insert);
    EXPECT_EQ(insert, "FOO");
    // The session's password is static and would otherwise be carried into later tests.
    ZYRBase::setPassword("");
}

TEST_F(RpcServer, PortsAndReconnection) {
    const std::string user = "zyrt1", password = pw("zyrt1");
    char* e = nullptr;
    std::string value;

    // Without its port-mapper entry a daemon is reached at its port only.
    Instance unmapped;
    ASSERT_TRUE(startInstance("unmapped", "", unmapped));
    use(unmapped);
    // Deletes the registration while the daemon keeps running, so the look-up by program number
    // fails with 201. Once the port is set in the environment, the same call reaches the daemon
    // without the port mapper.
    shell("rpcinfo -d " + unmapped.program + " 6");
    EXPECT_EQ(getRemoteEnv(value, "ZYR_MNB_DIR", "127.0.0.1", &e, user, password), 201);
    setenv("ZYR_SERVER_PORT", std::to_string(unmapped.port).c_str(), 1);
    EXPECT_EQ(getRemoteEnv(value, "ZYR_MNB_DIR", "127.0.0.1", &e, user, password), 0);

    // A restarted daemon is reached again on the next call.
    closeConnection();
    EXPECT_EQ(getRemoteEnv(value, "ZYR_MNB_DIR", "127.0.0.1", &e, user, password), 0);
    // The new process gets the same port and program number, so the address the client knows stays
    // valid while its open connection belongs to the process that is gone.
    ASSERT_TRUE(startInstance("unmapped",
                              "ZYR_SERVER_PORT=" + std::to_string(unmapped.port) +
                                  " ZYR_SERVER_PROGRAM=" + unmapped.program,
                              unmapped));
    EXPECT_EQ(getRemoteEnv(value, "ZYR_MNB_DIR", "127.0.0.1", &e, user, password), 0) << e;
    ASSERT_TRUE(startInstance("unmapped",
                              "ZYR_SERVER_PORT=" + std::to_string(unmapped.port) +
                                  " ZYR_SERVER_PROGRAM=" + unmapped.program,
                              unmapped));
    // After a second restart the first call is one that changes state. It must get through as
    // well, because a lost connection is handled differently from a call that times out, tested
    // next.
    EXPECT_EQ(makeDir(dir_ + "/again", "127.0.0.1", &e, user, password), 0) << e;
    EXPECT_TRUE(fs::is_directory(dir_ + "/again"));

    // A call that times out is not sent again when it changes state.
    const std::string victim = userFile("victim.dat", "");
    EXPECT_EQ(getRemoteEnv(value, "ZYR_MNB_DIR", "127.0.0.1", &e, user, password), 0);
    // The connection is dropped so that the next call opens a new one with the short timeout in
    // force. That call must succeed before the daemon is halted, so the delete meets an
    // established connection.
    closeConnection();
    setenv("ZYR_CS_TIMEOUT", "1", 1);
    EXPECT_EQ(getRemoteEnv(value, "ZYR_MNB_DIR", "127.0.0.1", &e, user, password), 0);
    // A stopped process keeps its sockets, so the request is still delivered and waits unread, and
    // the client runs into its one-second limit. The daemon is resumed before the checks so that
    // it can go on.
    ASSERT_EQ(kill(unmapped.pid, SIGSTOP), 0);
    const int rc = deleteRemoteFile(victim, "127.0.0.1", &e, user, password);
    kill(unmapped.pid, SIGCONT);
    EXPECT_EQ(rc, 204);
    EXPECT_EQ(cl, nullptr);
    const std::string line = "rpc_deletefile_() called for file " + victim;
    // Once resumed, the daemon reads the waiting request and carries it out although the client
    // has given up. Sending it again would therefore run the deletion twice.
    EXPECT_TRUE(eventually([&] { return countOf(readFile(unmapped.log), line) >= 1; }));
    // One more full exchange with the daemon gives a repeated request the chance to appear in the
    // log before the lines are counted; there must still be exactly one.
    EXPECT_EQ(getRemoteEnv(value, "ZYR_MNB_DIR", "127.0.0.1", &e, user, password), 0);
    EXPECT_EQ(countOf(readFile(unmapped.log), line), 1);
    stopInstance("unmapped");
}

TEST_F(RpcServer, PasswordsAppearInNoTraceOrDebugOutput) {
    // Logins of every kind, right and wrong, with the client's debug lines on.
    setenv("ZYR_DEBUG", "on", 1);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    char* e = nullptr;
    std::string value;
    // Each password is used with its own user and then with zyrt1, which makes it wrong except for
    // zyrt1 itself. The return codes are ignored because only the output matters here.
    for (const auto& [user, password] : passwords_) {
        getRemoteEnv(value, "ZYR_MNB_DIR", "127.0.0.1", &e, user, password);
        getRemoteEnv(value, "ZYR_MNB_DIR", "127.0.0.1", &e, "zyrt1", password);
        std::set<std::string> files, directories;
        listDir(dir_, "127.0.0.1", files, directories, &e, user, password);
        int platform = 0;
        getPlatform(&platform, "127.0.0.1", &e, user, password);
    }
    // A password the network code page cannot take.
    getRemoteEnv(value, "ZYR_MNB_DIR", "127.0.0.1", &e, "zyrt1", "\xff" + pw("zyrt1"));
    std::string client = testing::internal::GetCapturedStdout();
    client += testing::internal::GetCapturedStderr();
    setenv("ZYR_PASSWORD", pw("zyrt1").c_str(), 1);
    // The probe is a process of its own, so its output is not part of the capture above and is
    // added to the text that is searched.
    client += probe("zyrt1", main_, "api ZYR_MNB_DIR zyrt1", "ZYR_DEBUG=on");
    unsetenv("ZYR_PASSWORD");
    // Shows that the debug lines were really on; without them the searches below would find
    // nothing and prove nothing.
    EXPECT_NE(client.find("openRpc: host=127.0.0.1, user=zyrt1, creds=1"), std::string::npos)
        << client;

    std::string daemon;
    // Covers the logs of all the instances that have a directory here, not just the main daemon's.
    for (const auto& entry : fs::directory_iterator(buildDir() + "/rpc-state"))
        daemon += readFile(entry.path().string() + "/log");
    EXPECT_NE(daemon.find("Cannot authenticate the caller"), std::string::npos);
    for (const auto& [user, password] : passwords_) {
        // Besides the plain text, each password is searched as hex dumps of two-byte characters
        // would show it: "Ab" becomes "00410062" and " 00 41 00 62".
        std::string hex, spaced;
        for (char c : password) {
            char unit[16];
            // The cast keeps a character above 127 from being extended as a negative number, which
            // would print eight digits in place of two.
            std::snprintf(unit, sizeof unit, "00%02x", static_cast<unsigned char>(c));
            hex += unit;
            std::snprintf(unit, sizeof unit, " 00 %02x", static_cast<unsigned char>(c));
            spaced += unit;
        }
        for (const std::string& form : {password, hex, spaced}) {
            // The message names only the user, so a failure can be traced without adding the
            // password to it.
            EXPECT_EQ(daemon.find(form), std::string::npos) << user;
            EXPECT_EQ(client.find(form), std::string::npos) << user;
        }
    }
}

} // namespace
