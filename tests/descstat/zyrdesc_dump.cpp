// zyrdesc_dump RESULT: prints a descriptive-statistics result file in a
// line form that the tests compare:
//   partition NAME
//   cont PARTITION FIELD count valid min max sum sumsq mean variance | freqs
//   disc PARTITION FIELD count invalid | value=frequency ...
//   quantiles FIELD | limits | values | lowest | highest
//   sample N and one "record" line per sample record
// With "--ftest A B" after the file it prints only the F test of the
// numeric fields A and B: "ftest F probability", or exit code 3 when the
// test is refused. With "--field A" it prints only the continuous field A's
// own statistics: "field A valid mean variance" (exit code 3 without them).
// With "--buckets" it prints only every continuous field's buckets of the
// whole data: "bucket FIELD i low high frequency sum squares".
// Reals are written so that they read back to the same value. A file that
// holds a data sample alone gives the sample. Exit code 0, or 2 when the
// file cannot be loaded.
#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDataInput.h"
#include "kernel/results/ZYRDBasicPartition.h"
#include "kernel/results/ZYRDDataSample.h"
#include "kernel/results/ZYRDDescrStatsQuantResult.h"
#include "kernel/results/ZYRDFTestResult.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

void printReals(const ZYRArray<double>* list) {
    std::printf(" |");
    for (long i = 0; list != nullptr && i < list->numberOfElements(); ++i) {
        std::printf(" %.17g", list->get(i));
    }
}

