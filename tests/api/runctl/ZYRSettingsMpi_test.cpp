// Parallel runs of the settings base on platform 8: the MPI test kernel as
// three tasks over the partition files of a flat file, the messages of all
// tasks gathered into the run's message file, tasks without records, and a
// gatherer whose own failure changes nothing.
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRFlatFileField.h"
#include "api/data/ZYRFlatFileTable.h"
#include "tests/api/runctl/ZYRRunControlFixture.h"

namespace {

class ParallelRun : public RunControl {
protected:
    void SetUp() override {
        RunControl::SetUp();
        ZYRData::registerLoaders();
        parallelPlatform();
        std::ofstream(t_ + "/d.dat") << "a1\na2\nb1\nc1\n";
        partitions({"a1\na2\n", "b1\n", "c1\n"});
        ZYRFlatFileFieldSet fields;
        short rc = 0;
        fields["A"] = new ZYRFlatFileField(rc, "A", 0, {1, 2}, 0);
        std::vector<std::string> files{t_ + "/d.dat"};
        ZYRFlatFileTable flat(rc, files, 3, fields);
        zyrDeleteFields(fields);
        ZYRDataTable table(rc, &flat, {});
        ZYRData* input = nullptr;
        ASSERT_EQ(ZYRData::createObject("IN", base_, table, 0, input), 0);
        ASSERT_EQ(settings_->setInputData(input), 0);
        settings_->addParamFields(std::set<std::string>{"A"});
    }
    void partitions(const std::vector<std::string>& texts) {
        for (size_t i = 0; i < texts.size(); ++i)
            std::ofstream(t_ + "/d.dat.I" + std::to_string(i)) << texts[i];
    }
    // The records that each task's echo file reports.
    std::vector<long> records() {
        std::vector<long> counts;
        for (const char* suffix : {"", ".1", ".2"}) {
            long n = -9;
            for (const std::string& line : lines(read(par_ + ".echo" + suffix)))
                if (line.rfind("records ", 0) == 0)
                    n = std::atol(line.c_str() + 8);
            counts.push_back(n);
        }
        return counts;
    }
    short run(const std::string& options) {
        EXPECT_EQ(settings_->set("", options, "", 0, 0, 3), 0);
        const short rc = settings_->start(1, 3, 0);
        const std::string lst = settings_->getLastMsgFileName();
        par_ = lst.substr(0, lst.size() - 3) + "par";
        return rc;
    }
    std::string messageFile() {
        std::string msg, trace;
        EXPECT_EQ(settings_->getMsgFileNames(msg, trace), 0);
        return read(msg);
    }
};

TEST_F(ParallelRun, OneTaskFailsAndTheMessagesAreGathered) {
    EXPECT_EQ(run("-task 2 -msg 2190 -sev -2 -exit 2"), -2);
    EXPECT_EQ(number(), 2190);
    EXPECT_EQ(settings_->getActualNbProcesses(), 3);
    EXPECT_EQ(settings_->lastKernelType(), 1);
    EXPECT_EQ(records(), (std::vector<long>{2, 1, 1}));
    const std::string gathered = messageFile();
    const auto first = gathered.find("------ Task 1------");
    const auto second = gathered.find("------ Task 2------");
    ASSERT_NE(first, std::string::npos) << gathered;
    ASSERT_NE(second, std::string::npos) << gathered;
    EXPECT_LT(first, second);
    EXPECT_NE(gathered.find("2190", second), std::string::npos) << gathered;
    EXPECT_EQ(settings_->getRemoteJob(), nullptr);
}

TEST_F(ParallelRun, TasksWithoutRecords) {
    partitions({"a1\na2\n", "", "c1\n"});
    EXPECT_EQ(run("-exit 0"), 0) << number();
    EXPECT_EQ(records(), (std::vector<long>{2, 0, 1}));

    // A program that refuses an empty share fails on that task, and its
    // message stands as the run's exception.
    EXPECT_EQ(run("-emptyfail"), -2);
    EXPECT_EQ(number(), 2190);
    EXPECT_EQ(insert(1), "no records");
    EXPECT_EQ(insert(2), "1");
}

TEST_F(ParallelRun, TheGathererRunsAndItsFailureChangesNothing) {
    const std::string gatherer = bin_ + "/zyrerrgather";
    fs::remove(gatherer);
    std::ofstream(gatherer) << "#!/bin/sh\n: >\"" << t_ << "/gathered\"\nexit 3\n";
    fs::permissions(gatherer, fs::perms(0755));
    EXPECT_EQ(run("-exit 0"), 0) << number();
    EXPECT_TRUE(fs::exists(t_ + "/gathered"));
    EXPECT_EQ(ZYRBase::pcvException, nullptr);

    fs::remove(t_ + "/gathered");
    EXPECT_EQ(run("-exit 3"), -2);
    EXPECT_EQ(number(), 1511);
    EXPECT_EQ(insert(2), "3");
    EXPECT_TRUE(fs::exists(t_ + "/gathered"));
}

} // namespace
