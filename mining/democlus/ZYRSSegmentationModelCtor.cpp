// The model of a run built from the parameter file: the settings and field
// lists taken over from the parameter classes, the input chain (base input,
// look-aside buffer in score mode 2, statistics filter), the statistics
// pre-passes through the descriptive-statistics model, and the similarity
// matrices that value mappings give to discrete fields.
#include "mining/democlus/ZYRSSegmentationModel.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/filters/ZYRInStatisticsFilter.h"
#include "kernel/filters/ZYRLookasideBuffer.h"
#include "kernel/input/ZYRDValueMapping.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/params/ZYRDemoClusteringParameters.h"
#include "mining/democlus/ZYRSFieldLookup.h"
#include "mining/democlus/ZYRSSegment.h"
#include "mining/descstat/ZYRBStatisticModel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using P = ZYRDemoClusteringParameters;

// Phase and message numbers passed to ZYRMsg; the phase numbers are also kept in ivPhase.
constexpr long cvPhaseSetup = 3050;
constexpr long cvPhasePrePass = 3051;
constexpr long cvQualityId = 3060;
constexpr long cvPhaseReadResult = 3055;
constexpr long cvSupplIgnored = 3137;
constexpr long cvMappingSkipped = 3147;
constexpr long cvFieldNotFound = 3113;

// Copies the texts, so the model does not depend on how long the parameter lists live. A null list
// gives an empty vector, and null entries are left out.
std::vector<std::string> namesOf(const ZYRArray<char*>* list) {
    std::vector<std::string> out;
    for (long i = 0; list != nullptr && i < list->numberOfElements(); ++i) {
        if (list->get(i) != nullptr) {
            out.emplace_back(list->get(i));
        }
    }
    return out;
}

// A kernel name list over the strings (valid while they live).
ZYRArray<char*> nameArray(const std::vector<std::string>& names) {
    ZYRArray<char*> out(nullptr, static_cast<long>(names.size()));
    for (const std::string& n : names) {
        // The cast only serves the element type of the kernel list, which is char* where c_str()
        // gives const char*.
        out.addAsLast(const_cast<char*>(n.c_str()));
    }
    return out;
}

// Takes over the list object from the caller: its entries replace those of the target, then the
// list itself is deleted. A null list just leaves the target empty.
template <class T> void takeList(ZYRArray<T>& to, ZYRArray<T>* from) {
    to.setNumberOfElements(0);
    for (long i = 0; from != nullptr && i < from->numberOfElements(); ++i) {
        to.addAsLast(from->get(i));
    }
    delete from;
}

// Constructing a std::string from a null pointer is undefined, so a parameter that was not set
// becomes an empty string.
std::string text(const char* s) {
    return s != nullptr ? std::string(s) : std::string();
}

} // namespace

