// Diagnostic reports of the clustering model: the run's parameters and the
// per-field settings as numbered information messages, and printers of raw
// arrays on standard output.
#include "mining/democlus/ZYRSSegmentationModel.h"

#include "kernel/base/ZYRMsg.h"
#include "mining/democlus/ZYRSReports.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Turns the model's settings and fields into short texts and sends them out as numbered messages,
// one insert for each text. The run's parameters come first, then the active fields and after them
// the supplementary ones, both walked by the same code, which leaves weights and types blank for
// the supplementary fields. The array printers stand apart from this: they write straight to
// standard output and raise no messages.
std::string fmt(const char* format, auto... values) {
    // Text beyond 255 characters is cut by snprintf, which still ends it with a zero.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

void info(long number, const std::string& a = {}, const std::string& b = {},
          const std::string& c = {}, const std::string& d = {}, const std::string& e = {},
          const std::string& f = {}, const std::string& g = {}, const std::string& h = {}) {
    const std::string* all[] = {&a, &b, &c, &d, &e, &f, &g, &h};
    const char* p[8] = {};
    for (int i = 0; i < 8; ++i) {
        // An empty text goes on as a null pointer, so a caller that wants a blank insert must pass
        // at least one space, as is done for a missing settings name. The pointers refer to the
        // caller's strings, which live until the call ends.
        p[i] = all[i]->empty() ? nullptr : all[i]->c_str();
    }
    ZYRMsg::exception(0, 2, number, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
}

} // namespace

void ZYRSSegmentationModel::writeParToExc() const {
    info(3151, ivSettingsName.empty() ? std::string(" ") : ivSettingsName);
    info(3152, fmt("%d", ivUseMode));
    info(3153, fmt("%.4f", ivAccuracy));
    info(3154, fmt("%ld", ivMaxNumPasses));
    info(3155, fmt("%ld", ivMaxNumberOfSegments));
    info(3156, fmt("%d", ivFieldWeighting));
    info(3157, fmt("%d", ivValueWeighting));
    auto weight = [&](Kind kind, long i) {
        return ivFieldWeighting ? fmt("%.4f", getFieldWeight(kind, i)) : std::string(7, ' ');
    };
    auto type = [&](const ZYRArray<ZYR_WeightingType>& types, long i) {
        return ivValueWeighting ? fmt("     %d", static_cast<int>(types.get(i))) : std::string(" ");
    };
    // The index i addresses the field list and the weight, type and unit lists side by side. Those
    // lists follow the active fields, so with active at 0 they must not be read; blanks and 0.0
    // take their place.
    auto fields = [&](const ZYRArray<ZYRCategoricalField*>& cat,
                      const ZYRArray<ZYRNumericField*>& num, const ZYRArray<ZYRNumericField*>& cont,
                      int active) {
        for (long i = 0; i < cat.numberOfElements(); ++i) {
            ZYRCategoricalField* f = cat.get(i);
            // Both the array and the strings in it belong to this code: the unique_ptr frees the
            // array, and the loop below frees each string once it has been reported.
            std::unique_ptr<ZYRArray<char*>> values(f->getAllStringValues());
            long n = values ? values->numberOfElements() : 0;
            info(3161);
            info(3165, fmt("%-18s", f->getName()), "DiscNN   ",
                 active ? weight(cvCategorical, i) : std::string(7, ' '),
                 active ? type(ivDiscNonWeightingTypes, i) : std::string(" "),
                 fmt("   %7d", static_cast<int>(n)));
            info(3169);
            for (long v = 0; v < n; ++v) {
                info(3170, fmt("%d", static_cast<int>(v + 1)),
                     values->get(v) != nullptr ? values->get(v) : "");
                delete[] values->get(v);
            }
        }
        for (long i = 0; i < num.numberOfElements(); ++i) {
            ZYRNumericField* f = num.get(i);
            std::unique_ptr<ZYRArray<double>> values(f->getAllRealValues());
            long n = values ? values->numberOfElements() : 0;
            const int cyclic = f->getCycleLength() > 0;
            info(3162);
            info(3166, fmt("%-18s", f->getName()), "DiscNum  ",
                 active ? weight(cvDiscreteNumeric, i) : std::string(7, ' '),
                 active ? type(ivDiscNumWeightingTypes, i) : std::string(" "),
                 fmt("% 10.4f", active ? ivDiscNumDistUnits.get(i) : 0.0),
                 fmt("  % 5d", static_cast<int>(n)), cyclic ? "        Y" : "        N");
            if (cyclic) {
                info(3168, fmt("  % 5d", static_cast<int>(f->getCycleBegin())),
                     fmt(" %5d", static_cast<int>(f->getCycleLength())));
            }
            info(3169);
            for (long v = 0; v < n; ++v) {
                info(3170, fmt("%d", static_cast<int>(v + 1)), fmt("%11.4f", values->get(v)));
            }
        }
        // Continuous fields have no value list to break up the table, so one heading serves them
        // all, whereas each discrete field gets its own.
        if (cont.numberOfElements() > 0) {
            info(3163);
        }
        for (long i = 0; i < cont.numberOfElements(); ++i) {
            ZYRNumericField* f = cont.get(i);
            // A field without continuous statistics is still listed, with limits and bucket count
            // shown as 0.
            const ZYRContinuousStatistics* st = f->getContinuousStatistics();
            info(3167, fmt("%-18s", f->getName()), "Cont     ",
                 active ? weight(cvContinuous, i) : std::string(7, ' '),
                 active ? type(ivContWeightingTypes, i) : std::string(" "),
                 fmt("%12.4f", active ? ivContDistUnits.get(i) : 0.0),
                 fmt("%12.4f", st ? st->getHighestLimit() : 0.0),
                 fmt("%12.4f", st ? st->getLowestLimit() : 0.0),
                 fmt("%7d", st ? static_cast<int>(st->getNumberOfBuckets()) : 0));
        }
    };
    info(3158);
    fields(ivActDiscNonFields, ivActDiscNumFields, ivActContFields, 1);
    info(3159);
    fields(ivSupplDiscNonFields, ivSupplDiscNumFields, ivSupplContFields, 0);
}

// Returns the number of elements; a null array is reported as having 0 elements and size 0.
long showStringArray(const ZYRArray<char*>* array) {
    std::printf("****************************************");
    long n = array != nullptr ? array->numberOfElements() : 0;
    std::printf("\n\tNumber of Elements :\t\t%ld", n);
    std::printf("\n\tSize of Array :\t\t\t%ld\n", array != nullptr ? array->size() : 0L);
    for (long i = 0; i < n; ++i) {
        std::printf("\t%ld : %s\n", i, array->get(i) != nullptr ? array->get(i) : "");
    }
    std::printf("****************************************\n");
    return n;
}

namespace {

// Prints at most the first 20 values, five to a row, with a row of indexes above each row of
// values. A count of 7 gives the rows 0 to 4 and 5 to 6, a count of 23 stops after index 19. Null
// data or a negative count prints only the closing line.
template <class T> void showArray(const T* data, long count, bool hex) {
    long n = data == nullptr || count < 0 ? 0 : (count < 20 ? count : 20);
    for (long row = 0; row < n; row += 5) {
        for (long i = row; i < n && i < row + 5; ++i) {
            std::printf("%12ld\t", i);
        }
        std::printf("\n");
        for (long i = row; i < n && i < row + 5; ++i) {
            if (hex) {
                // The cast shows a negative int by its bit pattern: with 32-bit ints, -1 appears
                // as 0xffffffff.
                std::printf("%12s\t", fmt("0x%x", static_cast<unsigned>(data[i])).c_str());
            } else {
                std::printf("%12.6f\t", static_cast<double>(data[i]));
            }
        }
        std::printf("\n");
    }
    std::printf("****************************************\n");
}

} // namespace

void showDoubleArray(const double* data, long count) {
    showArray(data, count, false);
}

void showFloatArray(const float* data, long count) {
    showArray(data, count, false);
}

void showIntArray(const int* data, long count) {
    showArray(data, count, true);
}
