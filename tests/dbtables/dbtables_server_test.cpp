// Relational tables through the server, as the test user zyrt1: the
// daemon's database procedures with the Vantra stand-in behind a daemon of
// the test's own (the cluster's environment in its own), the pseudo
// handles of the client, the ownership of the daemon's connections, and
// the partition count of the daemon.
#include "api/core/ZYRBase.h"
#include "api/core/ZYRCliException.h"
#include "api/core/ZYRException.h"
#include "api/core/ZYROFStream.h"
#include "api/data/ZYRVantraTable.h"
#include "api/rpc/ZYRRemoteDB.h"
#include "tests/rpc/RpcServerTest.h"
#include "tests/vantra/VantraTestDb.h"

#include <algorithm>

namespace {

// Failures on the daemon's side also end up in the client's static exception, so they are read the
// same way as local ones.
long number() {
    ZYR_ExceptionType type;
    long n = 0;
    if (ZYRBase::pcvException == nullptr)
        return 0;
    ZYRBase::pcvException->get(type, n);
    return n;
}

// The database's SQLSTATE can be read on the client as well, for example 08001 after a refused
// connect; it is empty for exceptions of another type.
std::string sqlState() {
    auto* cli = dynamic_cast<ZYRCliException*>(ZYRBase::pcvException);
    return cli != nullptr ? cli->getSqlState() : "";
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Runs a daemon of its own for each test and points the client's static settings at it. The member
// db_ goes to the database directly, beside the daemon, to create and drop T1. started_ and
// sysIni_ record how far SetUp came, so that TearDown undoes just that much.
class DbServer : public RpcServer {
protected:
    void SetUp() override {
        RpcServer::SetUp();
        // An ASSERT or a skip in the base SetUp only returns from that function, so its outcome
        // has to be checked here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(loadEnvironment()) << "the cluster is not running";
        const std::string vantra = quoted(environment("ZYR_SOURCE_DIR") + "/scripts/vantra-db");
        // Both users need a database role: zyrt1 for the connections under test, zyrt2 as the
        // stranger in the ownership test.
        for (const char* user : {"zyrt1", "zyrt2"}) {
            int status = 0;
            const std::string out = shell(vantra + " add-role " + user + " 2>&1", &status);
            ASSERT_EQ(status, 0) << out;
        }
        // The daemon's data sources are system ones, as on a server host:
        // a user's own odbc.ini must be writable by that user, which the
        // cluster's file is not for the test users. Root's directory is
        // the daemon's result directory too (it refuses one a user may
        // write).
        char pattern[] = "/tmp/zyrdbsys_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        sysIni_ = pattern;
        // mkdtemp creates the directory for its owner alone. The other users must be able to reach
        // the files in it, but not to write there.
        chmod(sysIni_.c_str(), 0755);
        fs::copy_file(environment("ODBCINI"), sysIni_ + "/odbc.ini");
        writeFile(sysIni_ + "/odbcinst.ini", "");
        chmod((sysIni_ + "/odbc.ini").c_str(), 0644);
        chmod((sysIni_ + "/odbcinst.ini").c_str(), 0644);
        // ODBCINI names a file that is not created here, which leaves the odbc.ini in the
        // ODBCSYSINI directory as the source of the data sources.
        ASSERT_TRUE(startInstance("db",
                                  "ODBCINI=" + sysIni_ + "/user.ini ODBCSYSINI=" + sysIni_ +
                                      " VANTRAINSTANCE=" + environment("VANTRAINSTANCE") +
                                      " ZYR_RES_DIR=" + sysIni_,
                                  daemon_));
        started_ = true;
        use(daemon_);
        // If this variable were set, even to nothing, the client would stay in local mode despite
        // the host name below, and the daemon would not be used.
        unsetenv("ZYR_CLI_USED");
        ZYRBase::cvHostName = "127.0.0.1";
        ZYRBase::cvPlatform = 6;
        ZYRBase::setUserId("zyrt1");
        ZYRBase::setPassword(pw("zyrt1"));
        // ZYRTEST's generated password is longer than the protocol carries:
        // the connections through the daemon are zyrt1's own.
        ZYRBase::cvVantraUserId.clear();
        ZYRBase::cvVantraPassword.clear();

        ASSERT_TRUE(db_.connect("ZYRDB").ok());
        dropTables();
        run("CREATE DOMAIN \"ZYRTEST\".\"DOMI\" AS INTEGER");
        run("CREATE TABLE \"ZYRTEST\".\"T1\" (\"A\" INTEGER, \"B\" DOUBLE PRECISION, \"C\" "
            "VARCHAR(10), \"G\" TEXT, \"I\" \"ZYRTEST\".\"DOMI\")");
        ASSERT_TRUE(db_.commit().ok());
    }

    void TearDown() override {
        // Without a started daemon db_ was not connected and the static settings were not changed,
        // so there is nothing to undo. Otherwise the client's connection is closed while the
        // daemon still runs.
        if (started_) {
            dropTables();
            db_.close();
            ZYRBase::cvHostName.clear();
            ZYRBase::setUserId("");
            ZYRBase::setPassword("");
            ZYRBase::cvVantraUserId.clear();
            ZYRBase::cvVantraPassword.clear();
            ZYRException::clear(ZYRBase::pcvException);
            closeConnection();
            stopInstance("db");
        }
        if (!sysIni_.empty()) {
            // With an error code remove_all reports a failure there and does not throw out of
            // TearDown.
            std::error_code ignored;
            fs::remove_all(sysIni_, ignored);
        }
        RpcServer::TearDown();
    }

    void dropTables() {
        db_.exec("DROP TABLE \"ZYRTEST\".\"T1\"");
        db_.commit();
        db_.exec("DROP DOMAIN \"ZYRTEST\".\"DOMI\"");
        db_.commit();
    }

    void run(const std::string& sql) {
        VantraResult r = db_.exec(sql);
        ASSERT_TRUE(r.ok()) << sql << ": " << r.message;
    }

    // With -At psql prints bare values without headings. The newline at the end is kept, so a
    // count compares with "1\n" and not with "1".
    std::string superuser(const std::string& sql) {
        return shell(quoted(environment("ZYR_SOURCE_DIR") + "/scripts/vantra-db") +
                     " psql -At -c " + quoted(sql) + " 2>&1");
    }

    // A raw client of the test's daemon, logged in as user.
    CLIENT* loggedIn(const std::string& user) {
        CLIENT* client = tcpClient(daemon_);
        if (client == nullptr)
            return nullptr;
        Wire wire;
        zyr_user record{};
        wire.user(record, user, pw(user));
        // The login counts for this one connection, so the calls that depend on it must use the
        // same client, which the caller has to close. A refused login is recorded as a failure,
        // and the client is still returned.
        zyr_rc_int* reply = zyr_rpc_getplatform_6(&record, client);
        EXPECT_TRUE(reply != nullptr && reply->rc == 0);
        return client;
    }

    // Reply code and message of a raw schema list.
    std::pair<int, std::string> schemasRaw(CLIENT* client, const ZYRDBHandles& handles) {
        // Sends the daemon's handles as they are, past the client's table of pseudo handles. This
        // lets the tests present handles that are foreign, forged or already closed.
        Wire wire;
        zyr_db_handles argument{};
        argument.server.server_val = wire.text(handles.getName(), argument.server.server_len);
        argument.env_handle = static_cast<int>(handles.getHenv());
        argument.conn_handle = static_cast<int>(handles.getHdbc());
        zyr_db_result* reply = zyr_rpc_db_schemas_6(&argument, client);
        // No reply at all yields -100, which the tests can tell apart from the daemon's own codes
        // 7 and 8.
        if (reply == nullptr)
            return {-100, clnt_sperror(client, "db_schemas")};
        // The message is copied first, because clnt_freeres releases the memory the reply points
        // to.
        std::pair<int, std::string> result{
            reply->rc, localText(reply->message.message_val, reply->message.message_len)};
        clnt_freeres(client, reinterpret_cast<xdrproc_t>(xdr_zyr_db_result),
                     reinterpret_cast<char*>(reply));
        return result;
    }

    Instance daemon_;
    std::string sysIni_;
    bool started_ = false;
    VantraTestConnection db_;
};

TEST_F(DbServer, CatalogThroughTheDaemon) {
    std::set<std::string> databases;
    ASSERT_EQ(ZYRVantraTable::getVantraDatabaseServers(databases), 0) << number();
    for (const char* dsn : {"ZYRDB", "ZYRDBPX12", "ZYRDBORV", "ZYRDBPG"})
        EXPECT_EQ(databases.count(dsn), 1u) << dsn;

    long henv = 0, hdbc = 0;
    ASSERT_EQ(ZYRVantraTable::initializeVantra(&henv, &hdbc), 0);
    ASSERT_EQ(ZYRVantraTable::connectVantraDatabase(henv, hdbc, "ZYRDB", "", ""), 0) << number();
    ZYRDataFieldSet fields;
    ASSERT_EQ(ZYRVantraTable::getVantraColumns(henv, hdbc, "ZYRTEST", "T1", fields), 0) << number();
    const std::map<std::string, int> kinds{{"A", 4}, {"B", 1}, {"C", 0}, {"G", 3}, {"I", 4}};
    ASSERT_EQ(fields.size(), kinds.size());
    for (const auto& [name, kind] : kinds) {
        // As the subscript would insert a null pointer for a missing name, the count is asserted
        // first.
        ASSERT_EQ(fields.count(name), 1u) << name;
        EXPECT_EQ(fields[name]->getFieldType(), kind) << name;
    }
    EXPECT_EQ(fields["I"]->getVantraDataType(), "INTEGER");
    // The caller owns the fields here too, just as with a local connection.
    for (auto& f : fields)
        delete f.second;
    std::vector<std::string> schemas, tables;
    ASSERT_EQ(ZYRVantraTable::getVantraSchemas(henv, hdbc, schemas), 0);
    EXPECT_TRUE(contains(schemas, "ZYRTEST"));
    ASSERT_EQ(ZYRVantraTable::getVantraTables(henv, hdbc, "ZYRTEST", tables), 0);
    EXPECT_TRUE(contains(tables, "T1"));
    std::vector<ZYRVantraTableInfo> all;
    ASSERT_EQ(ZYRVantraTable::getVantraTables(henv, hdbc, all), 0);
    // The overload without a schema lists tables of several schemas, so the schema is compared
    // along with the name.
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const ZYRVantraTableInfo& t) {
        return t.getTableName() == "T1" && t.getSchema() == "ZYRTEST";
    }));
    // A name with a quote is sent raw and bound as a value by the daemon.
    superuser("DROP SCHEMA IF EXISTS \"O'R\" CASCADE");
    superuser("CREATE SCHEMA \"O'R\" AUTHORIZATION \"ZYRTEST\"");
    superuser("CREATE TABLE \"O'R\".\"Q'T\" (\"X\" INTEGER)");
    // The schema belongs to ZYRTEST while the daemon's connection runs as zyrt1, which needs the
    // right to use it.
    superuser("GRANT USAGE ON SCHEMA \"O'R\" TO PUBLIC");
    std::set<std::string> names;
    EXPECT_EQ(ZYRVantraTable::getVantraColumns(henv, hdbc, "O'R", "Q'T", names), 0) << number();
    EXPECT_EQ(names, std::set<std::string>{"X"});
    ASSERT_EQ(ZYRVantraTable::getVantraTables(henv, hdbc, "O'R", tables), 0);
    // tables still held T1 from the earlier call; the exact match shows that the list is replaced,
    // not extended.
    EXPECT_EQ(tables, std::vector<std::string>{"Q'T"});
    superuser("DROP SCHEMA \"O'R\" CASCADE");
    // The check of a table reuses the open pseudo connection and leaves it.
    const std::string connections =
        "SELECT count(*) FROM pg_stat_activity WHERE usename = 'zyrt1' AND backend_type = "
        "'client backend'";
    const std::string open = superuser(connections);
    {
        short checked = 0;
        ZYRVantraTable reuses(checked, "ZYRDB", "ZYRTEST", "T1", "", "");
        EXPECT_EQ(checked, 0) << number();
    }
    // An equal count of backends means that the check left no further connection open, and the
    // call after it shows that the old one still works.
    EXPECT_EQ(superuser(connections), open);
    EXPECT_EQ(ZYRVantraTable::getVantraTables(henv, hdbc, "ZYRTEST", tables), 0);
    EXPECT_EQ(ZYRVantraTable::disconnectVantraDatabase(hdbc), 0);
    EXPECT_EQ(ZYRVantraTable::terminateVantra(henv, hdbc), 0);

    ZYRDBHandles* record = nullptr;
    // This form hands out the daemon's own handles in a record instead of a pseudo handle. A
    // successful disconnect also ends the record's life, so it is not deleted afterwards.
    ASSERT_EQ(ZYRVantraTable::connectVantraDatabaseServer("ZYRDB", record, "", ""), 0);
    std::string product, version;
    EXPECT_EQ(ZYRVantraTable::getVantraInfo(record, product, version), 0);
    EXPECT_EQ(product, "Vantra/Unix");
    EXPECT_EQ(version, "06.01.0000");
    EXPECT_EQ(ZYRVantraTable::disconnectVantraDatabaseServer(record), 0);

    // The checking constructor through the daemon leaves out G.
    short rc = 0;
    ZYRVantraTable table(rc, "ZYRDB", "ZYRTEST", "T1", "", "");
    ASSERT_EQ(rc, 0) << number();
    std::set<std::string> fieldNames;
    ASSERT_EQ(table.getFieldNames(fieldNames), 0);
    EXPECT_EQ(fieldNames, (std::set<std::string>{"A", "B", "C", "I"}));
}