// Failure is reported through rc: a negative value means the constructor stopped early and the
// later members were not set up, so the caller has to test rc before using the model. The steps
// depend on one another: parameters choose the score mode, the score mode shapes the input chain,
// the chain supplies field statistics, and these feed matrices, weights and the global segment.
ZYRSSegmentationModel::ZYRSSegmentationModel(short& rc) {
    // 1.
    rc = 0;
    pActiveSegmentationModel = this;
    ivPhase = cvPhaseSetup;
    ZYRMsg::writeStatus(cvPhaseSetup, 1, 0.0, cvQualityId, 0.0, 0);
    // 2. - 10.
    rc = takeOverParameters();
    if (rc < 0) {
        return;
    }
    // 11.
    rc = initOutputFields(P::pcvScoreField, P::pcvClusterOutputField, P::pcvSecondScoreField,
                          P::pcvSecondClusterField, P::pcvConfidenceField);
    if (rc < 0) {
        return;
    }
    // 12.
    calculateScoreBuckets();
    // 13.
    if (ivScoreMode == 2) {
        rc = retrieveFields();
        if (rc >= 0) {
            rc = initLookAsideBuffer();
        }
        if (rc < 0) {
            return;
        }
    }
    // 14.
    rc = addInStatisticFilter();
    if (rc >= 0) {
        rc = pivCurrentInput->open();
    }
    if (ZYRDMPI::isParallelBuild() && ZYRDMPI::isRunning()) {
        // A task that cannot open its partition ends the run on every task
        // alike, before the first step they take together.
        rc = ZYRDMPI::agreeStatus(rc);
        // Records the common outcome: -1 if the agreed status is negative, 1 if every task may go
        // on. Without MPI the member is not touched here.
        ivInputAgreed = rc < 0 ? -1 : 1;
    }
    if (rc < 0) {
        return;
    }
    if (!ivInputResultFile.empty()) {
        // 16.
        ivPhase = cvPhaseReadResult;
        // Statistics come from an existing result here, so statisticsPrePass and its reading of
        // the data are not needed.
        ZYRMsg::updateStatusPhase(cvPhaseReadResult, 1, 0.0);
        ZYRDClusteringResult* result = nullptr;
        rc = readResultStatistics(result, 0);
        if (rc < 0) {
            return;
        }
        // The statistics are the result's: the filter is read through no more.
        pivCurrentInput = pivLookAside ? static_cast<ZYRDataInput*>(pivLookAside.get())
                                       : static_cast<ZYRDataInput*>(pivBaseInput);
        // The current input has just changed, so the six field lists are fetched again from the
        // one now in use.
        retrieveFields();
        // Use mode 2 continues with the segments of the result, so matrices, mappings and value
        // weights are prepared before these are built. In the other modes only the distance units
        // are set up here.
        if (ivUseMode == 2) {
            calculateSimilarityMatrices();
            doValueMapping();
            if (ivValueWeighting) {
                calculateValueWeights();
            }
#ifdef ZYR_MPI
            // With several tasks the segments are set up through shareResultSegments; a single
            // task builds them directly from the result.
            rc = ZYRDMPI::numberOfTasks() > 1 ? shareResultSegments(result) : buildSegments(result);
#else
            rc = buildSegments(result);
#endif
            if (rc < 0) {
                return;
            }
            // The result decides how many segments there are; this replaces the limit from the
            // parameters.
            ivMaxNumberOfSegments = static_cast<long>(ivSegments.size());
        } else {
            rc = buildDistanceUnitArrays();
            if (rc < 0) {
                return;
            }
        }
    } else {
        // 17.
        rc = statisticsPrePass();
        if (rc < 0) {
            return;
        }
    }
    // 19.
    if (ivUseMode == 0) {
        calculateSimilarityMatrices();
        doValueMapping();
        // The weighting arrays serve field and value weighting alike, so either flag is enough to
        // build them; the value weights are calculated afterwards and only on their own flag.
        if (ivFieldWeighting || ivValueWeighting) {
            buildWeightingArrays(&ivParamWeightingTypes);
        }
        if (ivValueWeighting) {
            calculateValueWeights();
        }
    }
    // 20.
    constructArraysOfStatistics();
    short grc = constructGlobalSegment();
    if (grc < 0) {
        rc = grc;
        return;
    }
    double pro = 0.0, total = 0.0;
    pivGlobalSegment->calculateCondorcet(pro, total);
    // 21.
    if (ivScoreMode == 2) {
        pivSegmentIndexField = std::make_unique<ZYRNumericField>();
        ivSegmentIndexFields = ZYRArray<ZYRNumericField*>(nullptr, 2);
        ivSegmentIndexFields.addAsLast(pivSegmentIndexField.get());
        rc = pivLookAside->setUpdatableBufferFields(&ivSegmentIndexFields, nullptr);
        if (rc < 0) {
            return;
        }
    }
    // 22.
    std::printf("End MDLCtor:   print field weighting information fldWeighting=%d\n",
                ivFieldWeighting);
    std::printf("MDLCtor:   print value weighting information valWeighting=%d\n", ivValueWeighting);
    if (ivChangeCursorInLastPass) {
        std::printf("end SSGM-CTOR  ivChangeCursorInLastPass is %d\n\n", ivChangeCursorInLastPass);
    }
}

