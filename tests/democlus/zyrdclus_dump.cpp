// zyrdclus_dump RESULT [--version-2 COPY]: prints a clustering result in a
// line form that the checks read, tab-separated:
//   result VERSION PASSES GLOBAL-CONDORCET SIMILARITY-ROWS
//   field KIND(disc|cont) NAME FLAG
//   cluster MODE NAME POPULATION CONDORCET
//   value FIELD TEXT FREQUENCY           (per cluster, per discrete value)
//   weights disc|cont W...  types disc|cont T...  units disc|cont U...
//   record V...                           (best records, "?" for no value)
// With --version-2 it writes a copy of the result marked as written by an
// older release, which holds neither weights nor weighting types. With
// --extremes it prints only the clusters and, per cluster, a line
//   extremes FIELD MINIMUM MAXIMUM COUNT      (per continuous field)
// Exit 0, or 2 when the file cannot be loaded or written.
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDataInput.h"
#include "kernel/results/ZYRDCluster.h"
#include "kernel/results/ZYRDClusteringResult.h"
#include "kernel/results/ZYRDDataSample.h"
#include "kernel/stats/ZYRContinuousStatistics.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// A null list prints no line at all, while an empty one still prints its label and kind, so a
// reader can tell the two apart.
template <class T> void printList(const char* label, const char* kind, const ZYRArray<T>* list) {
    if (list == nullptr) {
        return;
    }
    std::printf("%s\t%s", label, kind);
    for (long i = 0; i < list->numberOfElements(); ++i) {
        // 17 significant digits let a double be read back unchanged. The cast lets one format
        // serve element types such as the weighting types as well as doubles.
        std::printf("\t%.17g", static_cast<double>(list->get(i)));
    }
    std::printf("\n");
}

// The mode is only printed, to tell the two cluster lists apart; the caller chooses the list that
// goes with it. A null cluster or field list counts as empty.
void printClusters(const ZYRDClusteringResult& r, const ZYRArray<ZYRDCluster*>* clusters, int mode,
                   bool extremes = false) {
    const ZYRArray<ZYRField*>* disc = r.getDiscreteFields();
    const ZYRArray<ZYRNumericField*>* cont = r.getContinuousFields();
    for (long c = 0; clusters != nullptr && c < clusters->numberOfElements(); ++c) {
        ZYRDCluster* cl = clusters->get(c);
        // A cluster without a name prints an empty column, which keeps the later columns in their
        // places.
        std::printf("cluster\t%d\t%s\t%ld\t%.17g\n", mode, cl->getName() ? cl->getName() : "",
                    cl->getFrequency(), cl->getCondorcetValue());
        if (extremes) {
            for (long j = 0; cont != nullptr && j < cont->numberOfElements(); ++j) {
                const ZYRContinuousStatistics* s = cl->getContinuousStatistics(j);
                if (s != nullptr) {
                    std::printf("extremes\t%s\t%.17g\t%.17g\t%ld\n", cont->get(j)->getName(),
                                s->getMinimum(), s->getMaximum(), s->getTotalFrequency());
                }
            }
            // With extremes the value lines of this cluster are left out.
            continue;
        }
        for (long j = 0; disc != nullptr && j < disc->numberOfElements(); ++j) {
            const ZYRDiscreteStatistics* s = cl->getDiscreteStatistics(j);
            if (s == nullptr) {
                continue;
            }
            // The caller owns both the array and its strings. The unique_ptr frees the array only,
            // so the strings are deleted one by one after printing.
            std::unique_ptr<ZYRArray<char*>> values(disc->get(j)->getAllStringValues());
            const ZYRArray<long>* freq = s->getFrequencies();
            // Frequencies and texts are paired by position, and the frequencies set the number of
            // lines. A field that gives no texts still prints its counts, with "?" in place of
            // each text.
            for (long v = 0; freq != nullptr && v < freq->numberOfElements(); ++v) {
                char* text = values ? values->get(v) : nullptr;
                std::printf("value\t%s\t%s\t%ld\n", disc->get(j)->getName(),
                            text != nullptr ? text : "?", freq->get(v));
            }
            for (long v = 0; values && v < values->numberOfElements(); ++v) {
                delete[] values->get(v);
            }
        }
    }
}

