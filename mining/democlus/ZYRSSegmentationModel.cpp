// The segmentation model: settings, field lists, per-kind parameters and the
// accessors through which segments and distributions read them.
#include "mining/democlus/ZYRSSegmentationModel.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/filters/ZYRInStatisticsFilter.h"
#include "kernel/filters/ZYRLookasideBuffer.h"
#include "mining/democlus/ZYRSSegment.h"

#include <cstdio>
#include <string>

// Keeps the settings that segments and distributions read during clustering, and hands them out by
// field kind and position. Construction publishes the model through the global pointer and
// destruction withdraws it. Setters copy the caller's lists, so later changes to those lists do
// not reach the model. Two orders matter: setFieldLists empties the categorical matrix slots, so
// setCatSimMatrix comes after it, and calculateScoreBuckets comes after the outlier treatment is
// set. Getters for matrices, integral tables and weight objects return borrowed pointers, null
// where nothing is stored.
ZYRSSegmentationModel* pActiveSegmentationModel = nullptr;

namespace {

constexpr long cvNoDistUnitType = 3109;

// Replaces the contents of `to` element by element. The two lists must be different objects,
// because `to` is emptied before `from` is read. For lists of fields only the pointers are copied,
// so the fields must outlive the model's use of them.
template <class T> void copyList(ZYRArray<T>& to, const ZYRArray<T>& from) {
    to.setNumberOfElements(0);
    for (long i = 0; i < from.numberOfElements(); ++i) {
        to.addAsLast(from.get(i));
    }
}

} // namespace

ZYRSSegmentationModel::ZYRSSegmentationModel() {
    // The model built last becomes the active one, replacing an earlier model without destroying
    // it.
    pActiveSegmentationModel = this;
}

ZYRSSegmentationModel::~ZYRSSegmentationModel() {
    // Segments read the model while they go.
    ivSegments2.clear();
    ivSegments.clear();
    pivGlobalSegment.reset();
    // The top of the chain goes first: each filter reads the one below.
    pivCurrentInput = nullptr;
    pivStatFilter.reset();
    pivLookAside.reset();
    // The pointer stays set until the segments and filters are gone. A newer model may have taken
    // it over meanwhile, and that one must stay active.
    if (pActiveSegmentationModel == this) {
        pActiveSegmentationModel = nullptr;
    }
}

void ZYRSSegmentationModel::setFieldLists(const ZYRArray<ZYRNumericField*>& actCont,
                                          const ZYRArray<ZYRNumericField*>& actDiscNum,
                                          const ZYRArray<ZYRCategoricalField*>& actDiscNon,
                                          const ZYRArray<ZYRNumericField*>& supplCont,
                                          const ZYRArray<ZYRNumericField*>& supplDiscNum,
                                          const ZYRArray<ZYRCategoricalField*>& supplDiscNon) {
    copyList(ivActContFields, actCont);
    copyList(ivActDiscNumFields, actDiscNum);
    copyList(ivActDiscNonFields, actDiscNon);
    copyList(ivSupplContFields, supplCont);
    copyList(ivSupplDiscNumFields, supplDiscNum);
    copyList(ivSupplDiscNonFields, supplDiscNon);
    pivDiscNonSimMatrices.clear();
    // One null slot per active categorical field: three fields give slots 0 to 2, each meaning no
    // matrix. Matrices of the previous field list are destroyed, as their positions no longer
    // apply.
    pivDiscNonSimMatrices.resize(static_cast<size_t>(ivActDiscNonFields.numberOfElements()));
}

void ZYRSSegmentationModel::setDistanceUnits(const ZYRArray<double>& cont,
                                             const ZYRArray<double>& discNum) {
    copyList(ivContDistUnits, cont);
    copyList(ivDiscNumDistUnits, discNum);
}

void ZYRSSegmentationModel::setFieldWeights(int on, const ZYRArray<double>& cont,
                                            const ZYRArray<double>& discNum,
                                            const ZYRArray<double>& discNon) {
    // Any non-zero value counts as on. The weights are stored even when it is off, but
    // getFieldWeight then ignores them.
    ivFieldWeighting = on != 0;
    copyList(ivContFieldWeights, cont);
    copyList(ivDiscNumFieldWeights, discNum);
    copyList(ivDiscNonFieldWeights, discNon);
}

void ZYRSSegmentationModel::setWeightingTypes(const ZYRArray<ZYR_WeightingType>& cont,
                                              const ZYRArray<ZYR_WeightingType>& discNum,
                                              const ZYRArray<ZYR_WeightingType>& discNon) {
    copyList(ivContWeightingTypes, cont);
    copyList(ivDiscNumWeightingTypes, discNum);
    copyList(ivDiscNonWeightingTypes, discNon);
    // Starts from 0 so that a call with only zero types switches value weighting off again. Types
    // {0, 0}, {0} and {2} give 1, since one non-zero entry of any kind is enough.
    ivValueWeighting = 0;
    for (const ZYRArray<ZYR_WeightingType>* l : {&cont, &discNum, &discNon}) {
        for (long i = 0; i < l->numberOfElements(); ++i) {
            if (l->get(i) != 0) {
                ivValueWeighting = 1;
            }
        }
    }
}

