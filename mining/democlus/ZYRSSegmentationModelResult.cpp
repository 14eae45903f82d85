// The clustering result of the model: the fields with their statistics, the
// segments as clusters (as trained and after the final pass), Condorcet
// values, similarities, units and weights; and the other way round, the field
// statistics, units, weights and segments taken from an earlier result.
#include "mining/democlus/ZYRSSegmentationModel.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/input/ZYRDataInput.h"
#include "kernel/params/ZYRDemoClusteringParameters.h"
#include "kernel/results/ZYRDCluster.h"
#include "mining/democlus/ZYRSFieldLookup.h"
#include "mining/democlus/ZYRSSegment.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

namespace {

// Moves the model's state into a result object and back again. On the way out, initResult fixes
// the order of the fields, copySegmentsInResult adds the clusters of one mode, and
// copyRestInResult adds what concerns the whole model and saves the file, so it has to come last.
// On the way in, readResultStatistics loads an earlier result and buildSegments turns its clusters
// into segments. Writing relies on a fixed field order, discrete numeric before categorical, while
// reading matches fields by name.
constexpr long cvNoInputResult = 3112;
constexpr long cvFieldNotInResult = 3136;
constexpr long cvWasSupplementary = 3117;
constexpr long cvNoUnitsInResult = 3143;
constexpr long cvBestRecordsFailed = 3145;
constexpr long cvModelCountTooLarge = 3121;
// Results below this version take their weighting from the parameters, later ones from the lists
// stored in the result.
constexpr double cvWeightsVersion = 6.1;

template <class T> void append(ZYRArray<T>& to, const ZYRArray<T>& from) {
    for (long i = 0; i < from.numberOfElements(); ++i) {
        to.addAsLast(from.get(i));
    }
}

} // namespace

// Without a result object this still returns 0; it is the copy methods that then answer -2. The
// flags run parallel to the fields: 0 marks an active field, -1 a supplementary one, and
// buildSegments later tests for the negative value.
short ZYRSSegmentationModel::initResult() {
    pivResult = ZYRClusteringParameters::pcvResult;
    if (pivResult == nullptr) {
        return 0;
    }
    ZYRArray<ZYRNumericField*> cont(nullptr, 4);
    ZYRArray<long> contFlags(0, 4);
    for (long i = 0; i < ivActContFields.numberOfElements(); ++i) {
        cont.addAsLast(ivActContFields.get(i));
        contFlags.addAsLast(0);
    }
    for (long i = 0; i < ivSupplContFields.numberOfElements(); ++i) {
        cont.addAsLast(ivSupplContFields.get(i));
        contFlags.addAsLast(-1);
    }
    ZYRArray<ZYRField*> disc(nullptr, 4);
    ZYRArray<long> discFlags(0, 4);
    auto add = [&](const auto& fields, long flag) {
        for (long i = 0; i < fields.numberOfElements(); ++i) {
            disc.addAsLast(fields.get(i));
            discFlags.addAsLast(flag);
        }
    };
    // The order of these four calls is a contract. Condorcet values, weights and weighting types
    // are joined below as numeric then categorical, and the distance units cover the numeric
    // fields alone, so the active numeric fields must take the first positions and the active
    // categorical ones the next.
    add(ivActDiscNumFields, 0);
    add(ivActDiscNonFields, 0);
    add(ivSupplDiscNumFields, -1);
    add(ivSupplDiscNonFields, -1);
    pivResult->initialize(&cont, &disc, &contFlags, &discFlags);
    return 0;
}