// Loads the samples from the file itself and not from the result object. If loading fails no
// record lines appear, and the exit status stays 0.
void printSamples(const char* file) {
    ZYRArray<ZYRDDataSample*> samples(nullptr, 2);
    if (ZYRDDataSample::loadDataSamples(file, samples) < 0) {
        return;
    }
    for (long i = 0; i < samples.numberOfElements(); ++i) {
        ZYRDataInput* in = samples.get(i)->getInputCursor();
        if (in != nullptr && in->open() >= 0) {
            // The field list is fetched once after opening; each getNextRecord then changes the
            // values that the same field objects return.
            std::unique_ptr<ZYRArray<ZYRField*>> fields(in->getFields());
            while (in->getNextRecord()) {
                std::printf("record");
                for (long k = 0; k < fields->numberOfElements(); ++k) {
                    ZYRField* f = fields->get(k);
                    // Numeric fields are printed from their real value at full precision, all
                    // others from their text. Either way a missing value becomes "?", so each
                    // record line has one column per field.
                    auto* num = dynamic_cast<ZYRNumericField*>(f);
                    double v = 0.0;
                    if (num != nullptr) {
                        if (num->getRealValue(v)) {
                            std::printf("\t%.17g", v);
                        } else {
                            std::printf("\t?");
                        }
                    } else {
                        const char* t = f->getStringValue();
                        std::printf("\t%s", f->hasValidValue() && t != nullptr ? t : "?");
                    }
                }
                std::printf("\n");
            }
            // Only an input that was opened is closed, and this happens before its sample is
            // deleted.
            in->close();
        }
        // loadDataSamples leaves the samples to the caller, so each is deleted here, including
        // those whose input could not be opened.
        delete samples.get(i);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zyrdclus_dump RESULT [--version-2 COPY]\n");
        return 2;
    }
    short rc = 0;
    // The constructor reports through rc, and only a negative value means that loading failed.
    ZYRDClusteringResult r(rc, argv[1]);
    if (rc < 0) {
        std::fprintf(stderr, "zyrdclus_dump: %s cannot be loaded\n", argv[1]);
        return 2;
    }
    // COPY is argv[3], hence the test for four arguments. Without it the option is passed over and
    // the normal dump is printed.
    if (argc >= 4 && std::strcmp(argv[2], "--version-2") == 0) {
        // The version and the four null lists have to be set before saving, since the saved copy
        // is made from the object's state.
        r.setVersion(2.0);
        r.setDiscrFieldWeights(nullptr);
        r.setContFieldWeights(nullptr);
        r.setDiscrValueWeightingTypes(nullptr);
        r.setContValueWeightingTypes(nullptr);
        // The copy's name is set first and the save follows; if setting the name fails, the short
        // circuit skips the save.
        if (r.updateResultFile(argv[3]) < 0 || r.save() < 0) {
            std::fprintf(stderr, "zyrdclus_dump: %s cannot be written\n", argv[3]);
            return 2;
        }
        return 0;
    }
    std::printf("result\t%.17g\t%ld\t%.17g\t%ld\n", r.getVersion(), r.getNbOfPasses(),
                r.getGlobalCondorcetValue(), r.getClusterSimilarities().getNbRows());
    // The result line has been printed by now, so the output of --extremes starts with it too,
    // followed by the clusters.
    if (argc >= 3 && std::strcmp(argv[2], "--extremes") == 0) {
        printClusters(r, r.getClustersForApplication(), 2, true);
        printClusters(r, r.getClustersForVisualization(), 1, true);
        return 0;
    }
    const ZYRArray<ZYRField*>* disc = r.getDiscreteFields();
    const ZYRArray<ZYRNumericField*>* cont = r.getContinuousFields();
    for (long j = 0; disc != nullptr && j < disc->numberOfElements(); ++j) {
        // Without an indicator list the flag is printed as 0. The constant is a long because the
        // format expects one.
        std::printf("field\tdisc\t%s\t%ld\n", disc->get(j)->getName(),
                    r.getDiscreteIndicators() ? r.getDiscreteIndicators()->get(j) : 0L);
    }
    for (long j = 0; cont != nullptr && j < cont->numberOfElements(); ++j) {
        std::printf("field\tcont\t%s\t%ld\n", cont->get(j)->getName(),
                    r.getContinuousIndicators() ? r.getContinuousIndicators()->get(j) : 0L);
    }
    // Lists that the result does not hold print nothing, so a copy made with --version-2 can lack
    // the weights and types lines.
    printList("weights", "disc", r.getDiscrFieldWeights());
    printList("weights", "cont", r.getContFieldWeights());
    printList("types", "disc", r.getDiscrValueWeightingTypes());
    printList("types", "cont", r.getContValueWeightingTypes());
    printList("units", "disc", r.getDiscrFieldDistanceUnits());
    printList("units", "cont", r.getContFieldDistanceUnits());
    // The application clusters are printed first as mode 2 and the visualization clusters second
    // as mode 1.
    printClusters(r, r.getClustersForApplication(), 2);
    printClusters(r, r.getClustersForVisualization(), 1);
    printSamples(argv[1]);
    return 0;
}
