// ZYRStatFactorAnalysisResult: the five parts of a factor analysis and the
// order of their groups in the result file.
#include "stats/result/ZYRStatFactorAnalysisResult.h"

namespace {
const char* const Module = "zyrsrfac";
// Handed to both saveFile and loadFile, so a change here reaches the writing and the reading side
// together, while files already written keep the old text.
const char* const EndMarker = "End of factor analysis result";

// Builds the copy through the constructor that takes a const pointer, because the shown parts
// delete their ordinary copy constructor. The caller owns the returned object; every set() hands
// it straight to a unique_ptr.
template <class P> P* copyOrNull(const P* part) {
    return part != nullptr ? new P(part) : nullptr;
}
} // namespace

ZYRStatFactorAnalysisResult::ZYRStatFactorAnalysisResult(short& rc, const char* fileName,
                                                         ZYR_UseMode useMode)
    : ZYRStatisticsResult(rc, fileName, useMode) {}

ZYRStatFactorAnalysisResult::~ZYRStatFactorAnalysisResult() = default;

// The copy is complete before reset() deletes the old part, so passing the pointer obtained from
// getInputAnalysis() works. A bare nullptr is ambiguous among the five overloads; to clear a part,
// pass a typed null pointer.
void ZYRStatFactorAnalysisResult::set(const ZYRStatFactorInputAnalysis* part) {
    pivInputAnalysis.reset(copyOrNull(part));
}
void ZYRStatFactorAnalysisResult::set(const ZYRStatFactorStatistic* part) {
    pivStatistic.reset(copyOrNull(part));
}
void ZYRStatFactorAnalysisResult::set(const ZYRStatFactorRotation* part) {
    pivRotation.reset(copyOrNull(part));
}
void ZYRStatFactorAnalysisResult::set(const ZYRStatFactorStructure* part) {
    pivStructure.reset(copyOrNull(part));
}
void ZYRStatFactorAnalysisResult::set(const ZYRStatFactorRegression* part) {
    pivRegression.reset(copyOrNull(part));
}

// Both callbacks walk the parts in the same order, with structure ahead of regression although the
// members are declared the other way round.
short ZYRStatFactorAnalysisResult::save() {
    return saveFile(
        ZYR_SR_FACTOR_ANALYSIS, Module, EndMarker,
        [this](TextCheck& check) {
            if (pivInputAnalysis) {
                pivInputAnalysis->addTexts(check);
            }
            if (pivStatistic) {
                pivStatistic->addTexts(check);
            }
            if (pivRotation) {
                pivRotation->addTexts(check);
            }
            if (pivStructure) {
                pivStructure->addTexts(check);
            }
            if (pivRegression) {
                pivRegression->addTexts(check);
            }
        },
        [this](ZYRCfOutFile& out) {
            // An absent part leaves no item behind, not even a mark that it was missing, so load()
            // has to infer absence from what was read.
            if (pivInputAnalysis) {
                pivInputAnalysis->writeItems(out);
            }
            if (pivStatistic) {
                pivStatistic->writeItems(out);
            }
            if (pivRotation) {
                pivRotation->writeItems(out);
            }
            if (pivStructure) {
                pivStructure->writeItems(out);
            }
            if (pivRegression) {
                pivRegression->writeItems(out);
            }
        });
}

short ZYRStatFactorAnalysisResult::load() {
    return loadFile(
        ZYR_SR_FACTOR_ANALYSIS, Module, EndMarker,
        [this]() {
            // All five parts are created empty first, because the item callback below dereferences
            // each of them without a null test. Whatever the object held before is discarded at
            // this point.
            pivInputAnalysis = std::make_unique<ZYRStatFactorInputAnalysis>();
            pivStatistic = std::make_unique<ZYRStatFactorStatistic>();
            pivRotation = std::make_unique<ZYRStatFactorRotation>();
            pivRegression = std::make_unique<ZYRStatFactorRegression>();
            pivStructure = std::make_unique<ZYRStatFactorStructure>();
        },
        [this](const std::string& name, ZYRCfInFile& in) {
            // The || chain stops at the first part that recognises the name. For "FAC_FR
            // iterations" the input analysis and the statistic return 0, the rotation reads the
            // value, and the last two are not asked.
            return pivInputAnalysis->readItem(name, in) || pivStatistic->readItem(name, in) ||
                           pivRotation->readItem(name, in) || pivStructure->readItem(name, in) ||
                           pivRegression->readItem(name, in)
                       ? 1
                       : 0;
        },
        [this]() {
            // Drops the empty rotation made above when no loadings arrived, so that
            // existsFactorRotation() gives 0 again. A rotation type alone does not keep the part.
            if (!pivRotation->hasLoadings()) {
                pivRotation.reset();
            }
            // Same rule for the structure, decided by its correlations. The other three parts are
            // not tested and stay non-null, possibly empty.
            if (!pivStructure->hasCorrelations()) {
                pivStructure.reset();
            }
        });
}