// Works in two rounds: the first creates a cluster for each segment that is kept, the second gives
// the clusters their Condorcet values. The vector of kept segments links the two, because left-out
// segments shift the positions.
short ZYRSSegmentationModel::copySegmentsInResult(ZYR_ClusterUseMode mode) {
    if (pivResult == nullptr) {
        return -2;
    }
    // 1. - 2.
    ivSegmentLeftOut = 0;
    std::vector<ZYRSSegment*> kept;
    for (size_t i = 0; i < ivSegments.size(); ++i) {
        ZYRSSegment* s = ivSegments[i].get();
        // In score mode 1 a segment is left out when its population has not changed since the last
        // count, for example 40 before and 40 now; otherwise it is left out when it is empty.
        bool out = ivScoreMode == 1 ? s->getPopulation() == s->getLastPopulation()
                                    : s->getPopulation() == 0;
        if (out) {
            ivSegmentLeftOut = 1;
            continue;
        }
        ZYRArray<ZYRContinuousStatistics*>* cont = nullptr;
        ZYRArray<ZYRDiscreteStatistics*>* disc = nullptr;
        // The two arrays and the statistics in them are this method's to delete. That happens
        // after the cluster has been built from them and before rc is tested, so a failed build
        // frees them too.
        s->printDistributions(cont, disc);
        short rc = 0;
        // The name is the segment's index in the model, not its position among the clusters. If
        // segment 1 of 0, 1 and 2 is left out, the clusters are named 0 and 2.
        std::string name = std::to_string(i);
        // The cluster joins the result's list of its mode, which owns it.
        new ZYRDCluster(rc, name.c_str(), pivResult, cont, disc, mode);
        for (long k = 0; k < cont->numberOfElements(); ++k) {
            delete cont->get(k);
        }
        for (long k = 0; k < disc->numberOfElements(); ++k) {
            delete disc->get(k);
        }
        delete cont;
        delete disc;
        if (rc < 0) {
            return rc;
        }
        kept.push_back(s);
    }
    // 3.
    if (pivGlobalSegment) {
        pivResult->setContFieldCondorcetValues(&pivGlobalSegment->getContCondorcet());
        // Numeric values go before categorical ones, matching the discrete field order set up in
        // initResult.
        ZYRArray<double> disc(1.0, 4);
        append(disc, pivGlobalSegment->getDiscNumCondorcet());
        append(disc, pivGlobalSegment->getDiscNonCondorcet());
        pivResult->setDiscrFieldCondorcetValues(&disc);
    }
    // 4.
    const ZYRArray<ZYRDCluster*>* list = mode == ZYR_CLUSTER_APPL_ONLY
                                             ? pivResult->getClustersForApplication()
                                             : pivResult->getClustersForVisualization();
    for (size_t k = 0; list != nullptr && k < kept.size(); ++k) {
        // Position k in the list must be the cluster made from kept[k], so the list of this mode
        // may hold no clusters from before the call. With segment 1 of three left out, position 1
        // is the cluster named 2 and takes its values from segment 2.
        ZYRDCluster* c = list->get(static_cast<long>(k));
        if (c == nullptr) {
            break;
        }
        c->setCondorcetValue(kept[k]->getCondorcet());
        ZYRArray<double> disc(1.0, 4);
        append(disc, kept[k]->getDiscNumCondorcet());
        append(disc, kept[k]->getDiscNonCondorcet());
        c->setDiscrFieldCondorcetValues(&disc);
        c->setContFieldCondorcetValues(&kept[k]->getContCondorcet());
    }
    return 0;
}

