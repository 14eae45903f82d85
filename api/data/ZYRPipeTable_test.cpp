// Tests of the pipe table: checks by platform and record length, the pipe
// section, refused sorting and output, updates and the mining-base text.
#include "api/data/ZYRPipeTable.h"

#include "api/core/ZYRIFStream.h"
#include "tests/support/api/ZYRMiningBaseTestDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

class PipeTable : public ZYRMiningBaseTest {
protected:
    void SetUp() override {
        ZYRMiningBaseTest::SetUp();
        ZYRBase::cvPlatform = 6;
        short rc = 0;
        auto* f = new ZYRFlatFileField(rc, "AMOUNT", 4, {1, 40}, 0);
        fields_[f->getName()] = f;
    }
    void TearDown() override {
        zyrDeleteFields(fields_);
        ZYRBase::cvPlatform = 0;
        ZYRMiningBaseTest::TearDown();
    }
    ZYRFlatFileFieldSet fields_;
};

TEST_F(PipeTable, ChecksByPlatformAndRecordLength) {
    short rc = 0;
    ZYRPipeTable valid(rc, "zcat /data/sales.gz", 80, fields_);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(valid.getState(), 0);
    EXPECT_EQ(valid.getTableType(), 1);

    ZYRBase::cvPlatform = 3;
    ZYRPipeTable refused(rc, "zcat /data/sales.gz", 80, fields_);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(number(), 1237);
    EXPECT_EQ(refused.getState(), -1);
    EXPECT_EQ(refused.getCommand(), "");
    std::string command;
    long length = 0;
    ZYRFlatFileFieldSet out;
    EXPECT_EQ(refused.get(command, length, out), -2);
    EXPECT_EQ(number(), 1220);
    ZYRBase::cvPlatform = 6;

    EXPECT_EQ(ZYRPipeTable::checkParameters("cat", {}, 0), -1);
    EXPECT_EQ(number(), 1241);
    EXPECT_EQ(insert(), "0");
    ZYRFlatFileFieldSet wide;
    wide["W"] = new ZYRFlatFileField(rc, "W", 0, {70, 81}, 0);
    EXPECT_EQ(ZYRPipeTable::checkParameters("cat", wide, 80), -1);
    EXPECT_EQ(number(), 1263);
    EXPECT_EQ(insert(), "W");

    // update replaces all three, or nothing.
    EXPECT_EQ(valid.update("cat x", 100, wide), 0);
    EXPECT_EQ(valid.getCommand(), "cat x");
    EXPECT_EQ(valid.getRecordLength(), 100);
    EXPECT_NE(valid.getField("W"), nullptr);
    EXPECT_EQ(valid.update("cat y", 30, fields_), -1);
    EXPECT_EQ(valid.update("cat\nrm -rf x", 100, fields_), -1);
    EXPECT_EQ(number(), 1017);
    EXPECT_EQ(valid.getCommand(), "cat x");
    EXPECT_EQ(valid.getRecordLength(), 100);
    EXPECT_EQ(valid.getField("AMOUNT"), nullptr);
    zyrDeleteFields(wide);

    ZYRPipeTable same(rc, "cat x", 80, {});
    ZYRPipeTable other(rc, "cat  x", 80, {});
    EXPECT_EQ(valid.referencesSameSource(same), 1);
    EXPECT_EQ(valid.referencesSameSource(other), 0);
}

TEST_F(PipeTable, SectionSortAndOutput) {
    short rc = 0;
    ZYRPipeTable table(rc, "zcat /data/sales.gz", 41, fields_);
    ASSERT_EQ(rc, 0);
    std::ostringstream section;
    ZYRException* exc = nullptr;
    EXPECT_EQ(table.writeStaticTableParameters(section, {}, {}, {}, "", 1, 0, exc), 0);
    EXPECT_EQ(section.str(), "datatype PIPE\ncommand zcat /data/sales.gz\nreclen 41\n"
                             "datafields 1\nAMOUNT\nnum single 1 1 40 nb-buckets 10 "
                             "lowest-highest-limits -2 2 width-unit nice-stand-dev \n");
    std::ostringstream none;
    EXPECT_EQ(table.writeStaticTableParameters(none, {}, {}, {ZYRSortSpec("AMOUNT", 1)}, "s.par", 1,
                                               0, exc),
              -2);
    ZYR_ExceptionType type;
    long n = 0;
    exc->get(type, n);
    EXPECT_EQ(n, 1236);
    EXPECT_EQ(none.str(), "");
    EXPECT_EQ(table.writeOutputParameters(none, "o.par", exc), -2);
    exc->get(type, n);
    EXPECT_EQ(n, 1235);
    EXPECT_EQ(none.str(), "");
    ZYRException::clear(exc);
    ZYRBase::cvPlatform = 3;
    EXPECT_EQ(table.writeStaticTableParameters(none, {}, {}, {}, "", 1, 0, exc), -2);
    EXPECT_EQ(number(), 1237);
}

TEST_F(PipeTable, MiningBaseText) {
    short rc = 0;
    ZYRPipeTable table(rc, "zcat /data/sales.gz", 41, fields_);
    std::ostringstream out;
    EXPECT_EQ(table.save(out, nullptr), 0);
    EXPECT_EQ(out.str(), "1\nzcat /data/sales.gz\n41\n1\nAMOUNT\n4 0 1 10 0 4 12 -2 2 0\n0\n0\n"
                         "0\n2 1 40\n");
    std::istringstream in(out.str().substr(2) + "sentinel\n");
    ZYRPipeTable* back = nullptr;
    ASSERT_EQ(ZYRPipeTable::load(in, nullptr, back, 0), 0);
    std::ostringstream again;
    back->save(again, nullptr);
    EXPECT_EQ(again.str(), out.str());
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "sentinel");
    delete back;

    // The old text.
    const std::string path = root_ + "/old.txt";
    write(path, "cat x\n41\n1\nAMOUNT\n4 0 1 0 0 0\n0\n2 1 40\nsentinel\n");
    ZYRException* exc = nullptr;
    ZYRIFStream old(path, "", exc);
    EXPECT_EQ(ZYRPipeTable::loadV1(old, nullptr, back, exc, 0), 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getCommand(), "cat x");
    EXPECT_NE(back->getField("AMOUNT"), nullptr);
    std::getline(old, rest);
    EXPECT_EQ(rest, "sentinel");
    delete back;
}

} // namespace
