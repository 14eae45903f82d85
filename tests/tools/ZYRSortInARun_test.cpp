// The sort driver in front of a sequential-pattern run: settings with the
// sort flag over a file whose customers are interleaved run through
// zyrsort and give the result of the same settings over the file sorted
// beforehand by the system sort on the same keys; without the flag the run
// fails on the unsorted file.
#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/data/ZYRData.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/results/ZYRResult.h"
#include "api/rules/ZYRSeqPatternSettings.h"
#include "api/rules/ZYRTaxonomy.h"
#include "tests/support/api/ZYRMiningBaseTestDir.h"
#include "tests/support/api/ZYRRulesTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

class SortInARun : public ZYRMiningBaseTest {
protected:
    void SetUp() override {
        ZYRMiningBaseTest::SetUp();
        ::setenv("HOME", root_.c_str(), 1);
        ZYRBase::cvBinDir.clear();
        // The real readers of the classes used here, no stand-ins.
        zyrTestRegisterLoaders({});
        ZYRData::registerLoaders();
        zyrRegisterRuleLoaders();
        ZYRSeqPatternSettings::registerLoaders();
        ASSERT_EQ(ZYRMiningBase::createObject("B", base_), 0);
    }
    void TearDown() override {
        delete base_;
        ZYRMiningBaseTest::TearDown();
    }

