// The region model of the RBF program: the decomposition tree, the region
// list, the refinement after each statistics pass, prediction and the
// quantile bands.
#include "mining/rbf/ZYRRRegionModel.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/filters/ZYROutSortFilter.h"
#include "kernel/stats/ZYRContinuousStatistics.h"
#include "mining/rbf/ZYRRRBFModel.h"
#include "mining/rbf/ZYRRRegion.h"
#include "mining/rbf/ZYRRStatus.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr int K = kRBFComponent;

std::string dec(long v) {
    return std::to_string(v);
}

// Returns -1.0 when the root has no test records or its variance is not above zero, so no division
// by zero happens; the negated comparison also catches a NaN variance. Otherwise the mean squared
// test error is divided by the variance before the root is taken: a sum of 8 over 2 records with
// variance 4 gives 25 * sqrt(1) = 25.
double relativeTestError(const ZYRRRegion* root) {
    const double v = root->ivVarianceY;
    if (root->ivTestCount == 0 || !(v > 0.0)) {
        return -1.0;
    }
    return 25 * std::sqrt(root->testSquaredErrorSum() / root->ivTestCount / v);
}

// Removes element i and keeps every other value, a 0.0 at the end included
// (the array's own removal drops trailing initial values).
void removeValue(ZYRArray<double>* values, long i) {
    // Builds the shortened copy first and then assigns it back, so pointers to the array object
    // stay valid. An index that matches no element leaves the values as they were.
    ZYRArray<double> kept(0.0, values->numberOfElements());
    for (long k = 0; k < values->numberOfElements(); ++k) {
        if (k != i) {
            kept.addAsLast(values->get(k));
        }
    }
    *values = kept;
}

} // namespace

// Starts the tree and the list with the same root object, number 1 at list position 0. Both
// cursors are bound to pivTree, which is declared before them and therefore exists when they are
// built.
ZYRRRegionModel::ZYRRRegionModel() : pivCursor(pivTree), pivSecondCursor(pivTree) {
    ZYRRRBFModel* m = pRBFModel;
    // The maximum number of centres bounds the splitting; the list grows with
    // the regions made, so a large bound reserves no memory of its own.
    const long reserve = m->ivMaxCenters > 0 && m->ivMaxCenters < 4096 ? m->ivMaxCenters : 4096;
    pivRegionList = new ZYRArray<ZYRRRegion*>(nullptr, 2 * reserve);
    pivRootRegion = new ZYRRRegion(1, 0);
    ivRegionCounter = 1;
    pivTree.addAsRoot(pivRootRegion);
    pivRegionList->addAsLast(pivRootRegion);
    if (m->ivComputeQuantiles) {
        // Borrowed from the model, unlike the labels below, which are copied because
        // eliminateEmptyQuantiles shortens them.
        pivRequestedQuantiles = m->pivQuantileLimits;
        const ZYRArray<double>* labels =
            m->pivQuantileLabels != nullptr ? m->pivQuantileLabels : m->pivQuantileLimits;
        if (labels != nullptr) {
            pivQuantileLabels = new ZYRArray<double>(*labels);
            ivNbQuantiles = pivQuantileLabels->numberOfElements();
        }
    }
}

// Children go before their parents in post-order. The bands are not in the tree and need their own
// loop. pivRequestedQuantiles is left alone, since it only points at an array owned elsewhere or
// at one of the members deleted here.
ZYRRRegionModel::~ZYRRRegionModel() {
    pivTree.allElementsDo(deleteRegion, nullptr, ZYRRVolumeDecompositionTree::PostOrder);
    delete pivRegionList;
    delete pivQuantileLabels;
    for (long i = 0; pivQuantileRegions != nullptr && i < pivQuantileRegions->numberOfElements();
         ++i) {
        delete pivQuantileRegions->get(i);
    }
    delete pivQuantileRegions;
    delete pivQuantileValues;
    delete pivQuantileValuesBefore;
    delete pivStoredRequested;
}

