// The control object of an RBF run: the statistics pass over all records and
// the initial decomposition of the input space, the output-weight pass over
// the training sample and the fit loop.
#include "mining/rbf/ZYRRRBFControl.h"

#include "kernel/base/ZYRArray.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/filters/ZYRInSampleFilter.h"
#include "kernel/filters/ZYROutSortFilter.h"
#include "kernel/input/ZYRDataInput.h"
#include "kernel/stats/ZYRContinuousStatistics.h"
#include "mining/rbf/ZYRRRBFModel.h"
#include "mining/rbf/ZYRRRegion.h"
#include "mining/rbf/ZYRRRegionModel.h"
#include "mining/rbf/ZYRRSolver.h"
#include "mining/rbf/ZYRRStatus.h"

#include <string>
#include <vector>

namespace {

// Fits the RBF model in repeated passes over the input chain. doInitialDecomposition has to run
// first: it creates the region model and splits the input space in passes numbered up to 0. The
// fit loop then alternates a weight pass, which sets the regions' weights, with a statistics pass,
// which measures the errors under those weights and feeds the next refinement. The methods share
// the model behind pRBFModel, above all its input chain, current record and pass counter. A
// negative return code is an error; a positive one can end a loop early.
constexpr int K = kRBFComponent;

} // namespace

ZYRRRBFControl::ZYRRRBFControl() {
    // A null model and a null name list both count as no output table.
    const ZYRArray<char*>* out = pRBFModel != nullptr ? pRBFModel->pivOutputFieldNames : nullptr;
    ivOutputTable = out != nullptr && out->numberOfElements() > 0 ? 1 : 0;
}

ZYRRRBFControl::~ZYRRRBFControl() {
    delete pivRegionModel;
    delete pivValueField;
    delete pivLowerQuantileField;
    delete pivUpperQuantileField;
    delete pivRegionNbField;
    delete pivOutputRecord;
}

// Runs one pass over the chain. Up to pass 0 it counts the records of each region; above 0 it
// predicts each record and gathers the errors. In both cases, collecting regions take in the
// record through addRecord. State 1 from checkReadCondition is the normal end of input and becomes
// 0; other states go to the caller.
short ZYRRRBFControl::prepareForStatistics(long pass) {
    ZYRRRBFModel* m = pRBFModel;
    ZYRRRegionModel* rm = pivRegionModel;
    // With ivMinPasses 3 the first pass is -1, so passes -1 and 0 belong to the decomposition. The
    // first pass reads the chain without a rewind and alone sets the effective dimensions.
    const long first = 2 - m->ivMinPasses;
    if (pass != first) {
        const short r = m->pivInputChain->rewind();
        if (r != 0) {
            return ZYRMsg::exception(-2, K, 3212, std::to_string(r).c_str());
        }
        // Records sorted in an earlier pass carry predictions made with earlier weights, so only
        // those of the latest pass may stay.
        if (pass > 0 && m->ivComputeQuantiles && m->pivQuantileSortFilter != nullptr) {
            m->pivQuantileSortFilter->forgetRecords();
        }
    }
    if (pass > 0) {
        rm->resetErrors();
        gvInfoMessageId = 3298;
    } else {
        gvInfoMessageId = 3297;
    }
    if (gvNumberOfRecords == -1) {
        gvNumberOfRecords = m->pivInputChain->getInputSize();
    }
    gvProgress = 0.0;
    ++gvIterationNumber;
    gvRecordNumber = 0;
    writeProgressIndicator();

    const long kind = m->predictedKind();
    ZYRRRegion* root = rm->pivRootRegion;
    while (true) {
        if (!m->pivInputChain->getNextRecord()) {
            const short state = checkReadCondition(m->pivInputChain);
            return state == 1 ? 0 : state;
        }
        checkProgressIndicator();
        double y = 0.0;
        if (kind == 0) {
            long index = 0;
            const int valid = m->pivPredictedField->getIndexValue(index);
            // A categorical target becomes 1 for an index below ivNbPredictedValues and 0 for
            // other or missing values.
            y = valid && index < m->ivNbPredictedValues ? 1.0 : 0.0;
        } else {
            m->checkOutlierTreatment(m->pivPredictedNumField, y);
        }
        if (pass == first) {
            m->setEffectiveDimensions();
        }
        ZYRRRegion* owner = rm->determineOwner();
        // A record that no region owns enters neither counts nor errors.
        if (owner == nullptr) {
            continue;
        }
        int inSample = 1;
        if (pass > 0) {
            inSample = m->pivSampleFilter != nullptr ? m->pivSampleFilter->recordIsInSample() : 1;
            int valid = 0;
            const double p = rm->predict(valid, nullptr);
            if (valid) {
                // Predictions are offsets from the mean, so the target is shifted as well. With
                // mean 20, y 26 and p 5, t is 6 and the error -1; the quantile field gets the mean
                // back and holds 25.
                const double t = y - m->ivPredictedMean;
                owner->updateErrors(p, t, inSample);
                // The root gathers the errors of the whole model; the test avoids counting a
                // record twice when the root is itself the owner.
                if (owner != root) {
                    root->updateErrors(p, t, inSample);
                }
                if (inSample) {
                    const double e = p - t;
                    root->pivErrorStats->update(e, 1, 1);
                    if (owner != root) {
                        owner->pivErrorStats->update(e, 1, 1);
                    }
                    if (m->ivComputeQuantiles && m->pivQuantileField != nullptr) {
                        m->pivQuantileField->setValue(m->ivPredictedMean + p, 1);
                        if (m->pivQuantileSortFilter->putRecord() == 0) {
                            return ZYRMsg::exception(-2, K, 3201);
                        }
                    }
                }
            }
        } else {
            ++owner->ivTrainCount;
        }
        // inSample stays 1 up to pass 0, so those passes collect from each record delivered; later
        // ones keep test records out of the region statistics.
        if (owner->ivCollecting && inSample == 1) {
            owner->addRecord(y);
        }
    }
}

