// The partition count of a relational table through the object model on
// this host: the table asks the partition-count program through the local
// job table, reads its answer, and leaves none of its two work files behind.
#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/data/ZYRDataField.h"
#include "api/data/ZYRFieldSet.h"
#include "api/data/ZYRVantraTable.h"
#include "tests/support/api/ZYRMiningObjectsTestSupport.h"
#include "tests/vantra/VantraTestDb.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* cvTable = "PARTJOB";

class PartitionCountJob : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zyrpartjobXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        t_ = pattern;
        zyrTestSetResultDirectory(t_);
        // The result directory, as a mining base of the user makes it.
        ASSERT_TRUE(std::filesystem::create_directory(t_ + "/zyrres"));
        ZYRBase::cvHostName.clear();
        ZYRBase::cvBinDir.clear();
        ASSERT_TRUE(loadEnvironment()) << "the cluster is not running";
        ZYRBase::cvVantraUserId = "ZYRTEST";
        ZYRBase::cvVantraPassword = vantraPassword();
        ASSERT_TRUE(db_.connect("ZYRDB").ok());
        drop();
        ASSERT_TRUE(db_.exec(std::string("CREATE TABLE \"ZYRTEST\".\"") + cvTable +
                             "\" (\"A\" INTEGER) IN \"ZYRTS\"")
                        .ok());
        ASSERT_TRUE(db_.commit().ok());
    }
    void TearDown() override {
        drop();
        ZYRException::clear(ZYRBase::pcvException);
        std::filesystem::remove_all(t_);
    }
    void drop() {
        db_.exec(std::string("DROP TABLE \"ZYRTEST\".\"") + cvTable + "\"");
        db_.commit();
    }
    // The number and first insert of the recorded exception.
    static std::string message() {
        const ZYRException* e = ZYRBase::pcvException;
        if (e == nullptr)
            return "no exception";
        ZYR_ExceptionType type;
        long n = 0;
        e->get(type, n);
        std::string i[9];
        e->getInfo(i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[7], i[8]);
        return std::to_string(n) + " " + i[0] + " " + i[1];
    }
    // What is left in the result directory.
    std::vector<std::string> leftOver() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(t_ + "/zyrres"))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::string t_;
    VantraTestConnection db_;
};

TEST_F(PartitionCountJob, CountOfTheLocalProgram) {
    struct Case {
        const char* dsn;
        int partitioned;
        long count;
    };
    // ZYRDBF5 counts the four nodes of the table space; ZYRDB is a release
    // without partitions.
    for (const Case& c : {Case{"ZYRDBF5", 1, 4}, Case{"ZYRDB", 0, 1}}) {
        SCOPED_TRACE(c.dsn);
        short rc = 0;
        ZYRDataFieldSet fields;
        fields["A"] = new ZYRDataField(rc, "A", 4);
        ZYRVantraTable table(rc, c.dsn, "ZYRTEST", cvTable, fields);
        zyrDeleteFields(fields);
        ASSERT_EQ(rc, 0);
        int partitioned = -1;
        long count = -1;
        ZYRException::clear(ZYRBase::pcvException);
        EXPECT_EQ(table.isPartitionedVantraTable(partitioned, count), 0) << message();
        EXPECT_EQ(partitioned, c.partitioned);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(leftOver(), std::vector<std::string>{});
    }
}

} // namespace