// Relies on ivListPosition being the region's index in the list, which makes removal possible
// without a search. With A, B, C, D and B removed, D moves to position 1 and its ivListPosition
// becomes 1. The order of the list is not kept.
void ZYRRRegionModel::removeFromList(ZYRArray<ZYRRRegion*>* list, ZYRRRegion* region) {
    const long pos = region->ivListPosition;
    // A region that is not where its position says is only marked as unlisted. A second call for
    // the same region therefore ends here, because its position is already -1.
    if (list == nullptr || pos < 0 || pos >= list->numberOfElements() || list->get(pos) != region) {
        region->ivListPosition = -1;
        return;
    }
    const long last = list->numberOfElements() - 1;
    if (pos != last) {
        ZYRRRegion* moved = list->get(last);
        list->replaceAtPosition(pos, moved);
        moved->ivListPosition = pos;
    }
    list->setNumberOfElements(last);
    list->putAtPosition(last, nullptr);
    region->ivListPosition = -1;
}

// Visits each leaf once and either cuts it together with its sibling, closes it by setting
// ivCollecting to 0, or splits it in two. noSplit stays 1 unless at least one leaf was split.
// Returns 0, or a negative code as soon as the root proves unusable or a child cannot be built.
short ZYRRRegionModel::updateAndRefineRegions(long pass, int* noSplit) {
    ZYRRRBFModel* m = pRBFModel;
    *noSplit = 1;
    // The leaves that exist now, in post-order; regions a cut deletes are
    // dropped from the walk, regions made by a split are not visited.
    std::vector<std::pair<ZYRRRegion*, long>> leaves;
    {
        ZYRRVolumeDecompositionTree::Cursor c(pivTree);
        for (c.setToFirst(ZYRRVolumeDecompositionTree::PostOrder); c.isValid();
             c.setToNext(ZYRRVolumeDecompositionTree::PostOrder)) {
            if (pivTree.isLeaf(c)) {
                // The number is saved beside the pointer because a cut may delete the region
                // before its turn; the removed set is then asked by number, without touching the
                // deleted object.
                leaves.emplace_back(c.element(), c.element()->ivRegionNumber);
            }
        }
    }
    std::unordered_set<long> removed;
    // Finds a region by its address and leaves pivCursor on it, which the cut and the split below
    // both rely on.
    auto locate = [&](const ZYRRRegion* r) {
        ZYRRVolumeDecompositionTree::Cursor& c = pivCursor;
        for (c.setToFirst(ZYRRVolumeDecompositionTree::PreOrder); c.isValid();
             c.setToNext(ZYRRVolumeDecompositionTree::PreOrder)) {
            if (c.element() == r) {
                return 1;
            }
        }
        return 0;
    };
    struct CutContext {
        ZYRArray<ZYRRRegion*>* list;
        std::unordered_set<long>* removed;
    };
    // The number has to be recorded before the call that deletes the region.
    auto cutOne = [](ZYRRRegion*& region, void* context) {
        auto* ctx = static_cast<CutContext*>(context);
        ctx->removed->insert(region->ivRegionNumber);
        return inactivateAndDeleteRegion(region, ctx->list);
    };

    const double inOut = static_cast<double>(m->ivOutCount) / (m->ivInCount * 5.0);
    for (const auto& [region, number] : leaves) {
        if (removed.count(number) != 0) {
            continue;
        }
        if (region->ivCollecting == 0) {
            continue;
        }
        const long nTrain = region->ivTrainCount;
        const long nTest = region->ivTestCount;
        const bool tooSmall = nTrain < m->ivMinRegionSize;
        const bool thinTest =
            pass > 1 && (nTest == 0 || static_cast<double>(nTest) / nTrain < inOut);
        if (tooSmall || thinTest) {
            // The root is never cut. It also stays collecting, so a later pass looks at it again.
            if (region == pivRootRegion) {
                continue;
            }
            if (tooSmall) {
                ZYRMsg::exception(0, K, 3243, dec(number).c_str(), dec(nTrain).c_str());
            }
            if (pass > 0 && thinTest) {
                ZYRMsg::exception(0, K, 3248, dec(number).c_str());
            }
            if (!locate(region)) {
                continue;
            }
            pivCursor.setToParent();
            // Cutting here would remove both children of the root and leave no decomposition, so
            // the refinement ends with an error instead.
            if (pivCursor.element() == pivRootRegion) {
                return ZYRMsg::exception(-2, K, 3274);
            }
            CutContext ctx{pivRegionList, &removed};
            // Both children of the parent go, including everything below a sibling that was split
            // earlier, so that an inner region never keeps just one child. The regions are deleted
            // while the tree can still be walked, and only then are the nodes removed. The parent
            // becomes a leaf again, but it is not in the collected leaves and is not visited in
            // this pass.
            for (long child = 1; child <= 2; ++child) {
                pivSecondCursor = pivCursor;
                if (pivSecondCursor.setToChild(child)) {
                    pivTree.allElementsDo(cutOne, &ctx, ZYRRVolumeDecompositionTree::PostOrder,
                                          &pivSecondCursor);
                    pivTree.removeSubtree(pivCursor, child);
                }
            }
            continue;
        }
        region->combineSums();
        // Done once per model, for the first leaf that gets this far. The root's variance of the
        // predicted value is the divisor of the relative error, so neither it nor a component
        // variance of the root may be zero or NaN.
        if (!ivRootChecked) {
            ivRootChecked = 1;
            if (!(pivRootRegion->ivVarianceY > 0.0)) {
                return ZYRMsg::exception(-2, K, 3237);
            }
            for (long i = 0; i < m->ivVectorSize; ++i) {
                if (!(pivRootRegion->pivVarianceVector->get(i) > 0.0)) {
                    return ZYRMsg::exception(-2, K, 3236, dec(i).c_str());
                }
            }
        }
        // All values are equal, so the leaf answers with a constant: its mean as an offset from
        // ivPredictedMean. With a sum of 60 over 20 records and a predicted mean of 2.5 the weight
        // is 0.5. It leaves the region list so that predict does not add it to the sum as well.
        if (region->ivVarianceY == 0.0) {
            region->ivConstant = 1;
            region->ivWeight =
                (region->ivCount > 0 ? region->ivSumY / region->ivCount : 0.0) - m->ivPredictedMean;
            ivConstantRegions = 1;
            removeFromList(pivRegionList, region);
            ZYRMsg::exception(0, K, 3234, dec(number).c_str());
            region->ivCollecting = 0;
            continue;
        }
        // Two children of the minimum size need twice that many records. With a minimum of 30, a
        // leaf of 29 is cut above, one of 30 to 59 is kept but closed here, and one of 60 or more
        // may be split.
        if (nTrain < 2 * m->ivMinRegionSize) {
            ZYRMsg::exception(0, K, 3243, dec(number).c_str(), dec(nTrain).c_str());
            region->ivCollecting = 0;
            continue;
        }
        if (pass > 0 && region->toBeSplit(pivRootRegion->ivVarianceY) == 0) {
            region->ivCollecting = 0;
            continue;
        }
        if (!locate(region)) {
            continue;
        }
        for (long child = 1; child <= 2; ++child) {
            // Numbers come from a counter that never goes down, so the number of a cut region is
            // not given out again; the first split of a new model makes regions 2 and 3. The
            // position is the list's length before the append, which is the index the child
            // receives.
            const long childNumber = ++ivRegionCounter;
            const long position = pivRegionList->numberOfElements();
            ZYRRRegion* made = nullptr;
            if (pass < 0) {
                made = new ZYRRRegion(region, childNumber, position);
            } else {
                short rc = 0;
                made = new ZYRRRegion(rc, region, child, childNumber, position);
                if (rc < 0) {
                    delete made;
                    return rc;
                }
            }
            // The insertion gets a copy of the cursor, so pivCursor stays on the parent for the
            // second child.
            ZYRRVolumeDecompositionTree::Cursor at = pivCursor;
            pivTree.addAsChild(at, child, made);
            pivRegionList->addAsLast(made);
        }
        *noSplit = 0;
        region->ivCollecting = 0;
    }
    ZYRMsg::updateStatusMessage(3296, dec(pivRegionList->numberOfElements()).c_str());
    return 0;
}