TEST_F(DbServer, PseudoHandlesNameTheirOwnConnections) {
    long henv = 0, h1 = 0, h2 = 0;
    ASSERT_EQ(ZYRVantraTable::initializeVantra(&henv, &h1), 0);
    ASSERT_EQ(ZYRVantraTable::initializeVantra(&henv, &h2), 0);
    EXPECT_EQ(h1, 1);
    EXPECT_EQ(h2, 2);
    // The second handle is connected first, and to another database, so a mix-up of positions
    // would show in the calls below.
    ASSERT_EQ(ZYRVantraTable::connectVantraDatabase(henv, h2, "ZYRDB", "", ""), 0);
    ASSERT_EQ(ZYRVantraTable::connectVantraDatabase(henv, h1, "ZYRDBPX12", "", ""), 0);
    const std::string before = superuser(
        "SELECT count(*) FROM pg_stat_activity WHERE usename = 'zyrt1' AND backend_type = "
        "'client backend'");
    EXPECT_EQ(ZYRVantraTable::disconnectVantraDatabase(h1), 0);
    const std::string after = superuser(
        "SELECT count(*) FROM pg_stat_activity WHERE usename = 'zyrt1' AND backend_type = "
        "'client backend'");
    // Exactly one backend may disappear. That it was the one of h1 follows from h2 still listing
    // its schemas. stol stops at the newline that psql adds.
    EXPECT_EQ(std::stol(before) - std::stol(after), 1) << before << " " << after;
    std::vector<std::string> schemas;
    EXPECT_EQ(ZYRVantraTable::getVantraSchemas(henv, h2, schemas), 0) << number();
    EXPECT_TRUE(contains(schemas, "ZYRTEST"));
    // A closed handle and one that was never given out are refused alike, both with 1281.
    EXPECT_EQ(ZYRVantraTable::getVantraSchemas(henv, h1, schemas), -2);
    EXPECT_EQ(number(), 1281);
    EXPECT_EQ(ZYRVantraTable::getVantraSchemas(henv, 99, schemas), -2);
    EXPECT_EQ(number(), 1281);
    EXPECT_EQ(ZYRVantraTable::disconnectVantraDatabase(h2), 0);
    EXPECT_EQ(ZYRVantraTable::terminateVantra(henv, h1), 0);
    EXPECT_EQ(ZYRVantraTable::terminateVantra(henv, h2), 0);
}

