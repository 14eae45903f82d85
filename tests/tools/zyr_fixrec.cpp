// zyr_fixrec SEED COUNT LENGTH: COUNT seeded line records of LENGTH bytes
// each (LENGTH - 1 printable characters and a line end) on standard
// output, for the checks of the splitter against a line splitter. The
// same arguments always give the same output.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: zyr_fixrec SEED COUNT LENGTH\n");
        return 2;
    }
    std::mt19937 rng(static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)));
    long count = std::strtol(argv[2], nullptr, 10);
    long length = std::strtol(argv[3], nullptr, 10);
    if (count < 0 || length < 2) {
        std::fprintf(stderr, "zyr_fixrec: COUNT >= 0, LENGTH >= 2\n");
        return 2;
    }
    std::string record(static_cast<std::size_t>(length), '\n');
    for (long r = 0; r < count; ++r) {
        for (long i = 0; i + 1 < length; ++i) {
            // Printable ASCII from the engine's own output, the same on every
            // standard library.
            record[static_cast<std::size_t>(i)] = static_cast<char>(' ' + rng() % 95);
        }
        std::fwrite(record.data(), 1, record.size(), stdout);
    }
    return 0;
}