// Answers 0 when there is nothing to judge, and in that case leaves gvQualityValue as it was. An
// error equal to ivAccuracy still counts as accurate.
int ZYRRRegionModel::fitIsAccurate() const {
    const ZYRRRegion* root = pivRootRegion;
    const double v = root->ivVarianceY;
    if (root->ivTestCount == 0 || !(v > 0.0)) {
        return 0;
    }
    const double r = relativeTestError(root);
    gvQualityValue = r / 100;
    return r > pRBFModel->ivAccuracy ? 0 : 1;
}

// Restarts the shared pivCursor at the root, so a position it held before the call is lost.
ZYRRRegion* ZYRRRegionModel::determineOwner() {
    pivCursor.setToRoot();
    return pivTree.determineOwner(pivCursor);
}

// Returns the weight of the owning leaf if that leaf is constant, otherwise the weighted sum of
// the basis functions of all listed regions. Callers have to look at valid first: with 0 the
// result is -DBL_MAX and no prediction. nearest may be null.
double ZYRRRegionModel::predict(int& valid, double* nearest) {
    ZYRRRBFModel* m = pRBFModel;
    valid = 1;
    ZYRRRegion* owner = nullptr;
    // The owning leaf matters only if it can be constant, so the walk down the tree is saved for
    // models without such a leaf.
    if (ivConstantRegions) {
        owner = determineOwner();
    } else {
        m->setEffectiveDimensions();
    }
    // At least a quarter of the vector must be effective: 4 of 16 components are enough, 3 of 16
    // are not.
    if (m->ivVectorSize <= 0 ||
        static_cast<float>(m->ivEffectiveDimension) / static_cast<float>(m->ivVectorSize) < 0.25f) {
        valid = 0;
        if (nearest != nullptr) {
            *nearest = DBL_MAX;
        }
        return -DBL_MAX;
    }
    if (owner != nullptr && owner->ivConstant) {
        if (nearest != nullptr) {
            *nearest = 0.0;
        }
        return owner->ivWeight;
    }
    double best = DBL_MAX;
    double sum = 0.0;
    // An empty list gives a sum of 0.0 and leaves best at DBL_MAX.
    for (long i = 0; i < pivRegionList->numberOfElements(); ++i) {
        ZYRRRegion* r = pivRegionList->get(i);
        double d = 0.0;
        const double phi = r->rbf(&d);
        sum += phi * r->ivWeight;
        best = d < best ? d : best;
    }
    if (nearest != nullptr) {
        *nearest = best;
    }
    return sum;
}