short ZYRRRBFControl::doInitialDecomposition() {
    ZYRRRBFModel* m = pRBFModel;
    gvProgress = 0.0;
    gvPhaseId = 3282;
    gvRecordNumber = 0;
    gvIterationNumber = 0;
    if (m->predictedKind() == 0) {
        m->ivPredictedMin = 0.0;
        m->ivPredictedMax = 1.0;
    } else {
        long count = 0;
        double mean = 0, variance = 0, minimum = 0, maximum = 0;
        if (m->pivPredictedNumField->numericStats(count, mean, variance, minimum, maximum)) {
            m->ivPredictedMin = minimum;
            m->ivPredictedMax = maximum;
        }
    }
    delete pivRegionModel;
    pivRegionModel = new ZYRRRegionModel();
    m->ivPassCounter = 1;
    short rc = 0;
    for (long p = 2 - m->ivMinPasses; p <= 0; ++p) {
        const short s = prepareForStatistics(p);
        // A read error leaves the statistics incomplete: nothing is refined
        // on them.
        if (s < 0 || s == 2) {
            return s;
        }
        ++m->ivPassCounter;
        // Switched after the first pass, so the next pass already rewinds and reads through the
        // sample filter.
        if (p == 2 - m->ivMinPasses && m->pivSampleFilter != nullptr) {
            m->pivInputChain = m->pivSampleFilter;
        }
        int noSplit = 0;
        rc = pivRegionModel->updateAndRefineRegions(p, &noSplit);
        // A positive code ends the splitting without being an error: the region check and the
        // universal variances still follow.
        if (rc != 0) {
            break;
        }
    }
    if (rc < 0) {
        return rc;
    }
    if (pivRegionModel->pivRegionList->numberOfElements() < 2) {
        return ZYRMsg::exception(-2, K, 3273);
    }
    // Taken after the last split; getNormSqDistToCentre falls back on them where a region has no
    // spread of its own.
    delete m->pivUniversalVariances;
    m->pivUniversalVariances = new ZYRArray<double>(*pivRegionModel->getUniversalVariances());
    return rc;
}

