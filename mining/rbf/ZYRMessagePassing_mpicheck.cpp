// The parallel RBF program's task environment under mpiexec: a second
// ZYRMessagePassing reports 3299 and is built all the same, its end leaves
// the environment running, and the first object's end closes it.
#include "mining/rbf/ZYRMessagePassing.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Runs the tests within the lifetime of a first task object built by main, so the test finds the
// object count at 1 and builds the second object itself. Main sends the kernel's messages to a
// file named with this task's rank, and the test searches that file for a message number. Whether
// MPI has stopped is checked after main's inner block, as the end of that block destroys the first
// object.
std::string gMessageFile;

bool reported(long number) {
    std::ifstream in(gMessageFile);
    std::string line;
    // The number must open the line and be followed by " (", so 3299 matches neither "13299 (" nor
    // "32990 (".
    const std::string prefix = std::to_string(number) + " (";
    while (std::getline(in, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(rbf_message_passing, SecondObjectReports3299AndIsBuilt) {
    ASSERT_EQ(ZYRMessagePassing::ivInstances, 1);
    // Makes sure that a 3299 found later comes from the second object.
    EXPECT_FALSE(reported(3299));
    {
        int argc = 1;
        char name[] = "second";
        char* args[] = {name, nullptr};
        char** argv = args;
        ZYRMessagePassing second(&argc, &argv);
        EXPECT_TRUE(reported(3299));
        EXPECT_EQ(ZYRMessagePassing::ivInstances, 2);
        EXPECT_EQ(ZYRMessagePassing::ivNumProcs, ZYRDMPI::numberOfTasks());
        EXPECT_EQ(ZYRMessagePassing::ivCurrentRank, ZYRDMPI::myTaskId());
        EXPECT_STREQ(ZYRMessagePassing::ivHostname, ZYRDMPI::myProcessorName());
    }
    EXPECT_EQ(ZYRMessagePassing::ivInstances, 1);
    EXPECT_TRUE(ZYRDMPI::isRunning()) << "the second object's end must leave MPI running";
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    int rc = 0;
    std::string dir;
    {
        ZYRMessagePassing tasks(&argc, &argv);
        if (!ZYRDMPI::isRunning() || ZYRMessagePassing::ivNumProcs < 1) {
            std::fprintf(stderr, "the first object did not start the task environment\n");
            return 1;
        }
        char pattern[] = "/tmp/zyrrbf_mpicheck_XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            return 1;
        }
        dir = pattern;
        gMessageFile = dir + "/messages." + std::to_string(ZYRMessagePassing::ivCurrentRank);
        ZYRMsg::init(nullptr, gMessageFile.c_str(), (dir + "/last").c_str(), 0, nullptr);
        rc = RUN_ALL_TESTS();
        // Needs the task environment, so it must run before the block ends and the first object
        // closes it.
        rc = ZYRDMPI::agreeStatus(static_cast<short>(rc));
        std::remove(gMessageFile.c_str());
        std::remove((dir + "/last").c_str());
        rmdir(dir.c_str());
    }
    if (ZYRDMPI::isRunning()) {
        std::fprintf(stderr, "the last object's end left the task environment running\n");
        return 1;
    }
    return rc;
}