void ZYRRRegionModel::resetErrors() {
    pivTree.allElementsDo(resetRegionErrors, nullptr, ZYRRVolumeDecompositionTree::PreOrder);
}

// Hands out the root's own array, not a copy; it stays owned by the root region.
ZYRArray<double>* ZYRRRegionModel::getUniversalVariances() const {
    return pivRootRegion->pivVarianceVector;
}

void ZYRRRegionModel::printRegionErrors() const {
    const double v = pivRootRegion->ivVarianceY;
    ZYRRVolumeDecompositionTree::Cursor c(pivTree);
    for (c.setToFirst(ZYRRVolumeDecompositionTree::PostOrder); c.isValid();
         c.setToNext(ZYRRVolumeDecompositionTree::PostOrder)) {
        // The root is left out here and printed after the loop, so a tree of the root alone prints
        // it once.
        if (pivTree.isLeaf(c) && c.element() != pivRootRegion) {
            c.element()->printErrors(v);
        }
    }
    pivRootRegion->printErrors(v);
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", relativeTestError(pivRootRegion));
    ZYRMsg::updateStatusMessage(3295, text);
}

// Can be called again, since the previous values and bands are freed first. The limits are
// computed only in use mode 0.
short ZYRRRegionModel::initializeQuantiles() {
    ZYRRRBFModel* m = pRBFModel;
    if (m->ivUseMode == 0 && m->pivQuantileSortFilter != nullptr && pivQuantileLabels != nullptr) {
        delete pivQuantileValues;
        pivQuantileValues =
            m->pivQuantileSortFilter->GetQuantiles(m->pivQuantileField, pivQuantileLabels);
    }
    for (long i = 0; pivQuantileRegions != nullptr && i < pivQuantileRegions->numberOfElements();
         ++i) {
        delete pivQuantileRegions->get(i);
    }
    delete pivQuantileRegions;
    pivQuantileRegions = new ZYRArray<ZYRRRegion*>(nullptr, ivNbQuantiles + 1);
    // One band more than there are limits: 3 limits make 4 bands, the last for values above the
    // highest limit. Position -1 keeps the bands out of the region list.
    for (long i = 0; i <= ivNbQuantiles; ++i) {
        pivQuantileRegions->addAsLast(new ZYRRRegion(++ivRegionCounter, -1));
    }
    return 0;
}