TEST_F(DbServer, ConnectionsAreTheCallersOwn) {
    // A wrong database password: the database's text and SQLSTATE.
    ZYRDBHandles* record = nullptr;
    EXPECT_EQ(ZYRVantraTable::connectVantraDatabaseServer("ZYRDB", record, "ZYRTEST", "wrong"), -2);
    EXPECT_EQ(number(), 2303);
    EXPECT_EQ(sqlState(), "08001");
    // A failed connect may leave a record behind, which then belongs to the caller; deleting a
    // null pointer does no harm.
    delete record;
    record = nullptr;

    // A database password longer than the protocol carries goes nowhere.
    EXPECT_EQ(
        ZYRVantraTable::connectVantraDatabaseServer("ZYRDB", record, "ZYRTEST", vantraPassword()),
        -2);
    EXPECT_EQ(number(), 254);
    delete record;
    record = nullptr;

    // Without a database password the caller connects as its own role.
    ASSERT_EQ(ZYRVantraTable::connectVantraDatabaseServer("ZYRDB", record, "", ""), 0) << number();
    EXPECT_EQ(superuser("SELECT count(*) FROM pg_stat_activity WHERE usename = 'zyrt1'"), "1\n");
    // A copy is taken because the record is gone after the disconnect, while the closed pair is
    // still needed for the test of a stale one.
    const ZYRDBHandles own = *record;

    // Not logged in: 7. Logged in as another user, or a forged pair: 8.
    CLIENT* anonymous = tcpClient(daemon_);
    ASSERT_NE(anonymous, nullptr);
    ClientCloser closeAnonymous{anonymous};
    EXPECT_EQ(schemasRaw(anonymous, own).first, 7);
    CLIENT* other = loggedIn("zyrt2");
    ASSERT_NE(other, nullptr);
    ClientCloser closeOther{other};
    const std::string invalid = "An SQL error occured, SQLError() returned SQL_INVALID_HANDLE.";
    EXPECT_EQ(schemasRaw(other, own), std::make_pair(8, invalid));
    // Flipping a single bit with XOR gives a different environment handle whatever that bit was.
    // The second forgery keeps the environment and raises the connection handle by one.
    const ZYRDBHandles forged("ZYRDB", own.getHenv() ^ (1 << 12), own.getHdbc());
    CLIENT* owner = loggedIn("zyrt1");
    ASSERT_NE(owner, nullptr);
    ClientCloser closeOwner{owner};
    EXPECT_EQ(schemasRaw(owner, forged), std::make_pair(8, invalid));
    EXPECT_EQ(schemasRaw(owner, ZYRDBHandles("ZYRDB", own.getHenv(), own.getHdbc() + 1)),
              std::make_pair(8, invalid));
    // The owner on another connection of its own is served.
    EXPECT_EQ(schemasRaw(owner, own).first, 0);

    // The disconnect waits longer for its one call, then the client's
    // time-out is the usual one again.
    ASSERT_EQ(ZYRVantraTable::disconnectVantraDatabaseServer(record), 0);
    ASSERT_NE(cl, nullptr);
    EXPECT_EQ(getTimeout(cl), 25);
    EXPECT_EQ(superuser("SELECT count(*) FROM pg_stat_activity WHERE usename = 'zyrt1'"), "0\n");
    // A closed pair is stale.
    EXPECT_EQ(schemasRaw(owner, own), std::make_pair(8, invalid));

    // A session whose login the daemon refuses is told so.
    closeConnection();
    ZYRBase::setPassword("not-the-password");
    std::set<std::string> databases;
    EXPECT_EQ(ZYRVantraTable::getVantraDatabaseServers(databases), -2);
    EXPECT_EQ(number(), 202);
}

