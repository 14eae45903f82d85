// Times the RBF fit loop (after the pre-pass and the initial decomposition)
// and one output-weight pass with its solver over generated records like
// the end-to-end fixture: x1, x2 uniform, a category of four values that
// shifts y, y piecewise linear with noise.
#include "mining/rbf/ZYRRRBFControl.h"
#include "mining/rbf/ZYRRRBFModel.h"
#include "tests/rbf/rbf_test_support.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

namespace {

zyrtest::RbfSetup records(long n) {
    zyrtest::RbfSetup s;
    std::mt19937 gen(20261227);
    std::uniform_real_distribution<double> u(0.0, 10.0);
    std::normal_distribution<double> noise(0.0, 0.3);
    const double shift[4] = {0.0, 2.0, -1.5, 4.0};
    for (long i = 0; i < n; ++i) {
        const double x1 = u(gen);
        const double x2 = u(gen);
        const int c = static_cast<int>(gen() % 4);
        const double y =
            (x1 < 5 ? 2.0 * x1 : 10.0 - 0.5 * (x1 - 5)) + 0.8 * x2 + shift[c] + noise(gen);
        char line[64];
        std::snprintf(line, sizeof line, "%8.4f %8.4f %c %10.4f\n", x1, x2, "abcd"[c], y);
        s.data += line;
    }
    s.reclen = 31;
    s.fields = "datafields 4\nx1\ncont single 1 1 8\nx2\ncont single 1 10 17\n"
               "c\ncat single 1 19 19\ny\ncont single 1 21 30";
    s.active = {"x1", "x2", "c"};
    s.predicted = "y";
    return s;
}

// A run up to the fit: parameters, pre-pass and initial decomposition.
bool prepare(zyrtest::RbfRun& run, ZYRRRBFControl*& control, long n, long centres) {
    if (run.start(records(n)) < 0 || run.model->doPrePass() != 0) {
        return false;
    }
    run.model->ivMaxCenters = centres;
    control = new ZYRRRBFControl();
    return control->doInitialDecomposition() == 0;
}

void BM_Fit(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        zyrtest::RbfRun run;
        ZYRRRBFControl* control = nullptr;
        if (!prepare(run, control, state.range(0), state.range(1))) {
            delete control;
            state.SkipWithError("set-up failed");
            break;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(control->fit());
        state.PauseTiming();
        delete control;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Fit)
    ->Args({2000, 8})
    ->Args({2000, 32})
    ->Args({20000, 8})
    ->Args({20000, 32})
    ->Unit(benchmark::kMillisecond);

// One weight pass over the regions of the initial decomposition.
void BM_WeightPass(benchmark::State& state) {
    zyrtest::RbfRun run;
    ZYRRRBFControl* control = nullptr;
    if (!prepare(run, control, state.range(0), 8)) {
        delete control;
        state.SkipWithError("set-up failed");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(control->computeWeights());
    }
    delete control;
}
BENCHMARK(BM_WeightPass)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
