// A program linked with the statistics result library and the trace
// library only: it saves and loads one result of each kind and compares
// what comes back with what went in.
#include "tests/statres/StatFigures.h"
#include "tests/statres/StatListing.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <unistd.h>

int main() {
    char pattern[] = "/tmp/zyrstatresXXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::cerr << "no scratch directory\n";
        return 1;
    }
    std::string dir = pattern;
    int passed = 0;
    int failed = 0;
    for (const StatFigures::Kind& kind : StatFigures::kinds()) {
        std::string file = dir + "/" + kind.golden;
        auto saved = StatFigures::filled(kind.type, file.c_str());
        auto loaded = StatFigures::empty(kind.type, file.c_str());
        bool ok = saved->save() == 0 && loaded->load() == 0 &&
                  StatListing::listing(*saved) == StatListing::listing(*loaded) &&
                  ZYRStatisticsResult::getResultType(file.c_str()) == kind.type;
        if (ok) {
            ++passed;
        } else {
            ++failed;
            std::cout << kind.golden << ": saved and loaded results differ\n";
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::cout << passed << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}