// Builds and solves the normal equations of a least-squares fit with one unknown per region: a
// sums the products phi[i] * phi[j], and b sums phi[i] * t. The weights are stored only after a
// successful solve, so an error return leaves the earlier ones in place.
short ZYRRRBFControl::computeWeights() {
    ZYRRRBFModel* m = pRBFModel;
    ZYRRRegionModel* rm = pivRegionModel;
    if (gvNumberOfRecords == -1) {
        gvNumberOfRecords = m->pivInputChain->getInputSize();
    }
    gvProgress = 0.0;
    ++gvIterationNumber;
    gvRecordNumber = 0;
    gvInfoMessageId = 3284;
    writeProgressIndicator();

    ZYRArray<ZYRRRegion*>* list = rm->pivRegionList;
    const long n = list->numberOfElements();
    const size_t un = static_cast<size_t>(n);
    std::vector<double> block(un * un, 0.0);
    std::vector<double*> a(un);
    for (size_t i = 0; i < un; ++i) {
        a[i] = block.data() + i * un;
    }
    std::vector<double> b(un, 0.0);
    std::vector<double> phi(un, 0.0);

    const short r = m->pivInputChain->rewind();
    if (r != 0) {
        ZYRMsg::exception(-2, K, 3212, std::to_string(r).c_str());
        return r;
    }
    const long kind = m->predictedKind();
    long delivered = 0;
    while (true) {
        checkProgressIndicator();
        if (!m->pivInputChain->getNextRecord()) {
            const short state = checkReadCondition(m->pivInputChain);
            if (state != 1) {
                return 2;
            }
            break;
        }
        // Counted before records of constant regions are skipped, so 3270 means that the chain
        // delivered nothing at all.
        ++delivered;
        if (rm->ivConstantRegions) {
            const ZYRRRegion* owner = rm->determineOwner();
            if (owner != nullptr && owner->ivConstant) {
                continue;
            }
        }
        double y = 0.0;
        if (kind == 0) {
            long index = 0;
            const int valid = m->pivPredictedField->getIndexValue(index);
            y = valid && index < m->ivNbPredictedValues ? 1.0 : 0.0;
        } else {
            m->checkOutlierTreatment(m->pivPredictedNumField, y);
        }
        const double t = y - m->ivPredictedMean;
        for (size_t i = 0; i < un; ++i) {
            const double d = list->get(static_cast<long>(i))->getNormSqDistToCentre();
            // The dimension must be read right after the distance, as each distance call sets it
            // anew. With phi 0.5 and 0.2 and t 4, b grows by 2 and 0.8, and a[0][1] by 0.1.
            phi[i] = gaussian(d, m->ivEffectiveDimension);
            b[i] += phi[i] * t;
        }
        for (size_t i = 0; i < un; ++i) {
            for (size_t j = 0; j < un; ++j) {
                a[i][j] += phi[i] * phi[j];
            }
        }
    }
    // A pass without a single training record has nothing to solve; it
    // must not leave the weights of an earlier pass as if they were fitted.
    if (delivered == 0) {
        return ZYRMsg::exception(-2, K, 3270);
    }

    double largest = 0.0;
    for (double v : block) {
        if (v > largest) {
            largest = v;
        }
    }
    // Regions that hardly respond to the records would make the system close to singular. With a
    // largest entry of 50 the limit is 0.05, and a region with no entry above it, from its
    // diagonal on, is left out.
    const double threshold = 0.001 * largest;
    std::vector<char> kept(un, 0);
    size_t nk = 0;
    for (size_t i = 0; i < un; ++i) {
        for (size_t j = i; j < un; ++j) {
            if (a[j][i] > threshold || a[i][j] > threshold) {
                kept[i] = 1;
                ++nk;
                break;
            }
        }
    }
    std::vector<double> w(un, 0.0);
    short s = 0;
    if (nk == un) {
        s = solveWeightEquation(a.data(), n, b.data(), w.data());
    } else {
        // Packs the rows and columns of the kept regions together: with kept 1, 0, 1 the 3 by 3
        // system shrinks to rows and columns 0 and 2.
        std::vector<double> subBlock(nk * nk, 0.0);
        std::vector<double*> sa(nk);
        std::vector<double> sb(nk, 0.0);
        size_t row = 0;
        for (size_t i = 0; i < un; ++i) {
            if (!kept[i]) {
                continue;
            }
            sa[row] = subBlock.data() + row * nk;
            size_t c = 0;
            for (size_t j = 0; j < un; ++j) {
                if (kept[j]) {
                    sa[row][c++] = a[i][j];
                }
            }
            sb[row] = b[i];
            ++row;
        }
        s = solveWeightEquation(sa.data(), static_cast<long>(nk), sb.data(), w.data());
    }
    if (s != 0) {
        ZYRMsg::exception(-2, K, 3213);
        return s;
    }
    // w holds values for the kept regions only, in list order, so next moves on just for these:
    // kept 1, 0, 1 and w 2, 5 give the weights 2, 0, 5.
    size_t next = 0;
    for (size_t i = 0; i < un; ++i) {
        list->get(static_cast<long>(i))->ivWeight = kept[i] ? w[next++] : 0.0;
    }
    return 0;
}