// Copies the static parameters into the model and brings them into a consistent state. Returns -2
// without a base input, otherwise 0. The order matters: duplicates go before the names are joined,
// and the use mode is known before score mode, limits and weighting are derived.
short ZYRSSegmentationModel::takeOverParameters() {
    // 2.
    pivBaseInput = P::pcvDataSourceInput;
    pivCurrentInput = pivBaseInput;
    pivOutputCursor = P::pcvOutputCursor;
    ivSettingsName = text(P::pcvSettingsName);
    ivOptions = text(P::pcvOptions);
    ivWorkingDirectory = text(P::pcvWorkingDirectory);
    ivMiningSettings = text(P::pcvMiningSettings);
    ivUseMode = static_cast<int>(P::cvUseMode);
    ivActiveNames = namesOf(P::pcvActiveFields);
    ivSupplNames = namesOf(P::pcvSupplementaryFields);
    ivOutputNames = namesOf(P::pcvOutputFields);
    ivResultFile = text(P::pcvResultFile);
    pivResult = P::pcvResult;
    ivInputResultFile = text(P::pcvInputResultFile);
    ivMaxNumPasses = P::cvMaxNumberOfPasses;
    ivMaxNumberOfSegments = P::cvMaxNumberOfClusters;
    ivOutlierTreatment = static_cast<int>(P::cvOutlierTreatment);
    ivAccuracy = P::cvAccuracy;
    ivParamFieldWeights = ZYRArray<double>(1.0, 2);
    // Remembers whether weights were given at all. If not, the empty weight list is kept out of
    // the duplicate elimination and of the test that switches field weighting on.
    const int weightsGiven = P::pcvFieldWeights != nullptr;
    for (long i = 0; weightsGiven && i < P::pcvFieldWeights->numberOfElements(); ++i) {
        ivParamFieldWeights.addAsLast(P::pcvFieldWeights->get(i));
    }
    ivParamWeightingTypes = ZYRArray<ZYR_WeightingType>(ZYR_WeightingType(0), 2);
    for (long i = 0;
         P::pcvWeightingFlags != nullptr && i < P::pcvWeightingFlags->numberOfElements(); ++i) {
        ivParamWeightingTypes.addAsLast(
            static_cast<ZYR_WeightingType>(P::pcvWeightingFlags->get(i)));
    }
    ivParamDistUnits = ZYRArray<double>(-1.0, 2);
    for (long i = 0; P::pcvDistanceUnits != nullptr && i < P::pcvDistanceUnits->numberOfElements();
         ++i) {
        ivParamDistUnits.addAsLast(P::pcvDistanceUnits->get(i));
    }
    ivParamWidthUnits = ZYRArray<ZYR_WidthUnit>(ZYR_WU_ABSOLUTE, 2);
    for (long i = 0; P::pcvWidthUnits != nullptr && i < P::pcvWidthUnits->numberOfElements(); ++i) {
        ivParamWidthUnits.addAsLast(static_cast<ZYR_WidthUnit>(P::pcvWidthUnits->get(i)));
    }
    ivSimMappings.clear();
    for (long i = 0; P::pcvSimMatrixVmps != nullptr && i < P::pcvSimMatrixVmps->numberOfElements();
         ++i) {
        ivSimMappings.push_back(P::pcvSimMatrixVmps->get(i));
    }
    // Has to come before the field check further down, which calls findField on this pointer.
    if (pivBaseInput == nullptr) {
        return -2;
    }
    // 3.
    ivSimThreshold = checkSimThreshold(P::cvSimilarityThreshold);
    // 5.
    if (ivUseMode == 2 && !ivSupplNames.empty()) {
        ivSupplNames.clear();
        ZYRMsg::exception(1, 2, cvSupplIgnored);
    }
    // 6. The similarity mappings go with their positions like the other
    // per-position lists.
    {
        // The mappings refer to positions in the list as given, so a copy is needed before the
        // call shortens it.
        std::vector<std::string> before = ivActiveNames;
        eliminateDuplicateFields(ivActiveNames, ivSupplNames, &ivParamDistUnits, &ivParamWidthUnits,
                                 weightsGiven ? &ivParamFieldWeights : nullptr,
                                 &ivParamWeightingTypes);
        std::vector<ZYRDValueMapping*> kept;
        std::vector<std::string> seen;
        for (size_t i = 0; i < before.size(); ++i) {
            // Keeps the mapping of the first occurrence of each name. Active fields A, B, A, C
            // with mappings m0 to m3 leave m0, m1, m3, which fits A, B, C as long as
            // eliminateDuplicateFields also keeps the first occurrence.
            if (std::find(seen.begin(), seen.end(), before[i]) != seen.end()) {
                continue;
            }
            seen.push_back(before[i]);
            // A mapping list shorter than the names is filled up with nulls, which doValueMapping
            // passes over.
            kept.push_back(i < ivSimMappings.size() ? ivSimMappings[i] : nullptr);
        }
        ivSimMappings = kept;
    }
    // An active field that the data do not hold is left out; the warning
    // names it, so that a misspelt name does not pass unseen.
    for (const std::string& n : ivActiveNames) {
        if (pivBaseInput->findField(n.c_str()) == nullptr) {
            ZYRMsg::exception(1, 2, cvFieldNotFound, n.c_str());
        }
    }
    // 7.
    ivAllNames = ivActiveNames;
    ivAllNames.insert(ivAllNames.end(), ivSupplNames.begin(), ivSupplNames.end());
    // 8.
    ivScoreMode = chooseScoreMode(ivUseMode, ivOptions.c_str(), ivWorkingDirectory.c_str());
    // 9.
    applyLimits(ivUseMode, ivMaxNumPasses, ivMaxNumberOfSegments, ivAccuracy);
    // 10.
    if (ivUseMode == 0) {
        for (long i = 0; weightsGiven && i < ivParamFieldWeights.numberOfElements(); ++i) {
            if (ivParamFieldWeights.get(i) != 1.0) {
                ivFieldWeighting = 1;
            }
        }
        for (long i = 0; i < ivParamWeightingTypes.numberOfElements(); ++i) {
            ZYR_WeightingType t = ivParamWeightingTypes.get(i);
            // Types 3 and 4 switch on both kinds of weighting, because they also pass the test for
            // nonzero below. Types 0 and 1 together switch on value weighting only.
            if (t == 3 || t == 4) {
                ivFieldWeighting = 1;
            }
            if (t != 0) {
                ivValueWeighting = 1;
            }
        }
    }
    return 0;
}