TEST_F(DbServer, PartitionsOfTheDaemon) {
    const std::string vantra = quoted(environment("ZYR_SOURCE_DIR") + "/scripts/vantra-db");
    // Asks for the partition count of a database through a table without fields. The checks are
    // EXPECTs because ASSERT cannot be used in a function that returns a value.
    auto count = [&](const std::string& database) {
        short rc = 0;
        ZYRVantraTable table(rc, database, "ZYRTEST", "T1", ZYRDataFieldSet());
        EXPECT_EQ(rc, 0);
        long n = 0, messageNumber = 0;
        const short result =
            table.determineNbProcesses("", dir_ + "/partmsg.dat", n, messageNumber);
        EXPECT_EQ(result, 0) << database << " " << number();
        EXPECT_EQ(messageNumber, 0);
        return n;
    };
    EXPECT_EQ(count("ZYRDB"), 4);
    shell(vantra + " nodes 3 7 9");
    // Three nodes numbered 3, 7 and 9 count as 3, so it is the entries that matter and not the
    // highest number. The next command restores the four nodes on which the later checks rely.
    EXPECT_EQ(count("ZYRDB"), 3);
    shell(vantra + " nodes 0 1 2 3");
    EXPECT_EQ(count("ZYRDBPG"), 1);

    // The result directory of zyrt1 on the server, in its own place under
    // the daemon's ZYR_RES_DIR.
    const std::string place = sysIni_ + "/zyrt1";
    const std::string results = place + "/zyrres";
    // The order matters, since create_directory makes one level at a time. Both directories are
    // given to zyrt1, because the daemon writes the message file as the caller.
    for (const std::string& directory : {place, results}) {
        ASSERT_TRUE(fs::create_directory(directory));
        ASSERT_EQ(chown(directory.c_str(), uidOf("zyrt1"), uidOf("zyrt1")), 0);
    }
    short rc = 0;
    ZYRVantraTable table(rc, "ZYRDB", "ZYRTEST", "T1", ZYRDataFieldSet());
    int partitioned = 0;
    long n = 0;
    EXPECT_EQ(table.isPartitionedVantraTable(partitioned, n), 0) << number();
    EXPECT_EQ(partitioned, 1);
    EXPECT_EQ(n, 4);

    // A table the lookup cannot place: the daemon's reasons, from the
    // message file it wrote as the caller, become the last exception.
    ZYRVantraTable missing(rc, "ZYRDB", "ZYRTEST", "NOPE", ZYRDataFieldSet());
    EXPECT_LT(missing.isPartitionedVantraTable(partitioned, n), 0);
    // The kernel's message of a table without a node group.
    EXPECT_EQ(number(), 4796);
    // The call before set this to 1, so the failed lookup must have reset it.
    EXPECT_EQ(partitioned, 0);
    // The message file is removed once its contents have been passed on.
    EXPECT_TRUE(entriesOf(results).empty());
    // The daemon serves on as itself.
    EXPECT_EQ(count("ZYRDB"), 4);
}

