// Benchmark of whole training runs of zyrdclusp under the MPI launcher on 1,
// 2 and 4 tasks, on the known segments of peer/make_segments.py with 20,000
// and 200,000 records (the parameters of zyrdclus_bench: at most 5 passes and
// 9 clusters). The records are cut into contiguous per-task partitions once
// per task count. Each run is a launcher process started with posix_spawn;
// real time of the whole run, start-up included. Not part of the test run;
// run build/bench/zyrdclusp_bench.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

// The generated records of one size and their parameter file, in a
// directory that goes at exit.
struct Input {
    explicit Input(long n) {
        char templ[] = "/tmp/zyrdclusp_bench.XXXXXX";
        const char* made = mkdtemp(templ);
        if (made == nullptr) {
            return;
        }
        dir = made;
        ok = run({ZYR_PYTHON, ZYR_MAKE_SEGMENTS, std::to_string(n), (dir / "segments.dat").string(),
                  (dir / "segments.labels").string()}) == 0 &&
             run({ZYR_PYTHON, ZYR_MAKE_PARS, "--bench", dir.string()}) == 0;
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

// segments.dat.I0 ... of `tasks` contiguous parts.
bool cut(const fs::path& dir, long tasks) {
    std::ifstream in(dir / "segments.dat");
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) {
        rows.push_back(line);
    }
    const size_t total = rows.size();
    for (long k = 0; k < tasks; ++k) {
        std::ofstream out(dir / ("segments.dat.I" + std::to_string(k)));
        for (size_t i = total * static_cast<size_t>(k) / static_cast<size_t>(tasks);
             i < total * static_cast<size_t>(k + 1) / static_cast<size_t>(tasks); ++i) {
            out << rows[i] << '\n';
        }
        if (!out) {
            return false;
        }
    }
    return true;
}

void BM_zyrdclusp(benchmark::State& state) {
    Input& in = input(state.range(0));
    const long tasks = state.range(1);
    if (!in.ok || !cut(in.dir, tasks)) {
        state.SkipWithError("no input");
        return;
    }
    for (auto _ : state) {
        if (run({"mpiexec.mpich", "-n", std::to_string(tasks), ZYR_DCLUSP,
                 (in.dir / "bench.par").string()}) != 0) {
            state.SkipWithError("zyrdclusp failed");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_zyrdclusp)
    ->ArgsProduct({{20000, 200000}, {1, 2, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
