// Test driver: prints the figures of a clustering result file read with the
// result class: accuracy, quality value and number of passes, then per
// cluster its name and record count, for each continuous field its mean,
// minimum, maximum and sum, for each discrete field its value counts; then
// the lines of the model stream behind the result.
//
// Usage: zyrr_clusres <result file>. Exit 0, or 2 when it cannot be read.
#include "kernel/results/ZYRDClusteringResult.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zyrr_clusres <result file>\n";
        return 2;
    }
    std::ifstream in;
    short rc = 0;
    ZYRDClusteringResult result(rc, argv[1], in);
    if (rc < 0) {
        std::cerr << "result not readable\n";
        return 2;
    }
    std::printf("accuracy %.17g\n", result.getAccuracy());
    std::printf("quality %.17g\n", result.getGlobalCondorcetValue());
    std::printf("passes %ld\n", result.getNbOfPasses());
    const ZYRArray<ZYRNumericField*>* cont = result.getContinuousFields();
    const ZYRArray<ZYRField*>* discr = result.getDiscreteFields();
    for (long p = 0; p < result.numberOfPartitions(); ++p) {
        const ZYRDBasicPartition* part = result.getPartition(p);
        std::printf("cluster %s %ld\n", part->getName(), part->getFrequency());
        for (long k = 0; cont != nullptr && k < cont->numberOfElements(); ++k) {
            const ZYRContinuousStatistics* s = part->getContinuousStatistics(k);
            if (s != nullptr) {
                std::printf("stat %s %s %.17g %.17g %.17g %.17g\n", part->getName(),
                            cont->get(k)->getName(), s->getMean(), s->getMinimum(), s->getMaximum(),
                            s->getValuesSum());
            }
        }
        for (long k = 0; discr != nullptr && k < discr->numberOfElements(); ++k) {
            const ZYRDiscreteStatistics* s = part->getDiscreteStatistics(k);
            ZYRArray<char*>* values = discr->get(k)->getAllStringValues();
            std::printf("counts %s %s", part->getName(), discr->get(k)->getName());
            for (long v = 0; s != nullptr && v < s->getFrequencies()->numberOfElements(); ++v) {
                const char* name =
                    values != nullptr && v < values->numberOfElements() ? values->get(v) : "?";
                std::printf(" %s=%ld", name, s->getFrequency(v));
            }
            std::printf("\n");
            for (long v = 0; values != nullptr && v < values->numberOfElements(); ++v) {
                delete[] values->get(v);
            }
            delete values;
        }
    }
    std::string line;
    while (std::getline(in, line)) {
        std::cout << "stream " << line << "\n";
    }
    return 0;
}