// Sorts the active and supplementary names into six lists by field kind, as the current input sees
// them. Called again whenever the input chain or the statistics have changed; takeList replaces
// the old entries, so repeated calls do not pile up fields. Returns -2 without an input.
short ZYRSSegmentationModel::retrieveFields() {
    if (pivCurrentInput == nullptr) {
        return -2;
    }
    ZYRArray<char*> act = nameArray(ivActiveNames);
    ZYRArray<char*> sup = nameArray(ivSupplNames);
    takeList(ivActContFields, pivCurrentInput->getContinuousFields(act));
    takeList(ivActDiscNumFields, pivCurrentInput->getDiscreteNumericFields(act));
    takeList(ivActDiscNonFields, pivCurrentInput->getDiscreteNonNumericFields(act));
    takeList(ivSupplContFields, pivCurrentInput->getContinuousFields(sup));
    takeList(ivSupplDiscNumFields, pivCurrentInput->getDiscreteNumericFields(sup));
    takeList(ivSupplDiscNonFields, pivCurrentInput->getDiscreteNonNumericFields(sup));
    // Grows the vector only, so that each active categorical field has a slot, possibly null.
    // Matrices already there are kept.
    if (pivDiscNonSimMatrices.size() < static_cast<size_t>(ivActDiscNonFields.numberOfElements())) {
        pivDiscNonSimMatrices.resize(static_cast<size_t>(ivActDiscNonFields.numberOfElements()));
    }
    return 0;
}

// Puts the filter in front of the current input and makes it the new current input. The model owns
// the filter; pivCurrentInput is only a plain pointer to it and must be redirected before the
// filter is destroyed.
short ZYRSSegmentationModel::addInStatisticFilter() {
    pivStatFilter = std::make_unique<ZYRInStatisticsFilter>(pivCurrentInput);
    ZYRArray<char*> names = nameArray(ivAllNames);
    pivStatFilter->setWithStatistics(&names);
    pivCurrentInput = pivStatFilter.get();
    return 0;
}

