// Benchmark of whole runs of the descriptive statistics: zyrdesc on the
// generated file, zyrdescp with 2 and 4 tasks on per-task partitions of the
// same records (tests/tools/gen_desc.py: four continuous fields and one
// categorical field of five values, statistics of all five split by the
// categorical one), 100,000 and 1,000,000 records. Each run is a process of
// its own, started with posix_spawn (the model keeps class-level state).
// Real time of the whole run, start-up included. Not part of the test run;
// run build/bench/zyrdesc_bench.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

int run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// The generated records of one size, in a directory that goes at exit.
struct Input {
    explicit Input(long n) {
        char templ[] = "/tmp/zyrdesc_bench.XXXXXX";
        const char* made = mkdtemp(templ);
        if (made == nullptr) {
            return;
        }
        dir = made;
        ok = run({ZYR_PYTHON, ZYR_GEN_DESC, std::to_string(n), dir.string()}) == 0;
    }
    ~Input() {
        std::error_code ec;
        if (!dir.empty()) {
            fs::remove_all(dir, ec);
        }
    }
    fs::path dir;
    bool ok = false;
};

Input& input(long n) {
    static std::map<long, std::unique_ptr<Input>> inputs;
    auto& slot = inputs[n];
    if (!slot) {
        slot = std::make_unique<Input>(n);
    }
    return *slot;
}

void BM_zyrdesc(benchmark::State& state) {
    Input& in = input(state.range(0));
    for (auto _ : state) {
        if (!in.ok || run({ZYR_SERIAL, (in.dir / "serial.par").string()}) != 0) {
            state.SkipWithError("zyrdesc failed");
            break;
        }
    }
}

void BM_zyrdescp(benchmark::State& state) {
    Input& in = input(state.range(0));
    const std::string np = std::to_string(state.range(1));
    for (auto _ : state) {
        if (!in.ok || run({ZYR_MPIEXEC, "-n", np, ZYR_PARALLEL,
                           (in.dir / ("np" + np + ".par")).string()}) != 0) {
            state.SkipWithError("zyrdescp failed");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_zyrdesc)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_zyrdescp)
    ->Args({100000, 2})
    ->Args({100000, 4})
    ->Args({1000000, 2})
    ->Args({1000000, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
