// ZYRStatCorrMatricesResult: the three matrix parts and the order of their
// groups in the result file.
#include "stats/result/ZYRStatCorrMatricesResult.h"

namespace {
// Holds three optional matrix parts and moves them to and from one file through the saveFile and
// loadFile of the base class. Both get the same kind, module and end marker, plus callbacks that
// pass the work on to the parts. A null pointer stands for an absent part, both in memory and
// after loading.
const char* const Module = "zyrsrcma";
const char* const EndMarker = "End of correlation matrices result";

// Uses the constructor that takes a pointer, since the parts delete their copy constructors.
template <class P> P* copyOrNull(const P* part) {
    return part != nullptr ? new P(part) : nullptr;
}
} // namespace

ZYRStatCorrMatricesResult::ZYRStatCorrMatricesResult(short& rc, const char* fileName,
                                                     ZYR_UseMode useMode)
    : ZYRStatisticsResult(rc, fileName, useMode) {}

ZYRStatCorrMatricesResult::~ZYRStatCorrMatricesResult() = default;

void ZYRStatCorrMatricesResult::set(const ZYRStatCorrelationMatrix* part) {
    // The copy is made before reset deletes the old part, so handing in the result's own part
    // works.
    pivCorrelation.reset(copyOrNull(part));
}
void ZYRStatCorrMatricesResult::set(const ZYRStatCovarianceMatrix* part) {
    pivCovariance.reset(copyOrNull(part));
}
void ZYRStatCorrMatricesResult::set(const ZYRStatRankCorrelationMatrix* part) {
    pivRankCorrelation.reset(copyOrNull(part));
}

short ZYRStatCorrMatricesResult::save() {
    return saveFile(
        ZYR_SR_CORR_MATRICES, Module, EndMarker,
        [this](TextCheck& check) {
            // Visits the same parts as the writing callback below; a new part with texts has to be
            // added to both.
            if (pivCorrelation) {
                pivCorrelation->addTexts(check);
            }
            if (pivCovariance) {
                pivCovariance->addTexts(check);
            }
            if (pivRankCorrelation) {
                pivRankCorrelation->addTexts(check);
            }
        },
        [this](ZYRCfOutFile& out) {
            if (pivCorrelation) {
                pivCorrelation->writeItems(out);
            }
            if (pivCovariance) {
                pivCovariance->writeItems(out);
            }
            if (pivRankCorrelation) {
                pivRankCorrelation->writeItems(out);
            }
        });
}

short ZYRStatCorrMatricesResult::load() {
    return loadFile(
        ZYR_SR_CORR_MATRICES, Module, EndMarker,
        [this]() {
            // All three parts must exist while items are read, because the next callback calls
            // them without a null test. New objects also drop whatever an earlier load or set
            // left.
            pivCorrelation = std::make_unique<ZYRStatCorrelationMatrix>();
            pivCovariance = std::make_unique<ZYRStatCovarianceMatrix>();
            pivRankCorrelation = std::make_unique<ZYRStatRankCorrelationMatrix>();
        },
        [this](const std::string& name, ZYRCfInFile& in) {
            // Evaluation stops at the first part that takes the item, so one item is read once.
            // The result is 0 when none of them knows the name.
            return pivCorrelation->readItem(name, in) || pivCovariance->readItem(name, in) ||
                           pivRankCorrelation->readItem(name, in)
                       ? 1
                       : 0;
        },
        [this]() {
            // Coefficients decide whether a part counts as present: one that received only
            // variable names is dropped, and existsCorrelationMatrix then gives 0.
            if (!pivCorrelation->hasCoefficients()) {
                pivCorrelation.reset();
            }
            if (!pivCovariance->hasCoefficients()) {
                pivCovariance.reset();
            }
            if (!pivRankCorrelation->hasCoefficients()) {
                pivRankCorrelation.reset();
            }
        });
}
