// The tree library's steps that talk to the other tasks or end the job,
// under MPI with any number of tasks: the merge of category dictionaries,
// and (with --abort=<case>) failures on one task that must end every task.
// Every task runs every test; the program's status is the worst of all.
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "mining/parallel/ParAlg.h"
#include "mining/tree/data/HashTable.h"
#include "mining/tree/data/Matrix.h"
#include "mining/tree/program/TreeMemory.h"
#include "mining/tree/program/TreeRun.h"
#include "tests/support/par_test_main.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace zyr::tree;

namespace {

int rank() {
    return ParAlg::_myrank;
}
int tasks() {
    return ParAlg::_gsize;
}

std::string name(int i) {
    return "v" + std::to_string(i);
}

} // namespace

TEST(Synchronize, TasksAgreeOnTheFirstTasksOrder) {
    // Task r holds the values r and r + 1, entered in that order; the merge
    // gives value i the code i on every task.
    HashTable t(50, 0.8f);
    t.convert(name(rank()).c_str(), 0);
    t.convert(name(rank() + 1).c_str(), 0);
    t.synchronize(0, "a");
    ASSERT_EQ(t.count(), tasks() + 1);
    for (int i = 0; i <= tasks(); ++i) {
        EXPECT_EQ(t.lookup(name(i).c_str()), i) << name(i);
    }
}

TEST(Synchronize, OneTaskKeepsItsCodes) {
    HashTable t(50, 0.8f);
    t.convert("y", 0);
    t.convert("x", 0);
    if (rank() != 0) {
        t.convert("w", 0);
    }
    t.synchronize(0, "a");
    EXPECT_EQ(t.lookup("y"), 0);
    EXPECT_EQ(t.lookup("x"), 1);
    EXPECT_EQ(t.count(), tasks() > 1 ? 3 : 2);
    t.synchronize(1, "a");
    EXPECT_EQ(t.lookup("y"), 0) << "other modes leave the table";
}

TEST(Synchronize, MergedValuesCrossTheDoublingThreshold) {
    // Every task holds 30 values of its own behind 5 shared ones, in a
    // reversed order, so that slot order and code order differ.
    HashTable t(50, 0.8f);
    std::vector<std::string> mine;
    for (int i = 34; i >= 0; --i) {
        mine.push_back(i < 5 ? "shared" + std::to_string(i)
                             : "t" + std::to_string(rank()) + "-" + std::to_string(i));
    }
    for (const std::string& v : mine) {
        t.convert(v.c_str(), 0);
    }
    t.synchronize(0, "a");
    EXPECT_EQ(t.count(), 5 + 30 * tasks());
    EXPECT_GE(t.size(), tasks() > 1 ? 100 : 50);
    int code = 0;
    for (int r = 0; r < tasks(); ++r) {
        for (int i = 34; i >= 0; --i) {
            if (i < 5 && r > 0) {
                continue;
            }
            std::string v = i < 5 ? "shared" + std::to_string(i)
                                  : "t" + std::to_string(r) + "-" + std::to_string(i);
            EXPECT_EQ(t.lookup(v.c_str()), code) << v;
            ++code;
        }
    }
}

TEST(Synchronize, EmptyTablesAndLongTexts) {
    HashTable t(50, 0.8f);
    std::string longText(static_cast<std::size_t>(ParAlg::_msgLen) * 3 + 7, 'q');
    if (rank() == tasks() - 1) {
        t.convert(longText.c_str(), 0);
    }
    t.synchronize(0, "a");
    EXPECT_EQ(t.count(), 1);
    EXPECT_EQ(t.lookup(longText.c_str()), 0);

    HashTable empty(50, 0.8f);
    empty.synchronize(0, "b");
    EXPECT_EQ(empty.count(), 0);
    EXPECT_EQ(empty.maxSize(), 0);
}

namespace {

// A failure on the last task; the others wait in a collective step that it
// never reaches, so only the job's end releases them.
int abortCase(const char* which) {
    // Each task writes its messages to a file of its own, which survives
    // the job's end whatever becomes of the launcher's output streams.
    std::string messages = "messages." + std::to_string(rank()) + ".txt";
    ZYRMsg::init(nullptr, messages.c_str(), nullptr, 0, nullptr);
    bool failing = rank() == tasks() - 1;
    if (std::strcmp(which, "collect") == 0) {
        HashTable t(50, 0.8f);
        t.convert(name(rank()).c_str(), 0);
        HashTable::failNextCollect = failing;
        t.synchronize(0, "color");
    } else if (failing && std::strcmp(which, "matrix") == 0) {
        Matrix m(3, 3);
        m.val(0, -1) = 1.0;
    } else if (failing && std::strcmp(which, "memory") == 0) {
        MemUsed = BufSize * 2;
        CheckMemoryUsage();
    }
    ZYRDMPI::agreeStatus(0);
    // Reached only when nothing ended the job: the check script sees 0.
    ParAlg::finish(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (ParAlg::init(argc, argv) == nullptr) {
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--abort=", 8) == 0) {
            return abortCase(argv[i] + 8);
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    return zyr::test::runOnAllTasks();
}
