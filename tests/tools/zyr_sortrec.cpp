// zyr_sortrec SEED COUNT: COUNT seeded line records of 12 bytes and a line
// end on standard output, for the checks of the sort driver against the
// system sort: the bytes come from a small alphabet with blanks and bytes
// above 127, so that many records share their keys. The same arguments
// always give the same output.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zyr_sortrec SEED COUNT\n");
        return 2;
    }
    std::mt19937 rng(static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)));
    long count = std::strtol(argv[2], nullptr, 10);
    // A blank, a byte above 127 and a letter in the key columns (1-8), all
    // six in the rest.
    static const unsigned char alphabet[] = {' ', 0xc3, 'a', 0xff, 'B', 0xa9};
    for (long r = 0; r < count; ++r) {
        unsigned char record[13];
        for (int i = 0; i < 12; ++i) {
            record[i] = alphabet[rng() % (i < 8 ? 3 : 6)];
        }
        record[12] = '\n';
        std::fwrite(record, 1, sizeof record, stdout);
    }
    return 0;
}