void printSample(ZYRDDataSample* sample) {
    ZYRDataInput* in = sample->getInputCursor();
    if (in == nullptr || in->open() < 0) {
        std::printf("sample 0\n");
        return;
    }
    std::unique_ptr<ZYRArray<ZYRField*>> fields(in->getFields());
    long n = 0;
    while (in->getNextRecord()) {
        ++n;
        std::printf("record");
        for (long i = 0; i < fields->numberOfElements(); ++i) {
            ZYRField* f = fields->get(i);
            auto* num = dynamic_cast<ZYRNumericField*>(f);
            double v = 0.0;
            if (num != nullptr) {
                if (num->getRealValue(v)) {
                    std::printf(" %.17g", v);
                } else {
                    std::printf(" ?");
                }
            } else {
                const char* t = f->getStringValue();
                std::printf(" %s", f->hasValidValue() && t != nullptr ? t : "?");
            }
        }
        std::printf("\n");
    }
    in->close();
    std::printf("sample %ld\n", n);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zyrdesc_dump RESULT\n");
        return 2;
    }
    ZYRDBasicDescrStatsResult* loaded = nullptr;
    ZYR_ResultType type{};
    if (ZYRDBasicDescrStatsResult::load(argv[1], loaded, type) < 0 || loaded == nullptr) {
        // A run without statistics stores its data sample alone.
        ZYRArray<ZYRDDataSample*> samples(nullptr, 2);
        if (ZYRDDataSample::loadDataSamples(argv[1], samples) < 0 ||
            samples.numberOfElements() == 0) {
            std::fprintf(stderr, "zyrdesc_dump: %s cannot be loaded\n", argv[1]);
            return 2;
        }
        for (long i = 0; i < samples.numberOfElements(); ++i) {
            printSample(samples.get(i));
            delete samples.get(i);
        }
        return 0;
    }
    std::unique_ptr<ZYRDBasicDescrStatsResult> result(loaded);
    if (argc == 4 && std::string(argv[2]) == "--field") {
        const ZYRArray<ZYRNumericField*>* fields = result->getContinuousFields();
        for (long j = 0; fields != nullptr && j < fields->numberOfElements(); ++j) {
            const ZYRContinuousStatistics* s = fields->get(j)->getContinuousStatistics();
            if (s != nullptr && std::string(fields->get(j)->getName()) == argv[3]) {
                std::printf("field %s %ld %.17g %.17g\n", argv[3], s->getValidValues(),
                            s->getMean(), s->getVariance());
                return 0;
            }
        }
        return 3;
    }
    if (argc == 3 && std::string(argv[2]) == "--buckets") {
        const ZYRArray<ZYRNumericField*>* fields = result->getContinuousFields();
        for (long j = 0; fields != nullptr && j < fields->numberOfElements(); ++j) {
            const ZYRContinuousStatistics* s = fields->get(j)->getContinuousStatistics();
            for (long b = 0; s != nullptr && b < s->getNumberOfBuckets() + 2; ++b) {
                double low = 0.0;
                double high = 0.0;
                s->getBucketLimits(b, low, high);
                std::printf("bucket %s %ld %.17g %.17g %ld %.17g %.17g\n",
                            fields->get(j)->getName(), b, low, high, s->getFrequency(b),
                            s->getValuesSum(b), s->getSquaresSum(b));
            }
        }
        return 0;
    }
    if (argc == 5 && std::string(argv[2]) == "--ftest") {
        ZYRDFTestResult test;
        if (result->fTest(argv[3], argv[4], test) < 0 || !test.isValid()) {
            return 3;
        }
        std::printf("ftest %.17g %.17g\n", test.getFStatistic(), test.getProbability());
        return 0;
    }
    const ZYRArray<ZYRNumericField*>* cont = result->getContinuousFields();
    const ZYRArray<ZYRField*>* disc = result->getDiscreteFields();
    for (long p = 0; p < result->numberOfPartitions(); ++p) {
        ZYRDBasicPartition* part = result->getPartition(p);
        const char* name = part->getName() != nullptr ? part->getName() : "";
        std::printf("partition %s\n", name);
        for (long j = 0; cont != nullptr && j < cont->numberOfElements(); ++j) {
            const ZYRContinuousStatistics* s = part->getContinuousStatistics(j);
            if (s == nullptr) {
                continue;
            }
            std::printf("cont %s %s %ld %ld %.17g %.17g %.17g %.17g %.17g %.17g |", name,
                        cont->get(j)->getName(), s->getTotalFrequency(), s->getValidValues(),
                        s->getMinimum(), s->getMaximum(), s->getValuesSum(), s->getSquaresSum(),
                        s->getMean(), s->getVariance());
            for (long b = 0; b < s->getNumberOfBuckets() + 2; ++b) {
                std::printf(" %ld", s->getFrequency(b));
            }
            std::printf("\n");
        }
        for (long j = 0; disc != nullptr && j < disc->numberOfElements(); ++j) {
            const ZYRDiscreteStatistics* s = part->getDiscreteStatistics(j);
            if (s == nullptr) {
                continue;
            }
            std::printf("disc %s %s %ld %ld |", name, disc->get(j)->getName(),
                        s->getTotalFrequency(), s->getOutOfRangeFrequency());
            std::unique_ptr<ZYRArray<char*>> values(disc->get(j)->getAllStringValues());
            const ZYRArray<long>* freq = s->getFrequencies();
            for (long v = 0; freq != nullptr && v < freq->numberOfElements(); ++v) {
                char* text = values ? values->get(v) : nullptr;
                std::printf(" %s=%ld", text != nullptr ? text : "?", freq->get(v));
            }
            for (long v = 0; values && v < values->numberOfElements(); ++v) {
                delete[] values->get(v);
            }
            std::printf("\n");
        }
    }
    auto* quant = dynamic_cast<ZYRDDescrStatsQuantResult*>(result.get());
    if (quant != nullptr && quant->getQuantileResults() != nullptr) {
        for (long i = 0; i < quant->getQuantileResults()->numberOfElements(); ++i) {
            const ZYRDQuantileResult* q = quant->getQuantileResults()->get(i);
            std::printf("quantiles %s", q->getFieldName());
            printReals(q->getLimits());
            printReals(q->getValues());
            printReals(q->getLowestValues());
            printReals(q->getHighestValues());
            std::printf("\n");
        }
    }
    ZYRArray<ZYRDDataSample*> samples(nullptr, 2);
    if (ZYRDDataSample::loadDataSamples(argv[1], samples) >= 0) {
        for (long i = 0; i < samples.numberOfElements(); ++i) {
            printSample(samples.get(i));
            delete samples.get(i);
        }
    }
    return 0;
}