// Needs the lists from retrieveFields. The buffer takes all active and supplementary fields, plus
// output fields where possible, so that later passes can work from it. It becomes the current
// input, on which the statistics filter is placed next.
short ZYRSSegmentationModel::initLookAsideBuffer() {
    std::printf("LAB:  initLookAsideBuffer - called\n");
    pivLookAside = std::make_unique<ZYRLookasideBuffer>(pivBaseInput);
    pivCurrentInput = pivLookAside.get();
    ZYRArray<ZYRCategoricalField*> cat(nullptr, 2);
    ZYRArray<ZYRNumericField*> num(nullptr, 2);
    ZYRArray<ZYRNumericField*> cont(nullptr, 2);
    for (auto* l : {&ivActDiscNonFields, &ivSupplDiscNonFields}) {
        for (long i = 0; i < l->numberOfElements(); ++i) {
            cat.addAsLast(l->get(i));
        }
    }
    for (auto* l : {&ivActDiscNumFields, &ivSupplDiscNumFields}) {
        for (long i = 0; i < l->numberOfElements(); ++i) {
            num.addAsLast(l->get(i));
        }
    }
    for (auto* l : {&ivActContFields, &ivSupplContFields}) {
        for (long i = 0; i < l->numberOfElements(); ++i) {
            cont.addAsLast(l->get(i));
        }
    }
    // Compares field pointers, not names, so a field counts as present only if it is the same
    // object.
    auto holds = [](const auto& list, const auto* f) {
        for (long i = 0; i < list.numberOfElements(); ++i) {
            if (list.get(i) == f) {
                return true;
            }
        }
        return false;
    };
    for (const std::string& name : ivOutputNames) {
        ZYRNumericField* c = nullptr;
        ZYRNumericField* n = nullptr;
        ZYRCategoricalField* k = nullptr;
        // An output name the input does not know is passed over without a message.
        if (!pivCurrentInput->getField(name.c_str(), c, n, k)) {
            continue;
        }
        if (k != nullptr) {
            // A categorical output field is buffered only if it is already active or
            // supplementary. Otherwise the flag is set and the search ends: with outputs AGE
            // (numeric), CITY (categorical, not in use) and INCOME, AGE is added, CITY sets the
            // flag and INCOME is no longer looked at.
            if (!holds(cat, k)) {
                ivChangeCursorInLastPass = 1;
                break;
            }
        } else if (n != nullptr) {
            // Numeric and continuous output fields can simply be added; the test keeps a field
            // from entering the buffer twice.
            if (!holds(num, n)) {
                num.addAsLast(n);
            }
        } else if (c != nullptr && !holds(cont, c)) {
            cont.addAsLast(c);
        }
    }
    return pivLookAside->setInputBufferFields(&num, &cont, &cat);
}

// The counter starts at zero for each pass, so afterwards it holds the records of the last pass,
// not the sum over both.
short ZYRSSegmentationModel::runStatisticsPass(long pass) {
    using S = ZYRBStatisticModel;
    S::ivRecNumber = 0;
    return S::doPass(pass);
}

// Runs one or two passes of the statistics model over the current input. The first gives the
// fields their statistics, from which field lists and distance units are built; the second runs
// only if the first did not declare itself the last. The statistics model is driven through static
// members, so two pre-passes must not overlap.
short ZYRSSegmentationModel::statisticsPrePass() {
    using S = ZYRBStatisticModel;
    ivPhase = cvPhasePrePass;
    ZYRMsg::updateStatusPhase(cvPhasePrePass, 1, 0.0);
    long size = pivCurrentInput->getInputSize();
    ZYRArray<char*> names = nameArray(ivAllNames);
    // The statistics model keeps pointers into this model while it runs;
    // they are cleared again before this returns.
    S::ivTotalNumRecords = size > 0 ? size : 0;
    S::pivDataInput = pivCurrentInput;
    S::pivStatFilter = pivStatFilter.get();
    S::pivStatFldNames = &names;
    S::ivStat = 1;
    // On MPI the statistics of all tasks' partitions are merged, so that
    // every task holds the same field statistics and dictionaries.
    const bool parallel = ZYRDMPI::isParallelBuild() && ZYRDMPI::isRunning();
    S::ivTaskId = parallel ? ZYRDMPI::myTaskId() : 0;
    // Task 0 is the master and the others are slaves: four tasks give 3 slaves, a run without MPI
    // gives none.
    S::ivNumSlaves = parallel ? ZYRDMPI::numberOfTasks() - 1 : 0;
    S::ivMasterTaskId = 0;
    S::ivIsMaster = S::ivTaskId == 0 ? 1 : 0;
    // Must be cleared before the first pass, because it is read afterwards to decide whether a
    // second one is needed.
    S::ivLastStatPass = 0;
    short rc = runStatisticsPass(1);
    if (rc >= 0) {
        // The field lists are fetched after the pass, when the fields carry the statistics that
        // buildDistanceUnitArrays works with.
        rc = retrieveFields();
        // The passes that follow may read the data again, or a look-aside
        // buffer instead: the warnings count the texts of this one read.
        ivPrePassInvalidTexts = invalidTextCounts();
        ivPrePassCounted = 1;
    }
    if (rc >= 0) {
        rc = buildDistanceUnitArrays();
    }
    if (rc >= 0 && !S::ivLastStatPass) {
        // With this outlier treatment the bucket limits are made absolute and buckets are added
        // before the second pass, so that it counts into the new buckets. Continuous fields
        // without statistics are passed over.
        if (ivOutlierTreatment == 1) {
            for (auto* l : {&ivActContFields, &ivSupplContFields}) {
                for (long i = 0; i < l->numberOfElements(); ++i) {
                    if (ZYRContinuousStatistics* st = l->get(i)->getContinuousStatistics()) {
                        st->makeAbsoluteLimits();
                    }
                }
            }
            addIncreasingBuckets(ivActContFields);
            addIncreasingBuckets(ivSupplContFields);
        }
        ZYRMsg::updateStatusPhase(cvPhasePrePass, 2, 0.0);
        // A result of its own, so that only a failure of the second pass replaces rc.
        short prc = runStatisticsPass(2);
        if (prc < 0) {
            rc = prc;
        }
    }
    // Runs on failure as well. pivStatFldNames points to a local list, which would dangle once
    // this returns.
    S::pivDataInput = nullptr;
    S::pivStatFilter = nullptr;
    S::pivStatFldNames = nullptr;
    // Counts the records of all tasks, unlike ivLocalRecords below. constructGlobalSegment later
    // sets ivRecordTotal again from the field statistics.
    ivRecordTotal = S::ivTotalRecordsAllNodes;
    // The records this task read: exact where the input cannot tell its
    // size beforehand.
    ivLocalRecords = S::ivRecNumber;
    return rc;
}