TEST_F(DbServer, ParameterFileThroughTheDaemonIsOwnerOnly) {
    short rc = 0;
    ZYRVantraTable table(rc, "ZYRDB", "ZYRTEST", "T1", "", "");
    ASSERT_EQ(rc, 0) << number();
    const std::string name = dir_ + "/run.par";
    ZYRException* exc = nullptr;
    {
        // The host name sends the writing through the daemon, and the last argument asks for a
        // file that only its owner can read.
        ZYROFStream out(name, "127.0.0.1", ZYR_OPEN_OUTPUT, exc, 1);
        ASSERT_EQ(exc, nullptr);
        ASSERT_EQ(table.writeStaticTableParameters(out, {}, {}, {}, "", 0, 0, exc), 0);
        out.close(exc);
        ASSERT_EQ(exc, nullptr);
    }
    struct stat st;
    ASSERT_EQ(stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The daemon created the file under the caller's identity and not under its own.
    EXPECT_EQ(ownerOf(name), "zyrt1");
    EXPECT_EQ(readFile(name).rfind("datatype Vantra\ndbname ZYRDB\n", 0), 0u);
}

TEST_F(DbServer, NoPasswordInTheTraces) {
    // Remembering the length of the log limits the search below to what this test adds.
    const size_t logged = readFile(daemon_.log).size();
    setenv("ZYR_DEBUG", "on", 1);
    ZYRBase::cvDebugMode = 1;
    testing::internal::CaptureStdout();
    long henv = 0, hdbc = 0;
    EXPECT_EQ(ZYRVantraTable::initializeVantra(&henv, &hdbc), 0);
    EXPECT_EQ(ZYRVantraTable::connectVantraDatabase(henv, hdbc, "ZYRDB", "", ""), 0);
    std::vector<std::string> schemas;
    EXPECT_EQ(ZYRVantraTable::getVantraSchemas(henv, hdbc, schemas), 0);
    EXPECT_EQ(ZYRVantraTable::disconnectVantraDatabase(hdbc), 0);
    ZYRDBHandles* record = nullptr;
    // A connect that fails is included so that the error path is traced as well; its password is a
    // text easy to find.
    ZYRVantraTable::connectVantraDatabaseServer("ZYRDB", record, "ZYRTEST", "wrong-pw-123");
    delete record;
    const std::string client = testing::internal::GetCapturedStdout();
    ZYRBase::cvDebugMode = 0;
    const std::string trace = readFile(daemon_.log).substr(logged);
    // Proves that the daemon was tracing at all; with an empty trace the searches below would
    // succeed without showing anything.
    EXPECT_NE(trace.find("rpc_db_connect() called..."), std::string::npos);
    // The database password, the login password and the wrong one are each looked for on both
    // sides, in the client's output and in the daemon's log.
    for (const std::string& secret : {vantraPassword(), pw("zyrt1"), std::string("wrong-pw-123")}) {
        EXPECT_EQ(client.find(secret), std::string::npos);
        EXPECT_EQ(trace.find(secret), std::string::npos);
    }
}

} // namespace