// Relies on ivSegmentLeftOut, so the segments have to be copied first. Errors before the save
// return at once and leave the result file untouched.
short ZYRSSegmentationModel::copyRestInResult() {
    if (pivResult == nullptr) {
        return -2;
    }
    // 1.
    short rc = pivResult->setMiningSettings(ivMiningSettings.c_str());
    if (rc < 0) {
        return rc;
    }
    // 2.
    --ivActNumPasses;
    rc = pivResult->setNbOfPasses(ivActNumPasses);
    if (rc < 0) {
        return rc;
    }
    // 3.
    if (!ivSegmentLeftOut && pivSegmentSimilarityMatrix) {
        std::unique_ptr<ZYRMatrix<double>> full = pivSegmentSimilarityMatrix->convertToFullMatrix();
        if (full) {
            rc = pivResult->setClusterSimilarities(*full);
            if (rc < 0) {
                return rc;
            }
        }
    }
    // 4.
    pivResult->setContFieldDistanceUnits(&ivContDistUnits);
    // The status is kept aside so that weights and types are still set; it is tested before the
    // save, and a failure here therefore writes no file.
    short drc = pivResult->setDiscrFieldDistanceUnits(&ivDiscNumDistUnits);
    // 5.
    if (ivFieldWeighting) {
        ZYRArray<double> disc(1.0, 4);
        append(disc, ivDiscNumFieldWeights);
        append(disc, ivDiscNonFieldWeights);
        pivResult->setDiscrFieldWeights(&disc);
        pivResult->setContFieldWeights(&ivContFieldWeights);
    } else {
        // Null, not a list of ones, stands for weighting switched off: loadResultStatistics
        // switches weighting on for whatever list it finds.
        pivResult->setDiscrFieldWeights(nullptr);
        pivResult->setContFieldWeights(nullptr);
    }
    // 6.
    if (ivValueWeighting) {
        ZYRArray<ZYR_WeightingType> disc(ZYR_WeightingType(0), 4);
        append(disc, ivDiscNumWeightingTypes);
        append(disc, ivDiscNonWeightingTypes);
        pivResult->setDiscrValueWeightingTypes(&disc);
        pivResult->setContValueWeightingTypes(&ivContWeightingTypes);
    } else {
        pivResult->setDiscrValueWeightingTypes(nullptr);
        pivResult->setContValueWeightingTypes(nullptr);
    }
    if (drc < 0) {
        return drc;
    }
    // 7. - 8.
    pivResult->setGlobalCondorcetValue(ivModelCondorcet);
    // The best records join the result before it replaces the earlier one.
    ZYRDResult::holdSave(ivResultFile.c_str());
    rc = pivResult->save();
    if (rc < 0) {
        // After holdSave each way out has to drop the held save or commit it. Both failures drop
        // it, so the earlier result stays in place.
        ZYRDResult::dropHeldSave();
        return rc;
    }
    // 9.
    short brc = writeBestRecords();
    if (brc < 0) {
        ZYRDResult::dropHeldSave();
        return ZYRMsg::exception(-2, 2, cvBestRecordsFailed);
    }
    brc = ZYRDResult::commitHeldSave();
    // A failed commit takes priority; otherwise the caller gets the status of the save, which may
    // be a positive one.
    return brc < 0 ? brc : rc;
}

// In a run with several tasks, result stays null on all tasks but 0 even when the call succeeds,
// so a null result alone is no sign of failure. The unnamed int is not used.
short ZYRSSegmentationModel::readResultStatistics(ZYRDClusteringResult*& result, int) {
    result = nullptr;
#ifdef ZYR_MPI
    // Only task 0 reads the file; the others take what it sends.
    if (ZYRDMPI::numberOfTasks() > 1) {
        if (ZYRDMPI::myTaskId() != 0) {
            return receiveResultStatistics();
        }
        short rc = loadResultStatistics(result);
        // The segments built from the result pass between the tasks with
        // 32-bit counts; a count beyond them is refused while the read
        // status is still to be agreed, so that every task reports it.
        if (rc >= 0 && result != nullptr &&
            result->getLargestCount() > std::numeric_limits<int32_t>::max()) {
            std::string count = std::to_string(result->getLargestCount());
            rc = ZYRMsg::exception(-2, 2, cvModelCountTooLarge, ivInputResultFile.c_str(),
                                   count.c_str());
        }
        // This is called even after a failed read, since the other tasks are already waiting to
        // agree on the status.
        short src = sendResultStatistics(rc);
        if (src < 0) {
            result = nullptr;
        }
        return src;
    }
#endif
    return loadResultStatistics(result);
}

