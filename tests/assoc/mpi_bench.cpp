// Benchmark of whole runs of the association program: the serial build on
// the generated baskets (3,000 baskets of 40 items) against the MPI build
// with 2 and 4 tasks on per-task partitions of the same baskets, each with
// -supcnt 3 -exact. Real time of the whole job, start-up included. Not part
// of the test run (no timed assertions); run build/bench/zyrassocp_bench.
#include <benchmark/benchmark.h>

#include "tests/support/ZYRBenchRunTestSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>


namespace {

namespace fs = std::filesystem;

// The program's standard output into out (thrown away when empty), its
// error stream thrown away; the exit status, or -1.
int run(const std::vector<std::string>& args, const std::string& out = "") {
    return zyrbench::run(args, out, false);
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The generated baskets as one binary file and as the per-task partitions
// of 2 and 4 tasks (whole customers dealt round the tasks), in a directory
// of their own.
struct Input {
    Input() {
        char templ[] = "/tmp/zyrassocp_bench.XXXXXX";
        const char* made = mkdtemp(templ);
        if (made == nullptr) {
            return;
        }
        dir = made;
        fs::path text = dir / "g.txt";
        ok = run({ZYR_BASKETS, "7", "3000", "40"}, text.string()) == 0 &&
             run({ZYR_FIXTURE, "data", text.string(), data().string()}) == 0;
        for (int np : {2, 4}) {
            std::vector<std::ofstream> parts;
            for (int k = 0; k < np; ++k) {
                parts.emplace_back(dir / ("g" + std::to_string(np) + ".part" + std::to_string(k)));
            }
            std::ifstream in(text);
            std::string line;
            while (std::getline(in, line)) {
                long customer = std::strtol(line.c_str(), nullptr, 10);
                parts[static_cast<std::size_t>(customer % np)] << line << "\n";
            }
            for (int k = 0; k < np; ++k) {
                parts[static_cast<std::size_t>(k)].close();
                fs::path part = dir / ("g" + std::to_string(np) + ".part" + std::to_string(k));
                fs::path bin = dir / ("g" + std::to_string(np) + ".data.I" + std::to_string(k));
                ok = ok && run({ZYR_FIXTURE, "data", part.string(), bin.string()}) == 0;
            }
        }
        ok = ok && run(serialArgs(dir / "s.txt")) == 0;
        serialResult = slurp(dir / "s.txt");
    }
    ~Input() {
        std::error_code ec;
        if (!dir.empty()) {
            fs::remove_all(dir, ec);
        }
    }
    fs::path data() const { return dir / "g.data"; }
    std::vector<std::string> serialArgs(const fs::path& out) const {
        return {ZYR_SERIAL, "-data",  data().string(), "-supcnt",
                "3",        "-exact", "-out",          out.string()};
    }
    std::vector<std::string> mpiArgs(int np, const fs::path& out) const {
        return {ZYR_MPIEXEC,
                "-n",
                std::to_string(np),
                ZYR_PARALLEL,
                "-paraQuiet",
                "-data",
                (dir / ("g" + std::to_string(np) + ".data")).string(),
                "-supcnt",
                "3",
                "-exact",
                "-out",
                out.string()};
    }

    fs::path dir;
    bool ok = false;
    std::string serialResult;
};

Input& input() {
    static Input in;
    return in;
}

void Serial(benchmark::State& state) {
    Input& in = input();
    if (!in.ok) {
        state.SkipWithError("the input could not be made");
        return;
    }
    for (auto _ : state) {
        if (run(in.serialArgs(in.dir / "s.bench.txt")) != 0) {
            state.SkipWithError("the serial run failed");
            return;
        }
    }
}

void Mpi(benchmark::State& state) {
    Input& in = input();
    if (!in.ok) {
        state.SkipWithError("the input could not be made");
        return;
    }
    int np = static_cast<int>(state.range(0));
    fs::path out = in.dir / ("p" + std::to_string(np) + ".txt");
    for (auto _ : state) {
        if (run(in.mpiArgs(np, out)) != 0) {
            state.SkipWithError("the MPI run failed");
            return;
        }
    }
    // The figures count only when the MPI run found the serial result.
    if (slurp(out) != in.serialResult) {
        state.SkipWithError("the MPI result differs from the serial one");
    }
}

} // namespace

BENCHMARK(Serial)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Mpi)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
