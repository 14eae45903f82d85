// zyrk_dclusmodel PARFILE: builds the demographic-clustering model of a
// parameter file and prints its settings, distance units, integral-table
// scales, field and value weights and the global segment's Condorcet figures,
// one item a line, so that tests can compare them with independent figures.
#include "kernel/base/ZYRMsg.h"
#include "kernel/params/ZYRDemoClusteringParameters.h"
#include "mining/democlus/ZYRSSegment.h"
#include "mining/democlus/ZYRSSegmentationModel.h"

#include <cstdio>
#include <memory>

namespace {

// Values and fields are paired by position, and the field list sets the count, so values must hold
// at least as many entries. The auto parameter accepts lists of different field classes.
void printCondorcet(const char* kind, const auto& fields, const ZYRArray<double>& values) {
    for (long i = 0; i < fields.numberOfElements(); ++i) {
        std::printf("condorcet %s %s %.17g\n", kind, fields.get(i)->getName(), values.get(i));
    }
}

// Entry f of weights belongs to field f of the list, so both must keep the same order. One line is
// printed per value, with its value weight, information weight and anti-weight.
template <class W, class F>
void printValueWeights(const char* kind, const std::vector<std::unique_ptr<W>>& weights,
                       const ZYRArray<F*>& fields) {
    for (size_t f = 0; f < weights.size(); ++f) {
        // A null entry stands for a field without value weighting; it prints nothing but keeps its
        // place, so later positions still match.
        if (!weights[f]) {
            continue;
        }
        F* field = fields.get(static_cast<long>(f));
        // The unique_ptr frees only the array; the strings in it are deleted separately at the end
        // of the loop.
        std::unique_ptr<ZYRArray<char*>> texts(field->getAllStringValues());
        for (long v = 0; v < weights[f]->getNumberOfValues(); ++v) {
            // The weight object sets the number of lines. With four weights and three texts, the
            // last line shows "-" as its text.
            const char* t = texts && v < texts->numberOfElements() ? texts->get(v) : "-";
            std::printf("valueweight %s %s %s %.17g %.17g %.17g\n", kind, field->getName(), t,
                        weights[f]->getValueWeight(v), weights[f]->getInfoWeight(v),
                        weights[f]->getInfoAntiWeight(v));
        }
        for (long v = 0; texts && v < texts->numberOfElements(); ++v) {
            delete[] texts->get(v);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    ZYRMsg::setNewHandler();
    short rc = ZYRDemoClusteringParameters::readParameterFile(argc, argv, nullptr);
    if (rc < 0) {
        // A negative status returned from main is cut to its low eight bits on POSIX, so -1 is
        // seen by the caller as 255.
        return rc;
    }
    // The constructor reports through rc, which must be tested before the model is used.
    auto model = std::make_unique<ZYRSSegmentationModel>(rc);
    if (rc < 0) {
        return rc;
    }
    model->show_self();
    ZYRSSegmentationModel& m = *model;
    for (long i = 0; i < m.ivActContFields.numberOfElements(); ++i) {
        const float* t = m.getIntegralTable(i);
        std::printf("unit cont %s %.17g\n", m.ivActContFields.get(i)->getName(),
                    m.getContDistUnits().get(i));
        // A field without an integral table still gets its unit line, but no table line.
        if (t != nullptr) {
            // These two entries depend on the unit: the iris test expects unit * 2.12893403886 and
            // 1.1774100225 / unit. A unit of 2 gives about 4.25787 and 0.588705. They are stored
            // as floats, so the printed digits show float rounding.
            std::printf("table %s %.17g %.17g\n", m.ivActContFields.get(i)->getName(),
                        static_cast<double>(t[701]), static_cast<double>(t[702]));
        }
    }
    for (long i = 0; i < m.ivActDiscNumFields.numberOfElements(); ++i) {
        std::printf("unit discnum %s %.17g\n", m.ivActDiscNumFields.get(i)->getName(),
                    m.getDiscNumDistUnits().get(i));
    }
    // The fieldweight lines appear only when field weighting is on, so a reader must not count on
    // them.
    if (m.getFieldWeighting()) {
        for (long i = 0; i < m.ivActContFields.numberOfElements(); ++i) {
            std::printf("fieldweight cont %s %.17g\n", m.ivActContFields.get(i)->getName(),
                        m.getFieldWeight(ZYRSSegmentationModel::cvContinuous, i));
        }
        for (long i = 0; i < m.ivActDiscNumFields.numberOfElements(); ++i) {
            std::printf("fieldweight discnum %s %.17g\n", m.ivActDiscNumFields.get(i)->getName(),
                        m.getFieldWeight(ZYRSSegmentationModel::cvDiscreteNumeric, i));
        }
        for (long i = 0; i < m.ivActDiscNonFields.numberOfElements(); ++i) {
            std::printf("fieldweight cat %s %.17g\n", m.ivActDiscNonFields.get(i)->getName(),
                        m.getFieldWeight(ZYRSSegmentationModel::cvCategorical, i));
        }
    }
    const std::vector<std::unique_ptr<ZYRSContinuousNumericWeight>>* cw = nullptr;
    const std::vector<std::unique_ptr<ZYRSDiscreteNumericWeight>>* nw = nullptr;
    const std::vector<std::unique_ptr<ZYRSDiscreteNonNumericWeight>>* kw = nullptr;
    // The call sets all three pointers. The continuous weights come with the others but are not
    // printed.
    m.getValueWeightings(cw, nw, kw);
    printValueWeights("discnum", *nw, m.ivActDiscNumFields);
    printValueWeights("cat", *kw, m.ivActDiscNonFields);
    // Nothing is constructed here, unlike in the vote test: the constructor that read the
    // parameters must already have built the global segment.
    ZYRSSegment* g = m.getGlobalSegment();
    std::printf("population %ld\n", g->getPopulation());
    printCondorcet("cat", m.ivActDiscNonFields, g->getDiscNonCondorcet());
    printCondorcet("discnum", m.ivActDiscNumFields, g->getDiscNumCondorcet());
    printCondorcet("cont", m.ivActContFields, g->getContCondorcet());
    // These are the figures the segment holds, printed without recalculation, so a test compares
    // the model's own results.
    std::printf("condorcet pro %.17g\n", g->getPro());
    std::printf("condorcet total %.17g\n", g->getTotal());
    std::printf("condorcet value %.17g\n", g->getCondorcet());
    return 0;
}