    // A data object over the flat file name.dat holding text.
    ZYRData* data(const std::string& name, const std::string& text) {
        ZYRDataTable table =
            zyrTestFlatTable(root_ + "/" + name + ".dat", text,
                             {{"CUST", 0, 1, 5}, {"T", 0, 6, 10}, {"ITEM", 0, 11, 11}});
        ZYRData* d = nullptr;
        EXPECT_EQ(ZYRData::createObject(name, base_, table, 0, d), 0) << number();
        return d;
    }
    // Sequential-pattern settings "S" over d, read back from their own text
    // with the sort flag (the line after the time format) set when sort is.
    ZYRSeqPatternSettings* settings(ZYRData* d, bool sort) {
        ZYRSeqPatternSettings* s = nullptr;
        EXPECT_EQ(ZYRSeqPatternSettings::createObject("S", base_, d, nullptr, {}, {}, "ITEM",
                                                      "CUST", "T", "simpleInteger", 40, 0, s),
                  0)
            << number();
        if (s == nullptr || !sort)
            return s;
        std::ostringstream text;
        EXPECT_EQ(s->save(text), 0);
        std::string saved = text.str();
        const size_t at = saved.find("simpleInteger\n0\n");
        EXPECT_NE(at, std::string::npos) << saved;
        if (at == std::string::npos)
            return nullptr;
        saved.replace(at + 14, 1, "1");
        EXPECT_EQ(s->deleteObject(), 0);
        std::istringstream in(saved);
        EXPECT_EQ(ZYRSeqPatternSettings::load(in, base_), 0) << number();
        ZYRSeqPatternSettings* back = nullptr;
        ZYRGetElement(base_, "S", back);
        EXPECT_NE(back, nullptr);
        EXPECT_EQ(back->getSortInput(), 1);
        return back;
    }
    // Runs a program with its arguments, standard output into out; its exit
    // status, -1 when it did not end normally.
    static int run(std::vector<std::string> all, const std::string& out) {
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        pid_t pid = 0;
        const int started =
            posix_spawn(&pid, all[0].c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (started != 0)
            return -1;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    ZYRMiningBase* base_ = nullptr;
};

// The histories of the sequential-pattern program's GSP example as
// (customer, time, item) records: customer in columns 1-5, time in 6-10,
// item in 11.
std::vector<std::string> gspRecords() {
    std::ifstream in(std::string(std::getenv("ZYR_SOURCE_DIR")) + "/tests/assoc/seq-gsp.txt");
    std::vector<std::string> records;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        long customer = 0, time = 0, item = 0;
        words >> customer >> time;
        while (words >> item) {
            char record[32];
            std::snprintf(record, sizeof record, "c%-4ld%-5ld%c", customer, time,
                          static_cast<char>(96 + item));
            records.push_back(record);
        }
    }
    return records;
}

TEST_F(SortInARun, SortedThroughTheDriverAsByTheSystemSort) {
    std::vector<std::string> records = gspRecords();
    ASSERT_GT(records.size(), 20u);
    // Fisher-Yates over a seeded generator whose sequence the standard
    // fixes, so the order is the same on every library.
    std::mt19937 random(20261227);
    for (size_t i = records.size() - 1; i > 0; --i)
        std::swap(records[i], records[random() % (i + 1)]);
    std::string shuffled;
    for (const std::string& r : records)
        shuffled += r + "\n";
    ZYRData* mixed = data("Shuffled", shuffled);

    // Without the sort flag the program meets a customer a second time.
    ZYRSeqPatternSettings* s = settings(mixed, false);
    ASSERT_NE(s, nullptr);
    EXPECT_NE(s->start(1, 0, 0), 0);
    EXPECT_EQ(number(), 8047) << insert();
    ASSERT_EQ(s->deleteObject(), 0) << number();

    s = settings(mixed, true);
    ASSERT_NE(s, nullptr);
    std::string call, copy;
    ZYROutputInfoSet info;
    ASSERT_EQ(s->prepareRun(call, copy, info, 0, 0, {}, "", "", "", 0), 0) << number();
    // "zyrsort <control file> zyrassoc -par <parameter file>"; the control
    // file: the entry count, then input, sorted copy, key count, key pairs.
    std::istringstream words(call);
    std::string driver, control, program;
    words >> driver >> control >> program;
    ASSERT_EQ(driver, "zyrsort") << call;
    ASSERT_EQ(program, "zyrassoc") << call;
    std::ifstream controlFile(control);
    long entries = 0, keys = 0;
    std::string input, sortedCopy;
    controlFile >> entries >> input >> sortedCopy >> keys;
    ASSERT_EQ(entries, 1) << read(control);
    ASSERT_EQ(input, root_ + "/Shuffled.dat");
    ASSERT_GT(keys, 0) << read(control);
    // -t \0: the NUL byte as the field separator, as the driver gives it.
    std::vector<std::string> sortArgs{"/usr/bin/sort", "-o", root_ + "/Sorted.dat", "-t", "\\0"};
    for (long k = 0; k < keys; ++k) {
        long first = 0, last = 0;
        ASSERT_TRUE(controlFile >> first >> last) << read(control);
        sortArgs.push_back("-k");
        sortArgs.push_back("1." + std::to_string(first) + ",1." + std::to_string(last));
    }
    sortArgs.push_back(input);

    ASSERT_EQ(s->start(1, 0, 0), 0) << number() << " " << insert();
    const std::string viaDriver = read(s->getResult()->getFileName());
    EXPECT_NE(viaDriver.find("ZYR-RESULT-TYPE 2"), std::string::npos) << viaDriver;
    EXPECT_FALSE(fs::exists(sortedCopy)) << sortedCopy;
    ASSERT_EQ(s->deleteObject(), 0) << number();

    // The same keys by the system sort in the C locale, then the same
    // settings without the flag over the sorted file.
    ::setenv("LC_ALL", "C", 1);
    const int sorted = run(sortArgs, root_ + "/sort.out");
    ::unsetenv("LC_ALL");
    ASSERT_EQ(sorted, 0) << read(root_ + "/sort.out");
    ASSERT_NE(read(root_ + "/Sorted.dat"), shuffled);
    ZYRData* inOrder = nullptr;
    {
        ZYRDataTable table =
            zyrTestFlatTable(root_ + "/Sorted.dat", read(root_ + "/Sorted.dat"),
                             {{"CUST", 0, 1, 5}, {"T", 0, 6, 10}, {"ITEM", 0, 11, 11}});
        ASSERT_EQ(ZYRData::createObject("Sorted", base_, table, 0, inOrder), 0) << number();
    }
    s = settings(inOrder, false);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->start(1, 0, 0), 0) << number() << " " << insert();
    EXPECT_EQ(read(s->getResult()->getFileName()), viaDriver);
}

} // namespace