// Sets band to the first limit that is not below the value, or to the number of limits if the
// value exceeds them all. With limits 10, 20 and 30, the value 10 is in band 0, 10.5 in band 1 and
// 31 in band 3. Use mode 2 gets the band number but no region; an unknown mode leaves band
// untouched.
ZYRRRegion* ZYRRRegionModel::determineQuantile(double value, long& band) const {
    const long useMode = pRBFModel->ivUseMode;
    if (useMode < 0 || useMode > 2) {
        return nullptr;
    }
    const long n = pivQuantileValues != nullptr ? pivQuantileValues->numberOfElements() : 0;
    band = n;
    for (long i = 0; i < n; ++i) {
        if (!(value > pivQuantileValues->get(i))) {
            band = i;
            break;
        }
    }
    if (useMode == 2 || pivQuantileRegions == nullptr) {
        return nullptr;
    }
    return pivQuantileRegions->get(band);
}

// Drops the bands that lack training or test records, after saving the full set of limits in
// pivQuantileValuesBefore. The index stays put after a removal because the next band has moved
// into that place.
void ZYRRRegionModel::eliminateEmptyQuantiles() {
    if (pivQuantileRegions == nullptr) {
        return;
    }
    delete pivQuantileValuesBefore;
    pivQuantileValuesBefore =
        pivQuantileValues != nullptr ? new ZYRArray<double>(*pivQuantileValues) : nullptr;
    long i = 0;
    while (i < pivQuantileRegions->numberOfElements()) {
        ZYRRRegion* r = pivQuantileRegions->get(i);
        if (r->ivTrainCount != 0 && r->ivTestCount != 0) {
            ++i;
            continue;
        }
        delete r;
        pivQuantileRegions->removeAtPosition(i);
        --ivNbQuantiles;
        // A band that is not the last hands its range to the next one by
        // losing its upper boundary; the last loses its lower boundary.
        const bool last = i == pivQuantileRegions->numberOfElements();
        // With limits 25, 50, 75, losing band 1 removes 50 and the next band then starts at 25;
        // losing band 3 removes 75 and band 2 becomes open at the top. If the only band goes, the
        // boundary is -1 and nothing is removed.
        const long boundary = last ? i - 1 : i;
        if (boundary >= 0) {
            if (pivQuantileLabels != nullptr) {
                removeValue(pivQuantileLabels, boundary);
            }
            if (pivQuantileValues != nullptr) {
                removeValue(pivQuantileValues, boundary);
            }
        }
    }
}

// The post-order matters to the rebuild of a stored model: it takes the first region with a given
// parent label as child 1, so another order could swap the children.
short ZYRRRegionModel::printRegions(ZYRDPredictionResult* result) const {
    const double v = pivRootRegion->ivVarianceY;
    ZYRRVolumeDecompositionTree::Cursor c(pivTree);
    for (c.setToFirst(ZYRRVolumeDecompositionTree::PostOrder); c.isValid();
         c.setToNext(ZYRRVolumeDecompositionTree::PostOrder)) {
        const ZYRRRegion* region = c.element();
        short rc = 0;
        if (region == pivRootRegion) {
            rc = region->printOneRegion(result, 0, -1, v, 0, 0);
        } else {
            ZYRRVolumeDecompositionTree::Cursor parent = c;
            parent.setToParent();
            rc = region->printOneRegion(result, pivTree.isLeaf(c), parent.element()->ivRegionNumber,
                                        v, 0, 0);
        }
        if (rc < 0) {
            return rc;
        }
    }
    short rc = 0;
    const long bands = pivQuantileRegions != nullptr ? pivQuantileRegions->numberOfElements() : 0;
    for (long i = 0; i < bands; ++i) {
        // The outer bands are closed with 0 and 100. Labels 25 and 50 give the ranges 0 to 25, 25
        // to 50 and 50 to 100; fractions of a label are cut off.
        const long lower = i == 0 ? 0 : static_cast<long>(pivQuantileLabels->get(i - 1));
        const long upper = i == bands - 1 ? 100 : static_cast<long>(pivQuantileLabels->get(i));
        rc = pivQuantileRegions->get(i)->printOneRegion(result, 0, -4, v, lower, upper);
    }
    return rc;
}