// Applies the mappings by position: mapping i belongs to active name i. Categorical fields get a
// new matrix, discrete numeric ones have their existing matrix changed. A name in neither list,
// such as a continuous field, is reported and passed over.
void ZYRSSegmentationModel::doValueMapping() {
    // 1.
    ivDiscNonSimFlags.assign(static_cast<size_t>(ivActDiscNonFields.numberOfElements()), 0);
    pivDiscNonSimMatrices.clear();
    pivDiscNonSimMatrices.resize(static_cast<size_t>(ivActDiscNonFields.numberOfElements()));
    // 2. - 4.
    for (size_t i = 0; i < ivSimMappings.size() && i < ivActiveNames.size(); ++i) {
        ZYRDValueMapping* mapping = ivSimMappings[i];
        if (mapping == nullptr) {
            continue;
        }
        const char* name = ivActiveNames[i].c_str();
        long c = -1, n = -1;
        findCatField(name, &ivActDiscNonFields, c);
        if (c >= 0) {
            ZYRCategoricalField* field = ivActDiscNonFields.get(c);
            // Only the number of values is needed here. The unique_ptr frees the list alone, so
            // the texts in it are deleted one by one.
            std::unique_ptr<ZYRArray<char*>> values(field->getAllStringValues());
            long order = values ? values->numberOfElements() : 0;
            for (long v = 0; values && v < order; ++v) {
                delete[] values->get(v);
            }
            auto m = std::make_unique<ZYRTriangularMatrix>(order);
            for (long k = 0; k < order; ++k) {
                // Every value is fully similar to itself unless the mapping table says otherwise.
                m->setElement(k, k, 1.0);
            }
            ivDiscNonSimFlags[static_cast<size_t>(c)] = 1;
            mapValues(mapping, field, m.get(), 1);
            pivDiscNonSimMatrices[static_cast<size_t>(c)] = std::move(m);
            continue;
        }
        findNumField(name, &ivActDiscNumFields, n);
        // The numeric matrix must already exist. Its elements are overwritten in place, so pairs
        // missing from the table keep the similarity they had.
        if (n >= 0 && static_cast<size_t>(n) < pivDiscNumSimMatrices.size()) {
            mapValues(mapping, ivActDiscNumFields.get(n),
                      pivDiscNumSimMatrices[static_cast<size_t>(n)].get(), 0);
            continue;
        }
        // Only this mapping is skipped: the later ones still apply.
        ZYRMsg::exception(1, 2, cvMappingSkipped, name);
    }
}

