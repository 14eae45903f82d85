// Test tool: loads a prediction result and prints its error figures, its
// regions (label, parent, type, weight, measures, vector lengths) and its
// quantile arrays, doubles as %.17g, for the RBF program's checks.
#include "kernel/results/ZYRDPredictionResult.h"
#include "kernel/results/ZYRDRegion.h"

#include <clocale>
#include <cstdio>

namespace {

// Loads the whole result in one constructor call and writes it to standard output as lines that
// start with a fixed word, so that a check can find them by name. Load and usage errors go to
// standard error with exit code 2. A null or empty array prints as its label alone.
void printArray(const char* name, const ZYRArray<double>* a) {
    std::printf("%s", name);
    for (long i = 0; a != nullptr && i < a->numberOfElements(); ++i) {
        std::printf(" %.17g", a->get(i));
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    // Keeps the decimal separator a point, whatever the environment's locale.
    std::setlocale(LC_NUMERIC, "C");
    if (argc != 2) {
        std::fprintf(stderr, "usage: zyrr_showpred <result file>\n");
        return 2;
    }
    short rc = 0;
    // The constructor reports through rc, passed by reference, so rc must be tested before the
    // result is read.
    ZYRDPredictionResult result(rc, argv[1]);
    if (rc < 0) {
        std::fprintf(stderr, "zyrr_showpred: cannot load %s (%d)\n", argv[1], rc);
        return 2;
    }
    std::printf("type %d\nuse-mode %d\npasses %ld\nmean %.17g\n",
                static_cast<int>(result.resultType()), static_cast<int>(result.ivUseMode),
                result.ivPredictionCount1, result.ivPredictionValue);
    std::printf("figures %.17g %.17g %.17g %.17g\n", result.ivErrorStatistics[0],
                result.ivErrorStatistics[1], result.ivErrorStatistics[2],
                result.ivErrorStatistics[3]);
    for (long i = 0; i < result.numberOfPartitions(); ++i) {
        // A partition that is not a ZYRDRegion is skipped without a line, so there can be fewer
        // region lines than partitions.
        auto* r = dynamic_cast<ZYRDRegion*>(result.getPartition(i));
        if (r == nullptr) {
            continue;
        }
        // -1 tells a missing vector from an empty one, which gives 0.
        const auto length = [r](int k) {
            const ZYRArray<double>* a = r->getRegionArray(k);
            return a != nullptr ? a->numberOfElements() : -1L;
        };
        std::printf("region %s parent %s type %d weight %.17g measures %.17g %.17g %.17g %.17g "
                    "vectors %ld %ld %ld\n",
                    r->getName(), r->getRegionText(), static_cast<int>(r->getRegionType()),
                    r->getRegionWeight(), r->getRegionMeasure(0), r->getRegionMeasure(1),
                    r->getRegionMeasure(2), r->getRegionMeasure(3), length(0), length(1),
                    length(2));
    }
    printArray("quantile-labels", result.getQuantileLabels());
    printArray("original-quantiles", result.getOriginalQuantiles());
    printArray("quantiles", result.getQuantiles());
    return 0;
}
