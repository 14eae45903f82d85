// Replay driver of the gcc build: feeds every file named on the command
// line, or every file of a named directory, to the fuzz target it is linked
// with, so that the corpora (the regression inputs among them) run through
// the readers without libFuzzer.
#include "tests/fuzz/FuzzInput.h"

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    // Without the sanitizers' allocation limit, a cap on the address space
    // makes a reader that allocates from a damaged size fail here too.
    struct rlimit cap {};
    cap.rlim_cur = cap.rlim_max = rlim_t{4} << 30;
    setrlimit(RLIMIT_AS, &cap);
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        fs::path p(argv[i]);
        if (fs::is_directory(p)) {
            for (const fs::directory_entry& e : fs::directory_iterator(p)) {
                if (e.is_regular_file()) {
                    inputs.push_back(e.path());
                }
            }
        } else {
            inputs.push_back(p);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::cerr << "fuzz replay: no inputs" << std::endl;
        return 2;
    }
    for (const fs::path& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        std::cerr << "fuzz replay: " << p.filename().string() << std::endl;
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::cout << "fuzz replay: " << inputs.size() << " inputs" << std::endl;
    return 0;
}