void ZYRSSegmentationModel::setCatSimMatrix(long fieldIndex,
                                            std::unique_ptr<ZYRTriangularMatrix> matrix) {
    // Must precede the casts: -1 would become the largest size_t, the resize below would wrap to
    // 0, and all stored matrices would be lost. The matrix passed in is destroyed on this return.
    if (fieldIndex < 0) {
        return;
    }
    // Grows on demand: with 2 slots and index 4 the vector gets 5, and slots 2 and 3 stay null.
    if (static_cast<size_t>(fieldIndex) >= pivDiscNonSimMatrices.size()) {
        pivDiscNonSimMatrices.resize(static_cast<size_t>(fieldIndex) + 1);
    }
    pivDiscNonSimMatrices[static_cast<size_t>(fieldIndex)] = std::move(matrix);
}

// Setting the outlier treatment does not update these two values, so this has to run afterwards.
// Treatment 0 gives 0 and 1, treatments 1 to 3 give 1 and 0, and any other value leaves both
// unchanged.
void ZYRSSegmentationModel::calculateScoreBuckets() {
    if (ivOutlierTreatment == 0) {
        ivFirstScoreBucket = 0;
        ivLastScoreBucketOffset = 1;
    } else if (ivOutlierTreatment >= 1 && ivOutlierTreatment <= 3) {
        ivFirstScoreBucket = 1;
        ivLastScoreBucketOffset = 0;
    }
}

double ZYRSSegmentationModel::getFieldWeight(Kind kind, long i) const {
    // No weight list is read when weighting is off, so the lists may then be empty.
    if (!ivFieldWeighting) {
        return 1.0;
    }
    switch (kind) {
    case cvContinuous:
        return ivContFieldWeights.get(i);
    case cvDiscreteNumeric:
        return ivDiscNumFieldWeights.get(i);
    default:
        return ivDiscNonFieldWeights.get(i);
    }
}

// `type` uses the same numbers as Kind, but categorical fields (3) have no distance unit and end
// in the error report.
double ZYRSSegmentationModel::getDistUnit(int type, long i) const {
    if (type == 1) {
        return ivContDistUnits.get(i);
    }
    if (type == 2) {
        return ivDiscNumDistUnits.get(i);
    }
    ZYRMsg::exception(-2, 2, cvNoDistUnitType, std::to_string(type).c_str());
    return -1.0;
}

// Does its own range check because the tables are held as float arrays, which the `at` helper's
// single-object pointers do not fit.
float* ZYRSSegmentationModel::getIntegralTable(long i) const {
    if (i < 0 || static_cast<size_t>(i) >= pivContIntegralTables.size()) {
        return nullptr;
    }
    return pivContIntegralTables[static_cast<size_t>(i)].get();
}

namespace {

// With 3 entries, positions -1 and 3 give null, as does an empty slot. The vector keeps ownership.
template <class T> T* at(const std::vector<std::unique_ptr<T>>& v, long i) {
    return (i < 0 || static_cast<size_t>(i) >= v.size()) ? nullptr
                                                         : v[static_cast<size_t>(i)].get();
}

} // namespace

const ZYRTriangularMatrix* ZYRSSegmentationModel::getDiscNumSimMatrix(long i) const {
    return at(pivDiscNumSimMatrices, i);
}

const ZYRTriangularMatrix* ZYRSSegmentationModel::getCatSimMatrix(long i) const {
    return at(pivDiscNonSimMatrices, i);
}

ZYRSContinuousNumericWeight* ZYRSSegmentationModel::getContWeight(long i) const {
    return at(pivContWeights, i);
}

ZYRSDiscreteNumericWeight* ZYRSSegmentationModel::getDiscNumWeight(long i) const {
    return at(pivDiscNumWeights, i);
}

ZYRSDiscreteNonNumericWeight* ZYRSSegmentationModel::getDiscNonWeight(long i) const {
    return at(pivDiscNonWeights, i);
}

void ZYRSSegmentationModel::addSegment(std::unique_ptr<ZYRSSegment> segment) {
    // The new segment's index is the previous segment count. Pointers from getSegment survive
    // growth of the vector, since only the owning pointers move.
    ivSegments.push_back(std::move(segment));
}

void ZYRSSegmentationModel::show_self() const {
    // The serial build has no parallel settings: they show as 0.
    std::printf("Parallel Settings: Nspan = %ld Npara = %ld Nstripe = %ld\n", 0L, 0L, 0L);
    std::printf("\tivUseMode = %d\n", ivUseMode);
    std::printf("\tivScoreMode = %d\n", ivScoreMode);
    std::printf("\tivMaxNumPasses = %ld\n", ivMaxNumPasses);
    std::printf("\tivOutlierTreatment = %d\n", ivOutlierTreatment);
    std::printf("\tivSimThreshold = %g\n", ivSimThreshold);
    // Shown as a fraction, so 1 percent prints as 0.01.
    std::printf("\tivAccuracy = %g\n", ivAccuracy);
    // A generic lambda, because numeric and categorical lists have different element types.
    // Position 0 of the continuous list prints as "actContFld-0 = " and the field's name.
    auto names = [](const char* label, const auto& fields) {
        for (long i = 0; i < fields.numberOfElements(); ++i) {
            std::printf("\t%s%ld = %s\n", label, i, fields.get(i)->getName());
        }
    };
    for (size_t i = 0; i < ivOutputNames.size(); ++i) {
        std::printf("\toutputFld-%zu = %s\n", i, ivOutputNames[i].c_str());
    }
    names("actDiscNonFld-", ivActDiscNonFields);
    names("actDiscNumFld-", ivActDiscNumFields);
    names("actContFld-", ivActContFields);
    names("supplDiscNonFld-", ivSupplDiscNonFields);
    names("supplDiscNumFld-", ivSupplDiscNumFields);
    names("supplContFld-", ivSupplContFields);
}