// Reads the table record by record: the first two argument fields name a pair of values, the value
// field gives their similarity. Without a table, a value field, a matrix or two argument fields,
// the matrix stays unchanged.
void ZYRSSegmentationModel::mapValues(ZYRDValueMapping* mapping, ZYRField* field,
                                      ZYRTriangularMatrix* matrix, int categorical) {
    ZYRDataSourceInput* table = mapping->getTable();
    const ZYRArray<ZYRField*>* args = mapping->getArgumentFields();
    ZYRField* value = mapping->getValueField();
    if (table == nullptr || args == nullptr || args->numberOfElements() < 2 || value == nullptr ||
        matrix == nullptr) {
        return;
    }
    // The dictionary is read, never extended: a value the field does not
    // hold must not become one of its values.
    std::vector<std::string> texts;
    std::vector<double> numbers;
    if (categorical) {
        std::unique_ptr<ZYRArray<char*>> all(field->getAllStringValues());
        for (long v = 0; all && v < all->numberOfElements(); ++v) {
            // A null text is entered as an empty string, not left out, because the position in
            // this list is the row and column number in the matrix.
            texts.emplace_back(all->get(v) != nullptr ? all->get(v) : "");
            delete[] all->get(v);
        }
    } else {
        std::unique_ptr<ZYRArray<double>> all(field->getAllRealValues());
        for (long v = 0; all && v < all->numberOfElements(); ++v) {
            numbers.push_back(all->get(v));
        }
    }
    // Turns a table value into its matrix index, or -1 if it is null or unknown to the field.
    // Numbers must match exactly; 1.5 does not find 1.50001.
    auto indexOf = [&](ZYRField* arg) -> long {
        if (categorical) {
            const char* t = arg->getStringValue();
            if (t == nullptr) {
                return -1;
            }
            auto it = std::find(texts.begin(), texts.end(), std::string(t));
            return it == texts.end() ? -1 : static_cast<long>(it - texts.begin());
        }
        double d = 0.0;
        if (!arg->getRealValue(d)) {
            return -1;
        }
        auto it = std::find(numbers.begin(), numbers.end(), d);
        return it == numbers.end() ? -1 : static_cast<long>(it - numbers.begin());
    };
    // If the table cannot be opened, the matrix keeps its previous elements and no error is
    // returned.
    if (table->open() < 0) {
        return;
    }
    while (table->getNextRecord()) {
        long a = indexOf(args->get(0));
        long b = indexOf(args->get(1));
        double s = 0.0;
        // Such a record is ignored and reading goes on with the next one.
        if (a < 0 || b < 0 || !value->getRealValue(s)) {
            continue;
        }
        // The larger index goes first, so both orders of a pair reach the same element: values 2
        // and 5, or 5 and 2, set element (5, 2). If a pair occurs twice, the later record wins,
        // and equal indexes replace the 1.0 on the diagonal.
        matrix->setElement(std::max(a, b), std::min(a, b), s);
    }
    table->close();
}

// Renews the statistics arrays itself, so it can be called once the fields have changed. Unlike
// constructGlobalSegment it sets neither the population nor ivRecordTotal. The previous global
// segment is released only after the new one has been constructed.
short ZYRSSegmentationModel::buildGlobalSegment() {
    constructArraysOfStatistics();
    short rc = 0;
    pivGlobalSegment = std::make_unique<ZYRSSegment>(
        rc, pivActContStats, pivActDiscNumStats, pivActDiscNonStats, pivSupplContStats,
        pivSupplDiscNumStats, pivSupplDiscNonStats, ivActDiscNumFields, ivSupplDiscNumFields,
        &ivContDistUnits, &ivDiscNumDistUnits, this);
    return rc;
}

// Hands out pointers to the vectors of the model without copying. The model keeps ownership, so
// they are valid only while it lives, and callers see later changes to the weights.
void ZYRSSegmentationModel::getValueWeightings(
    const std::vector<std::unique_ptr<ZYRSContinuousNumericWeight>>*& cont,
    const std::vector<std::unique_ptr<ZYRSDiscreteNumericWeight>>*& discNum,
    const std::vector<std::unique_ptr<ZYRSDiscreteNonNumericWeight>>*& discNon) const {
    cont = &pivContWeights;
    discNum = &pivDiscNumWeights;
    discNon = &pivDiscNonWeights;
}