// Loads the file and takes from it what the use mode needs. The result handed out is owned by
// pivInputResult and must not be deleted by the caller. It is set only on success; on an error it
// stays null and the loaded object is freed.
short ZYRSSegmentationModel::loadResultStatistics(ZYRDClusteringResult*& result) {
    result = nullptr;
    short rc = 0;
    // 1.
    std::unique_ptr<ZYRDClusteringResult> loaded;
    // Use mode 2 applies an existing model and so needs a clustering result. The other modes only
    // want field statistics and first let the file's own type decide what is loaded.
    if (ivUseMode == 2) {
        loaded = std::make_unique<ZYRDClusteringResult>(rc, ivInputResultFile.c_str());
        if (rc < 0) {
            return ZYRMsg::exception(-2, 2, cvNoInputResult, ivInputResultFile.c_str());
        }
    } else {
        ZYRDBasicDescrStatsResult* any = nullptr;
        ZYR_ResultType type{};
        rc = ZYRDBasicDescrStatsResult::load(ivInputResultFile.c_str(), any, type);
        if (rc < 0) {
            delete any;
            return ZYRMsg::exception(-2, 2, cvNoInputResult, ivInputResultFile.c_str());
        }
        // If the file holds another type of result, the cast gives null; the object is then
        // deleted and the file read again through the clustering class.
        loaded.reset(dynamic_cast<ZYRDClusteringResult*>(any));
        if (!loaded) {
            delete any;
            rc = 0;
            loaded = std::make_unique<ZYRDClusteringResult>(rc, ivInputResultFile.c_str());
            if (rc < 0) {
                return ZYRMsg::exception(-2, 2, cvNoInputResult, ivInputResultFile.c_str());
            }
        }
    }
    // 2.
    ivResultVersion = loaded->getVersion();
    std::printf("readResult:  resultVersion=%f\n", ivResultVersion);
    ZYRArray<char*> names(nullptr, 4);
    const std::vector<std::string>& wanted = ivUseMode == 2 ? ivActiveNames : ivAllNames;
    for (const std::string& n : wanted) {
        // The array borrows the characters of the name strings, so the name list must not change
        // while it is in use.
        names.addAsLast(const_cast<char*>(n.c_str()));
    }
    std::unique_ptr<ZYRArray<ZYRField*>> fields(pivCurrentInput->getFields(names));
    // 3.
    if (ivUseMode != 2) {
        rc = loaded->checkFieldsForStatistic(fields.get());
        if (rc < 0) {
            return rc;
        }
        pivInputResult = std::move(loaded);
        result = pivInputResult.get();
        return rc;
    }
    // 4.
    ZYRArray<ZYRField*>* discOut = nullptr;
    ZYRArray<ZYRNumericField*>* contOut = nullptr;
    rc = loaded->checkFieldsForApplication(fields.get(), discOut, contOut, 1, 0);
    // The two lists are not needed, as the model keeps its own. They are deleted before the status
    // test so that a failure frees them as well.
    delete discOut;
    delete contOut;
    if (rc < 0) {
        return rc;
    }
    // Has to follow the check, and has to precede the steps below, which walk the model's active
    // field lists.
    retrieveFields();
    const ZYRArray<ZYRField*>* rdisc = loaded->getDiscreteFields();
    const ZYRArray<ZYRNumericField*>* rcont = loaded->getContinuousFields();
    // The result may hold its fields in another order than the model, so each value is fetched by
    // the field's position there. If a field is first in the model but third in the result, its
    // unit is du->get(2). The answer is -1 if the name is not found.
    auto discPos = [&](const char* name) {
        for (long k = 0; rdisc != nullptr && k < rdisc->numberOfElements(); ++k) {
            if (std::string(rdisc->get(k)->getName()) == name) {
                return k;
            }
        }
        return -1L;
    };
    auto contPos = [&](const char* name) {
        for (long k = 0; rcont != nullptr && k < rcont->numberOfElements(); ++k) {
            if (std::string(rcont->get(k)->getName()) == name) {
                return k;
            }
        }
        return -1L;
    };
    // 5.
    const ZYRArray<double>* du = loaded->getDiscrFieldDistanceUnits();
    const ZYRArray<double>* cu = loaded->getContFieldDistanceUnits();
    // Only when both lists are missing are the units computed anew, with a warning. If just one is
    // missing, its fields get -1.0.
    if (du == nullptr && cu == nullptr) {
        ZYRMsg::exception(1, 2, cvNoUnitsInResult);
        rc = buildDistanceUnitArrays();
        if (rc < 0) {
            return rc;
        }
    } else {
        ivDiscNumDistUnits = ZYRArray<double>(-1.0, 4);
        ivContDistUnits = ZYRArray<double>(-1.0, 4);
        for (long i = 0; i < ivActDiscNumFields.numberOfElements(); ++i) {
            long p = discPos(ivActDiscNumFields.get(i)->getName());
            if (p < 0) {
                return ZYRMsg::exception(-2, 2, cvFieldNotInResult,
                                         ivActDiscNumFields.get(i)->getName());
            }
            ivDiscNumDistUnits.addAsLast(du != nullptr ? du->get(p) : -1.0);
        }
        for (long i = 0; i < ivActContFields.numberOfElements(); ++i) {
            long p = contPos(ivActContFields.get(i)->getName());
            if (p < 0) {
                return ZYRMsg::exception(-2, 2, cvFieldNotInResult,
                                         ivActContFields.get(i)->getName());
            }
            ivContDistUnits.addAsLast(cu != nullptr ? cu->get(p) : -1.0);
        }
    }
    // 6.
    if (ivResultVersion < cvWeightsVersion) {
        for (long i = 0; i < ivParamFieldWeights.numberOfElements(); ++i) {
            if (ivParamFieldWeights.get(i) != 1.0) {
                ivFieldWeighting = 1;
            }
        }
        for (long i = 0; i < ivParamWeightingTypes.numberOfElements(); ++i) {
            ZYR_WeightingType t = ivParamWeightingTypes.get(i);
            if (t == 3 || t == 4) {
                ivFieldWeighting = 1;
            }
            if (t != 0) {
                ivValueWeighting = 1;
            }
        }
        if (ivFieldWeighting || ivValueWeighting) {
            buildWeightingArrays(&ivParamWeightingTypes);
        }
    } else {
        // 7.
        auto byDisc = [&](const auto* from, auto& numTo, auto& catTo, auto init) -> short {
            numTo = std::remove_reference_t<decltype(numTo)>(init, 4);
            catTo = std::remove_reference_t<decltype(catTo)>(init, 4);
            for (long i = 0; i < ivActDiscNumFields.numberOfElements(); ++i) {
                long p = discPos(ivActDiscNumFields.get(i)->getName());
                if (p < 0) {
                    return ZYRMsg::exception(-2, 2, cvFieldNotInResult,
                                             ivActDiscNumFields.get(i)->getName());
                }
                numTo.addAsLast(from->get(p));
            }
            for (long i = 0; i < ivActDiscNonFields.numberOfElements(); ++i) {
                long p = discPos(ivActDiscNonFields.get(i)->getName());
                if (p < 0) {
                    return ZYRMsg::exception(-2, 2, cvFieldNotInResult,
                                             ivActDiscNonFields.get(i)->getName());
                }
                catTo.addAsLast(from->get(p));
            }
            return 0;
        };
        auto byCont = [&](const auto* from, auto& to, auto init) -> short {
            to = std::remove_reference_t<decltype(to)>(init, 4);
            for (long i = 0; i < ivActContFields.numberOfElements(); ++i) {
                long p = contPos(ivActContFields.get(i)->getName());
                if (p < 0) {
                    return ZYRMsg::exception(-2, 2, cvFieldNotInResult,
                                             ivActContFields.get(i)->getName());
                }
                to.addAsLast(from->get(p));
            }
            return 0;
        };
        // The mere presence of a list switches the weighting on, even if all its weights are 1.0.
        if (const ZYRArray<double>* w = loaded->getDiscrFieldWeights()) {
            ivFieldWeighting = 1;
            rc = byDisc(w, ivDiscNumFieldWeights, ivDiscNonFieldWeights, 1.0);
            if (rc < 0) {
                return rc;
            }
        }
        if (const ZYRArray<double>* w = loaded->getContFieldWeights()) {
            ivFieldWeighting = 1;
            rc = byCont(w, ivContFieldWeights, 1.0);
            if (rc < 0) {
                return rc;
            }
        }
        if (const ZYRArray<ZYR_WeightingType>* t = loaded->getDiscrValueWeightingTypes()) {
            ivValueWeighting = 1;
            rc = byDisc(t, ivDiscNumWeightingTypes, ivDiscNonWeightingTypes, ZYR_WeightingType(0));
            if (rc < 0) {
                return rc;
            }
        }
        if (const ZYRArray<ZYR_WeightingType>* t = loaded->getContValueWeightingTypes()) {
            ivValueWeighting = 1;
            rc = byCont(t, ivContWeightingTypes, ZYR_WeightingType(0));
            if (rc < 0) {
                return rc;
            }
        }
    }
    // 9.
    pivInputResult = std::move(loaded);
    result = pivInputResult.get();
    return 0;
}

