// Benchmark of whole training runs of zyrdclus on the known segments of
// peer/make_segments.py (eight categorical and two continuous fields), 20,000
// and 200,000 records, at most 5 passes and 9 clusters. Each run is a process
// of its own, started with posix_spawn (the model keeps class-level state).
// Real time of the whole run, start-up included. Not part of the test run;
// run build/bench/zyrdclus_bench.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The generated records of one size and their parameter file, in a
// directory that goes at exit.
struct Input {
    explicit Input(long n) {
        char templ[] = "/tmp/zyrdclus_bench.XXXXXX";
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

void BM_zyrdclus(benchmark::State& state) {
    Input& in = input(state.range(0));
    for (auto _ : state) {
        if (!in.ok || run({ZYR_DCLUS, (in.dir / "bench.par").string()}) != 0) {
            state.SkipWithError("zyrdclus failed");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_zyrdclus)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime();