short ZYRRRBFControl::fit() {
    ZYRRRBFModel* m = pRBFModel;
    ZYRRRegionModel* rm = pivRegionModel;
    const double T = 16.0 * rm->pivRootRegion->ivVarianceY;
    gvPhaseId = 3283;
    if (m->ivComputeQuantiles && m->pivQuantileSortFilter != nullptr) {
        const short o = m->pivQuantileSortFilter->open(0);
        if (o < 0) {
            return o;
        }
    }
    const long pMin = m->ivMinPasses;
    // The decomposition accounts for ivMinPasses - 1 passes. The limit is tested after a weight
    // pass and its statistics pass, so this pair runs in any case: limits of 2 and 2 leave a
    // budget of 1, and the loop stops with k + 1 at 2.
    const long budget = m->ivMaxPasses - pMin + 1;
    ZYRInSampleFilter* sample = m->pivSampleFilter;
    short rc = 0;
    bool stop = false;
    long k = 1;
    while (true) {
        rc = computeWeights();
        if (rc != 0) {
            break;
        }
        ++m->ivPassCounter;
        ZYRMsg::exception(0, K, 3252, std::to_string(pMin + k).c_str());
        // The statistics pass also needs the test records, for the test errors, while the weights
        // rest on the training sample.
        if (sample != nullptr) {
            sample->getAll(1);
        }
        rc = prepareForStatistics(k + 1);
        ++m->ivPassCounter;
        if (sample != nullptr) {
            // Set back before rc is looked at, so a failed pass does not leave the filter
            // delivering all records.
            sample->getAll(0);
        }
        if (rc != 0) {
            break;
        }
        // The pass limit, region limit and accuracy only set stop, so one iteration can report
        // several reasons and still print the region errors.
        if (k + 1 >= budget) {
            ZYRMsg::exception(0, K, 3239, std::to_string(k + 1).c_str());
            stop = true;
        }
        const long regions = rm->pivRegionList->numberOfElements();
        if (regions >= m->ivMaxCenters) {
            ZYRMsg::exception(0, K, 3240, std::to_string(regions).c_str());
            stop = true;
        }
        if (rm->fitIsAccurate()) {
            ZYRMsg::exception(0, K, 3241);
            stop = true;
        }
        if (rm->pivRootRegion->isOvertrained(T)) {
            ZYRMsg::exception(0, K, 3242);
            rm->printRegionErrors();
            break;
        }
        rm->printRegionErrors();
        if (stop) {
            break;
        }
        int noSplit = 0;
        rc = rm->updateAndRefineRegions(k + 1, &noSplit);
        // A weight pass and a statistics pass are done, so k runs 1, 3, 5 and always names the
        // coming weight pass here.
        k += 2;
        if (rc != 0) {
            break;
        }
        if (noSplit) {
            // Weights for the final regions, and their statistics.
            computeWeights();
            k += 1;
            if (sample != nullptr) {
                sample->getAll(1);
            }
            rc = prepareForStatistics(k);
            break;
        }
        if (k > budget) {
            break;
        }
    }
    // A positive code from the loop does not skip the quantiles. The sort filter must be finished
    // before the quantile regions are computed, and is closed after them.
    if (rc < 0 || !m->ivComputeQuantiles || m->pivQuantileSortFilter == nullptr) {
        return rc;
    }
    const short f = m->pivQuantileSortFilter->finish();
    if (f < 0) {
        return f;
    }
    if (sample != nullptr) {
        sample->getAll(1);
    }
    rc = computeQuantileRegions();
    if (rc < 0) {
        return rc;
    }
    if (m->pivQuantileSortFilter->close() < 0) {
        return ZYRMsg::exception(-2, K, 3202);
    }
    return rc;
}
