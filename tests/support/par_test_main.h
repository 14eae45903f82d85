// The common end of the test mains of the MPI checks that run under the
// parallel runtime (after ParAlg::init and InitGoogleTest): every task runs
// every test, tasks other than 0 print only their failures (through the
// runtime's error stream, which marks them with the rank), and each task
// returns the worst result of all tasks.
#ifndef ZYR_TESTS_SUPPORT_PAR_TEST_MAIN_H
#define ZYR_TESTS_SUPPORT_PAR_TEST_MAIN_H

#include "kernel/base/ZYRDMPI.h"
#include "mining/parallel/ParAlg.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zyr::test {

class RankFailures : public ::testing::EmptyTestEventListener {
    void OnTestPartResult(const ::testing::TestPartResult& r) override {
        if (r.failed()) {
            ParAlg::_err() << (r.file_name() ? r.file_name() : "") << ":" << r.line_number() << ": "
                           << r.summary();
        }
    }
};

inline int runOnAllTasks() {
    if (ParAlg::_myrank != 0) {
        auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
        delete listeners.Release(listeners.default_result_printer());
        listeners.Append(new RankFailures);
    }
    int32_t rc = RUN_ALL_TESTS();
    int32_t worst = 0;
    ZYRDMPI::allreduce(&rc, &worst, 1, ZYRReduceOp::Max, ParAlg::_group);
    ParAlg::finish(nullptr);
    return worst;
}

} // namespace zyr::test

#endif
