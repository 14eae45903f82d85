// Test driver: prints the figures of a prediction result file read with the
// result class: the error figures, the epoch count, the quantile limits and
// values, and per region its label, type, record count and four figures;
// then the lines of the model stream behind the result.
//
// With -class it reads a classification result instead and prints its
// labels, the row of counts of every actual class and the sensitivities.
//
// Usage: zyrr_predres [-class] <result file>. Exit 0, or 2 when it cannot
// be read.
#include "kernel/results/ZYRDClassificationResult.h"
#include "kernel/results/ZYRDPredictionResult.h"
#include "kernel/results/ZYRDRegion.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

namespace {

int classification(const char* file) {
    std::ifstream in;
    short rc = 0;
    ZYRDClassificationResult result(rc, file, in);
    if (rc < 0) {
        std::cerr << "result not readable\n";
        return 2;
    }
    const ZYRArray<char*>* labels = result.getLabels();
    std::printf("labels");
    for (long i = 0; labels != nullptr && i < labels->numberOfElements(); ++i) {
        std::printf(" %s", labels->get(i));
    }
    std::printf("\n");
    for (long i = 0; labels != nullptr && i < labels->numberOfElements(); ++i) {
        const ZYRArray<long>* row = result.getPredictions(labels->get(i));
        std::printf("row %s", labels->get(i));
        for (long j = 0; row != nullptr && j < row->numberOfElements(); ++j) {
            std::printf(" %ld", row->get(j));
        }
        std::printf("\n");
    }
    const ZYRArray<char*>* names = result.getSensitivityFields();
    const ZYRArray<double>* values = result.getSensitivityValues();
    for (long i = 0; names != nullptr && values != nullptr && i < names->numberOfElements(); ++i) {
        std::printf("sensitivity %s %.17g\n", names->get(i), values->get(i));
    }
    std::string line;
    while (std::getline(in, line)) {
        std::cout << "stream " << line << "\n";
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "-class") {
        return classification(argv[2]);
    }
    if (argc != 2) {
        std::cerr << "usage: zyrr_predres <result file>\n";
        return 2;
    }
    std::ifstream in;
    short rc = 0;
    ZYRDPredictionResult result(rc, argv[1], in);
    if (rc < 0) {
        std::cerr << "result not readable\n";
        return 2;
    }
    std::printf("errors %.17g %.17g %.17g %.17g\n", result.ivErrorStatistics[0],
                result.ivErrorStatistics[1], result.ivErrorStatistics[2],
                result.ivErrorStatistics[3]);
    std::printf("epochs %ld\n", result.ivPredictionCount1);
    std::printf("predicted %s\n", result.getPredictedFieldName());
    const ZYRArray<double>* labels = result.getQuantileLabels();
    const ZYRArray<double>* values = result.getQuantiles();
    for (long i = 0; labels != nullptr && i < labels->numberOfElements(); ++i) {
        std::printf("quantile %.17g %.17g\n", labels->get(i),
                    values != nullptr ? values->get(i) : 0);
    }
    for (long i = 0; i < result.numberOfPartitions(); ++i) {
        const auto* r = dynamic_cast<const ZYRDRegion*>(result.getPartition(i));
        if (r == nullptr) {
            continue;
        }
        std::printf("region %s %d %ld %.17g %.17g %.17g %.17g\n", r->getName(),
                    static_cast<int>(r->getRegionType()), r->getFrequency(), r->getRegionMeasure(0),
                    r->getRegionMeasure(1), r->getRegionMeasure(2), r->getRegionMeasure(3));
    }
    std::string line;
    while (std::getline(in, line)) {
        std::cout << "stream " << line << "\n";
    }
    return 0;
}
