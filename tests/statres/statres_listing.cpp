// Prints the canonical listing of a statistics result file after loading
// it into the result class of its kind (compared with cfread.py's listing).
#include "tests/statres/StatFigures.h"
#include "tests/statres/StatListing.h"

#include <iostream>

int main(int argc, char** argv) {
    int rc = 0;
    for (int k = 1; k < argc; ++k) {
        ZYR_StatResultType kind = ZYRStatisticsResult::getResultType(argv[k]);
        std::unique_ptr<ZYRStatisticsResult> result = StatFigures::empty(kind, argv[k]);
        if (result == nullptr || result->load() != 0) {
            std::cerr << argv[k] << ": cannot be loaded\n";
            rc = 1;
            continue;
        }
        std::cout << StatListing::listing(*result);
    }
    return rc;
}