// Looks up each field's position in the result once, then uses these positions for every cluster.
// New segments are added behind those already in the model.
short ZYRSSegmentationModel::buildSegments(ZYRDClusteringResult* result) {
    if (result == nullptr) {
        return -2;
    }
    // 1.
    const ZYRArray<ZYRField*>* rdisc = result->getDiscreteFields();
    const ZYRArray<ZYRNumericField*>* rcont = result->getContinuousFields();
    const ZYRArray<long>* dflags = result->getDiscreteIndicators();
    const ZYRArray<long>* cflags = result->getContinuousIndicators();
    std::vector<long> actCont, actNum, actNon, supCont, supNum, supNon;
    short rc = 0;
    // Both lambdas share rc, so after the first failure the remaining calls look up nothing and
    // one test after the last call is enough. A position of -1 may be stored on failure, but the
    // method returns before using it.
    auto mapDisc = [&](const auto& fields, std::vector<long>& to, int active) {
        for (long i = 0; rc >= 0 && i < fields.numberOfElements(); ++i) {
            long p = -1;
            rc = findDiscField(fields.get(i)->getName(), rdisc, p);
            // A negative flag means the field was supplementary when the result was made, so it
            // cannot serve as an active one now. The reverse is allowed: supplementary fields are
            // not tested. rc is checked first, so that an unfound position is not used as an
            // index.
            if (rc >= 0 && active && dflags != nullptr && dflags->get(p) < 0) {
                rc = ZYRMsg::exception(-2, 2, cvWasSupplementary, fields.get(i)->getName());
            }
            to.push_back(p);
        }
    };
    auto mapCont = [&](const auto& fields, std::vector<long>& to, int active) {
        for (long i = 0; rc >= 0 && i < fields.numberOfElements(); ++i) {
            long p = -1;
            rc = findContField(fields.get(i)->getName(), rcont, p);
            if (rc >= 0 && active && cflags != nullptr && cflags->get(p) < 0) {
                rc = ZYRMsg::exception(-2, 2, cvWasSupplementary, fields.get(i)->getName());
            }
            to.push_back(p);
        }
    };
    mapDisc(ivActDiscNonFields, actNon, 1);
    mapDisc(ivActDiscNumFields, actNum, 1);
    mapCont(ivActContFields, actCont, 1);
    mapDisc(ivSupplDiscNonFields, supNon, 0);
    mapDisc(ivSupplDiscNumFields, supNum, 0);
    mapCont(ivSupplContFields, supCont, 0);
    if (rc < 0) {
        return rc;
    }
    // 2.
    const ZYRArray<ZYRDCluster*>* clusters = result->getClustersForApplication();
    short failed = 0;
    for (long c = 0; clusters != nullptr && c < clusters->numberOfElements(); ++c) {
        ZYRDCluster* cluster = clusters->get(c);
        auto pick = [](const auto* from, const std::vector<long>& at, auto& to) {
            for (long p : at) {
                // If the cluster has no such list, a null is added for each field, so the lists
                // handed to the segment keep the length and order of the model's fields.
                to.addAsLast(from != nullptr ? from->get(p) : nullptr);
            }
        };
        ZYRArray<ZYRContinuousStatistics*> ac(nullptr, 4), sc(nullptr, 4);
        ZYRArray<ZYRDiscreteStatistics*> an(nullptr, 4), ak(nullptr, 4), sn(nullptr, 4),
            sk(nullptr, 4);
        pick(cluster->getContinuousStatistics(), actCont, ac);
        pick(cluster->getDiscreteStatistics(), actNum, an);
        pick(cluster->getDiscreteStatistics(), actNon, ak);
        pick(cluster->getContinuousStatistics(), supCont, sc);
        pick(cluster->getDiscreteStatistics(), supNum, sn);
        pick(cluster->getDiscreteStatistics(), supNon, sk);
        short src = 0;
        // The segment receives the addresses of the model's unit lists, so in use mode 2
        // loadResultStatistics must have filled them beforehand.
        auto seg = std::make_unique<ZYRSSegment>(src, ac, an, ak, sc, sn, sk, ivActDiscNumFields,
                                                 ivSupplDiscNumFields, &ivContDistUnits,
                                                 &ivDiscNumDistUnits, this);
        if (src < 0) {
            // One bad cluster does not stop the loop: the rest are still built and stay in the
            // model, and the caller gets the status of the last failure.
            failed = src;
            continue;
        }
        long frequency = cluster->getFrequency();
        // A negative frequency is not taken over; the population then stays as the constructor
        // left it.
        if (frequency >= 0) {
            seg->setPopulation(frequency);
        }
        ivSegments.push_back(std::move(seg));
    }
    return failed;
}
