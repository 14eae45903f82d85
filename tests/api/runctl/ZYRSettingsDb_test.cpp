// Run control over a relational table of the database stand-in: the number
// of processes from the database partitions that the partition probe
// counts, a table in one partition that runs the serial program as a serial
// run, and a failing probe that reports its own failure.
#include "api/core/ZYRAssignException.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRFieldSet.h"
#include "api/data/ZYRVantraTable.h"
#include "tests/api/runctl/ZYRRunControlFixture.h"
#include "tests/vantra/VantraTestDb.h"

namespace {

constexpr const char* cvTable = "RUNCTL";

class DatabaseRun : public RunControl {
protected:
    void SetUp() override {
        RunControl::SetUp();
        ASSERT_TRUE(loadEnvironment()) << "the cluster is not running";
        ZYRData::registerLoaders();
        ZYRBase::cvVantraUserId = "ZYRTEST";
        ZYRBase::cvVantraPassword = vantraPassword();
        parallelPlatform();
        ASSERT_TRUE(db_.connect("ZYRDB").ok());
        drop();
        ASSERT_TRUE(db_.exec(std::string("CREATE TABLE \"ZYRTEST\".\"") + cvTable +
                             "\" (\"A\" INTEGER) IN \"ZYRTS\"")
                        .ok());
        ASSERT_TRUE(db_.exec(std::string("INSERT INTO \"ZYRTEST\".\"") + cvTable +
                             "\" VALUES (1), (2), (3)")
                        .ok());
        ASSERT_TRUE(db_.commit().ok());
    }
    void TearDown() override {
        drop();
        RunControl::TearDown();
    }
    void drop() {
        db_.exec(std::string("DROP TABLE \"ZYRTEST\".\"") + cvTable + "\"");
        db_.commit();
    }
    // A data object over the table in the database of dsn.
    ZYRData* table(const std::string& name, const std::string& dsn,
                   const std::string& tableName = cvTable) {
        ZYRDataFieldSet fields;
        short rc = 0;
        fields["A"] = new ZYRDataField(rc, "A", 4);
        ZYRVantraTable vantra(rc, dsn, "ZYRTEST", tableName, fields);
        zyrDeleteFields(fields);
        EXPECT_EQ(rc, 0);
        ZYRDataTable dataTable(rc, &vantra, {});
        ZYRData* object = nullptr;
        EXPECT_EQ(ZYRData::createObject(name, base_, dataTable, 0, object), 0) << name;
        return object;
    }

    VantraTestConnection db_;
};

TEST_F(DatabaseRun, ProcessesFromTheDatabasePartitions) {
    ASSERT_EQ(settings_->setInputData(table("F5", "ZYRDBF5")), 0);
    EXPECT_EQ(settings_->checkForVantraTables(), 1);
    struct Case {
        long requested;
        ZYR_KernelType type;
        long number;
    };
    for (const Case& c : {Case{-1, 1, 4}, Case{2, 1, 2}, Case{8, 1, 4}}) {
        SCOPED_TRACE(c.requested);
        ZYR_KernelType type = 5;
        long processes = 0;
        EXPECT_EQ(settings_->prepareMiningExec(c.requested, type, processes), 0) << number();
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(processes, c.number);
        EXPECT_EQ(settings_->getActualNbProcesses(), c.number);
    }
}

TEST_F(DatabaseRun, OnePartitionIsASerialRun) {
    ASSERT_EQ(settings_->setInputData(table("ONE", "ZYRDB")), 0);
    ZYR_KernelType type = 5;
    long processes = 0;
    EXPECT_EQ(settings_->prepareMiningExec(-1, type, processes), 0) << number();
    EXPECT_EQ(type, 0);
    EXPECT_EQ(processes, 1);

    // The serial program's exit code 1 without a message is the warning of
    // a serial run, and no gatherer runs.
    const std::string gatherer = bin_ + "/zyrerrgather";
    fs::remove(gatherer);
    std::ofstream(gatherer) << "#!/bin/sh\n: >\"" << t_ << "/gathered\"\n";
    fs::permissions(gatherer, fs::perms(0755));
    settings_->addParamFields(std::set<std::string>{"A"});
    ASSERT_EQ(settings_->set("", "-exit 1", "", 0, 0, 0), 0);
    EXPECT_EQ(settings_->start(1, -1, 0), 1) << number();
    EXPECT_EQ(number(), 1570);
    EXPECT_EQ(settings_->getActualNbProcesses(), 1);
    EXPECT_EQ(settings_->lastKernelType(), 0);
    EXPECT_FALSE(fs::exists(t_ + "/gathered"));
    const std::string lst = settings_->getLastMsgFileName();
    const std::string echo = read(lst.substr(0, lst.size() - 3) + "par.echo");
    EXPECT_NE(echo.find("program " + bin_ + "/zyrt_runkernel "), std::string::npos) << echo;
    EXPECT_NE(echo.find("records 3\n"), std::string::npos) << echo;
}

TEST_F(DatabaseRun, AFailedProbeReportsItsOwnFailure) {
    ASSERT_EQ(settings_->setInputData(table("GONE", "ZYRDBF5", "NOSUCH")), 0);
    // An older warning must not make the failed probe look successful.
    assignException(ZYRBase::pcvException, 1, 2190);
    ZYR_KernelType type = 5;
    long processes = 7;
    EXPECT_EQ(settings_->prepareMiningExec(-1, type, processes), -2);
    // The partition count names the table it could not find.
    EXPECT_EQ(number(), 4792);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(processes, 0);
}

} // namespace
