// Test driver: writes a generated set of fixed-width records for the neural
// programs' MPI tests: ten inputs uniform in 0 to 1, a class c0, c1 or c2
// from a noisy nonlinear score, and a numeric target y, a smooth function of
// the inputs with noise. The same seed gives the same file everywhere.
//
// Usage: zyrr_gendata <seed> <records> <file>. Record: x1 .. x10 in columns
// 1-100 (10 each), class in 101-104, y in 105-116.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// Uniform in [0, 1) from the generator's bits, without the library's
// distributions, whose algorithms the standard leaves open.
double uniform(std::mt19937_64& g) {
    return static_cast<double>(g() >> 11) * (1.0 / 9007199254740992.0);
}

double gaussian(std::mt19937_64& g) {
    const double u = 1.0 - uniform(g), v = uniform(g);
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * M_PI * v);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: zyrr_gendata <seed> <records> <file>\n");
        return 2;
    }
    std::mt19937_64 g(std::strtoull(argv[1], nullptr, 10));
    const long n = std::strtol(argv[2], nullptr, 10);
    std::FILE* out = std::fopen(argv[3], "w");
    if (out == nullptr || n < 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 2;
    }
    for (long r = 0; r < n; ++r) {
        double x[10];
        for (double& v : x) {
            v = uniform(g);
        }
        const double score =
            2 * (x[0] + x[1] - x[2]) + std::sin(6 * x[3]) + 2 * x[4] * x[5] + 0.3 * gaussian(g);
        const int cls = score < 0.9 ? 0 : score < 2.1 ? 1 : 2;
        const double y = 2 * x[0] + std::sin(3 * x[1]) + 2 * x[2] * x[3] +
                         3 * (x[4] - 0.5) * (x[4] - 0.5) + 0.1 * gaussian(g);
        for (double v : x) {
            std::fprintf(out, "%10.6f", v);
        }
        std::fprintf(out, "  c%d%12.6f\n", cls, y);
    }
    return std::fclose(out) == 0 ? 0 : 2;
}
