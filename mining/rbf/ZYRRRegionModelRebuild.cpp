// Rebuilds the region model of a stored RBF result for a test or an
// application run: the tree from the stored parent labels (children are
// stored before their parent, child 1's subtree before child 2's), the region
// list, the weights, the vectors reordered from the result's field order
// into the model's, the quantile bands and, for a test run, the regions'
// training statistics.
#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/results/ZYRDPredictionResult.h"
#include "kernel/results/ZYRDRegion.h"
#include "kernel/stats/ZYRContinuousStatistics.h"
#include "kernel/stats/ZYRDiscreteStatistics.h"
#include "mining/rbf/ZYRRRBFModel.h"
#include "mining/rbf/ZYRRRegion.h"
#include "mining/rbf/ZYRRRegionModel.h"
#include "mining/rbf/ZYRRStatus.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int K = kRBFComponent;

// The parent label read as a number; false for a text that is no number.
bool parentNumber(const ZYRDRegion* r, long& number) {
    const char* text = r->getRegionText();
    if (text == nullptr || *text == '\0') {
        return false;
    }
    char* end = nullptr;
    number = std::strtol(text, &end, 10);
    return *end == '\0';
}

// Takes the first stored region whose parent label reads as `parent`.
ZYRDRegion* takeChild(ZYRArray<ZYRDRegion*>* regions, long parent) {
    for (long i = 0; i < regions->numberOfElements(); ++i) {
        long p = 0;
        if (parentNumber(regions->get(i), p) && p == parent) {
            return regions->removeAtPosition(i);
        }
    }
    return nullptr;
}

// Uses the same match as takeChild but leaves the list unchanged, so a leaf can be tested before
// anything is taken.
bool hasChildOf(const ZYRArray<ZYRDRegion*>* regions, long parent) {
    for (long i = 0; i < regions->numberOfElements(); ++i) {
        long p = 0;
        if (parentNumber(regions->get(i), p) && p == parent) {
            return true;
        }
    }
    return false;
}

} // namespace

// Empties the list of stored regions step by step: first the root, then the quantile bands, then
// two children at a time for a leaf already in the tree. On a negative rc the construction stops
// where it is and the model is incomplete, so the caller has to check rc before using it.
ZYRRRegionModel::ZYRRRegionModel(short& rc, const ZYRArray<long>* discretePositions,
                                 const ZYRArray<long>* categoricalPositions,
                                 const ZYRArray<long>* continuousPositions,
                                 const ZYRArray<long>* otherIndicators,
                                 const ZYRArray<long>* numericIndicators,
                                 ZYRArray<ZYRDRegion*>* regions)
    : pivCursor(pivTree), pivSecondCursor(pivTree) {
    rc = 0;
    ZYRRRBFModel* m = pRBFModel;
    // Read before anything is taken from the list, so it counts every stored region, the root and
    // the bands included.
    ivRegionCounter = regions->numberOfElements();
    pivRegionList = new ZYRArray<ZYRRRegion*>(nullptr, ivRegionCounter + 2);
    // Has to run while the bands are still in the list, because it looks for one there. It also
    // creates the band list that the loop further down fills.
    rebuildQuantileArrays(regions);
    const Layout layout{discretePositions, categoricalPositions, continuousPositions,
                        otherIndicators, numericIndicators};
    // The root is the region whose parent label is 0. It always becomes number 1, so its children
    // must carry the parent label 1.
    ZYRDRegion* stored = takeChild(regions, 0);
    if (stored == nullptr) {
        rc = ZYRMsg::exception(-2, K, 3233);
        return;
    }
    pivRootRegion = makeRegion(rc, stored, 1, layout, true);
    if (rc < 0) {
        return;
    }
    // fitIsAccurate and the error reports divide by this variance; without it a test run would
    // have no measure for its relative error.
    if (m->ivUseMode == 1) {
        pivRootRegion->ivVarianceY = storedPredictedVariance();
    }
    pivTree.addAsRoot(pivRootRegion);
    // Quantile bands carry their training statistics into a test result;
    // an application run only needs the band limits.
    long number = regions->numberOfElements();
    // The tree loop below ends only when the list is empty, so the bands have to be out of it
    // first. The index advances only past regions that stay.
    for (long i = 0; i < regions->numberOfElements();) {
        ZYRDRegion* band = regions->get(i);
        if (band->getRegionType() != ZYR_REGION_QUANTILE) {
            ++i;
            continue;
        }
        regions->removeAtPosition(i);
        if (m->ivUseMode == 1 && pivQuantileRegions != nullptr) {
            // Band numbers continue from the count of regions left after the root was taken: with
            // 9 left, the bands become 10, 11 and so on. Position -1 keeps them out of the region
            // list.
            auto* region = new ZYRRRegion(++number, -1);
            region->ivWeight = band->getRegionWeight();
            moveStatisticsFromResultIntoModel(band, region);
            pivQuantileRegions->addAsLast(region);
        }
    }
    // Each round attaches exactly two children to one leaf and shortens the list by two. A region
    // whose parent is not a leaf of the tree, or a child without its sibling, ends the loop with
    // 3233 instead of leaving it running.
    while (regions->numberOfElements() > 0) {
        long parent = 0;
        rc = setCursorToLeaf(regions, parent);
        if (rc < 0) {
            return;
        }
        for (long child = 1; child <= 2; ++child) {
            stored = takeChild(regions, parent);
            if (stored == nullptr) {
                rc = ZYRMsg::exception(-2, K, 3233);
                return;
            }
            // The stored name is the region's number, and its own children are found by it: the
            // children of the region named 4 carry the parent label 4.
            const long number = std::strtol(stored->getName(), nullptr, 10);
            ZYRRRegion* region = makeRegion(rc, stored, number, layout, false);
            if (rc < 0) {
                return;
            }
            // Adding moves the cursor it is given to the new child.
            ZYRRVolumeDecompositionTree::Cursor at = pivCursor;
            pivTree.addAsChild(at, child, region);
        }
    }
}

// Turns one stored region into a region of the model. Types 1 and 3 enter the region list and take
// part in the sum of predict, type 2 becomes a constant region, and other types get no weight
// here. The vectors are reordered before the region is created, so a refusal returns null with
// nothing to free.
ZYRRRegion* ZYRRRegionModel::makeRegion(short& rc, const ZYRDRegion* storedConst, long number,
                                        const Layout& layout, bool root) {
    auto* stored = const_cast<ZYRDRegion*>(storedConst);
    ZYRArray<double>* variances = nullptr;
    ZYRArray<double>* covariances = nullptr;
    ZYRArray<double>* centre = nullptr;
    const int type = static_cast<int>(stored->getRegionType());
    // The root needs its vectors whatever its type, because getUniversalVariances hands out the
    // root's variances for the whole model.
    if (root || type == 0 || type == 1 || type == 3) {
        rc = reorderMathArrays(stored, layout, variances, covariances, centre);
        if (rc < 0) {
            return nullptr;
        }
    }
    const bool listed = type == 1 || type == 3;
    // The position is the list's current length, the index the append below gives the region;
    // removeFromList depends on the two being equal.
    auto* region = new ZYRRRegion(number, listed ? pivRegionList->numberOfElements() : -1);
    if (listed) {
        pivRegionList->addAsLast(region);
        region->ivWeight = stored->getRegionWeight();
    } else if (type == 2) {
        // The flag on the model makes predict look for the owning leaf; without it the constant
        // would never be returned.
        region->ivWeight = stored->getRegionWeight();
        region->ivConstant = 1;
        ivConstantRegions = 1;
    }
    if (pRBFModel->ivUseMode == 1) {
        moveStatisticsFromResultIntoModel(stored, region);
    }
    // reorderMathArrays creates the three vectors together or not at all, so testing one is
    // enough. The region's own vectors are deleted and it owns the new ones from here on.
    if (variances != nullptr) {
        delete region->pivVarianceVector;
        delete region->pivCovarianceVector;
        delete region->pivCentreVector;
        region->pivVarianceVector = variances;
        region->pivCovarianceVector = covariances;
        region->pivCentreVector = centre;
    }
    return region;
}

// Leaves pivCursor on a leaf that still has stored children and returns its number. The search
// goes on from the last position and wraps round at the end of the tree. After a split the first
// candidate is therefore child 1 of the region just split, since it follows its parent in
// pre-order.
short ZYRRRegionModel::setCursorToLeaf(const ZYRArray<ZYRDRegion*>* regions, long& number) {
    if (!pivCursor.isValid()) {
        pivCursor.setToFirst(ZYRRVolumeDecompositionTree::PreOrder);
    }
    const ZYRRRegion* start = pivCursor.element();
    ZYRRVolumeDecompositionTree::Cursor root(pivTree);
    root.setToRoot();
    // With the root alone there is nothing to walk: either it has stored children or the result is
    // unusable.
    if (pivTree.numberOfSubtreeElements(root) == 1) {
        number = pivRootRegion->ivRegionNumber;
        return hasChildOf(regions, number) ? short{0} : ZYRMsg::exception(-2, K, 3233);
    }
    // The starting element is tested last, after which every leaf has been seen once. If none has
    // a stored child, the remaining regions belong to no leaf of the tree.
    do {
        if (!pivCursor.setToNext(ZYRRVolumeDecompositionTree::PreOrder)) {
            pivCursor.setToFirst(ZYRRVolumeDecompositionTree::PreOrder);
        }
        if (pivTree.isLeaf(pivCursor)) {
            number = pivCursor.element()->ivRegionNumber;
            if (hasChildOf(regions, number)) {
                return 0;
            }
        }
    } while (pivCursor.element() != start);
    return ZYRMsg::exception(-2, K, 3233);
}

// Builds a map from each component of the model's vector to its place in the stored vectors,
// checks it completely, and only then allocates and copies. The model's order is continuous
// fields, discrete numeric fields, then categorical fields, which may take several components
// each. A refusal leaves the three output pointers untouched.
short ZYRRRegionModel::reorderMathArrays(ZYRDRegion* stored, const Layout& layout,
                                         ZYRArray<double>*& variances,
                                         ZYRArray<double>*& covariances,
                                         ZYRArray<double>*& centre) {
    ZYRRRBFModel* m = pRBFModel;
    const ZYRArray<double>* sv = stored->getVariances();
    const ZYRArray<double>* sc = stored->getCoVariances();
    const ZYRArray<double>* sm = stored->getCenterCoordinates();
    const long size = m->ivVectorSize;
    const long n = sv->numberOfElements();
    // A stored vector that does not fit the model would silently give zero
    // components and wrong predictions.
    const auto refuse = [&]() {
        return ZYRMsg::exception(-2, K, 3231, stored->getName(), std::to_string(n).c_str(),
                                 std::to_string(size).c_str());
    };
    // Variances and centre must match the model's size exactly; the covariances may be shorter but
    // not longer.
    if (n != size || sm->numberOfElements() != size || sc->numberOfElements() > size) {
        return refuse();
    }
    // Entry i is the stored place of model component i. Take numeric indicators 0, 1 and other
    // indicators 2, 5 with 6 components. Continuous fields at positions 0 and 1, a discrete one at
    // position 1 and a categorical one at position 0 give the map 0, 1, 5, 2, 3, 4.
    ZYRArray<long> from(0, size + 1);
    // A missing list or a position outside it gives -1, which the checks further down turn into a
    // refusal.
    const auto at = [](const ZYRArray<long>* a, long i) {
        return a != nullptr && i >= 0 && i < a->numberOfElements() ? a->get(i) : -1L;
    };
    for (long i = 0; layout.continuous != nullptr && i < layout.continuous->numberOfElements();
         ++i) {
        from.addAsLast(at(layout.numericIndicators, layout.continuous->get(i)));
    }
    for (long j = 0; layout.discrete != nullptr && j < layout.discrete->numberOfElements(); ++j) {
        from.addAsLast(at(layout.otherIndicators, layout.discrete->get(j)));
    }
    const long nOther =
        layout.otherIndicators != nullptr ? layout.otherIndicators->numberOfElements() : 0;
    for (long k = 0; layout.categorical != nullptr && k < layout.categorical->numberOfElements();
         ++k) {
        // A categorical field covers the components from its own indicator up to the next field's
        // indicator. Without a next field, or with a negative indicator there, it runs to the end
        // of the vector.
        const long pos = layout.categorical->get(k);
        const long s = at(layout.otherIndicators, pos);
        long e = pos + 1 < nOther ? at(layout.otherIndicators, pos + 1) : -1;
        if (e < 0) {
            e = n;
        }
        if (s < 0 || e < s) {
            return refuse();
        }
        for (long c = s; c < e; ++c) {
            from.addAsLast(c);
        }
    }
    // The map must fill the model's vector exactly and every entry must lie inside the stored
    // vectors, since the copy loop reads by these entries without a check of its own.
    if (from.numberOfElements() != size) {
        return refuse();
    }
    for (long i = 0; i < size; ++i) {
        if (from.get(i) < 0 || from.get(i) >= n) {
            return refuse();
        }
    }
    variances = new ZYRArray<double>(0.0, size);
    covariances = new ZYRArray<double>(0.0, size);
    centre = new ZYRArray<double>(0.0, size);
    for (long i = 0; i < size; ++i) {
        const long f = from.get(i);
        variances->addAsLast(sv->get(f));
        centre->addAsLast(sm->get(f));
        // A shorter covariance vector is legitimate; its missing
        // components read as 0.0.
        covariances->addAsLast(f < sc->numberOfElements() ? sc->get(f) : 0.0);
    }
    return 0;
}

// Has an effect only if the model asks for quantiles. If the stored result cannot supply them, the
// request itself is switched off and pivQuantileRegions stays null, so the constructor drops any
// bands it meets.
void ZYRRRegionModel::rebuildQuantileArrays(const ZYRArray<ZYRDRegion*>* regions) {
    ZYRRRBFModel* m = pRBFModel;
    if (!m->ivComputeQuantiles) {
        return;
    }
    const ZYRDRegion* first = nullptr;
    for (long i = 0; i < regions->numberOfElements() && first == nullptr; ++i) {
        if (regions->get(i)->getRegionType() == ZYR_REGION_QUANTILE) {
            first = regions->get(i);
        }
    }
    const ZYRDPredictionResult* result = m->pivStoredResult;
    const double version = result != nullptr ? result->getVersion() : 0.0;
    // A missing array becomes an empty one, so the element counts taken below need no null test.
    const auto copy = [](const ZYRArray<double>* a) {
        return a != nullptr ? new ZYRArray<double>(*a) : new ZYRArray<double>(0.0, 1);
    };
    // Quantile data is read only from the formats that define it.
    if (first == nullptr || !(version == 2.0 || version >= 6.1 - 1e-9)) {
        ZYRMsg::exception(1, K, 3260);
        m->ivComputeQuantiles = 0;
        return;
    }
    auto* stored = const_cast<ZYRDRegion*>(first);
    delete pivQuantileLabels;
    delete pivQuantileValues;
    delete pivQuantileValuesBefore;
    // In this format the first band's vectors hold the quantile data instead of region geometry:
    // the variances are the earlier limits, the centre the labels and the covariances the current
    // limits.
    if (version == 2.0) {
        static const double defaults[] = {2, 10, 25, 50, 75, 90, 98};
        pivQuantileValuesBefore = copy(stored->getVariances());
        pivQuantileLabels = copy(stored->getCenterCoordinates());
        pivQuantileValues = copy(stored->getCoVariances());
        delete pivStoredRequested;
        pivStoredRequested = new ZYRArray<double>(0.0, 7);
        for (double d : defaults) {
            pivStoredRequested->addAsLast(d);
        }
        // Only points at the array just built; pivStoredRequested owns it.
        pivRequestedQuantiles = pivStoredRequested;
    } else {
        // Kept so that a test run writes the original quantiles again.
        pivQuantileValuesBefore = copy(result->getOriginalQuantiles());
        pivQuantileLabels = copy(result->getQuantileLabels());
        pivQuantileValues = copy(result->getQuantiles());
        pivRequestedQuantiles = pivQuantileValuesBefore;
    }
    // Labels set in the model take precedence over the stored ones. The count below is taken
    // afterwards, so it fits whichever labels are in force.
    if (m->pivQuantileOption != nullptr && m->pivQuantileLabels != nullptr) {
        delete pivQuantileLabels;
        pivQuantileLabels = new ZYRArray<double>(*m->pivQuantileLabels);
    }
    ivNbQuantiles = pivQuantileLabels->numberOfElements();
    pivQuantileRegions =
        new ZYRArray<ZYRRRegion*>(nullptr, pivQuantileValues->numberOfElements() + 1);
}

// Works only once per set of statistics: although the method is const, it resets the field's
// statistics after reading them, so that the records of the test run start from nothing.
double ZYRRRegionModel::storedPredictedVariance() const {
    ZYRRRBFModel* m = pRBFModel;
    if (m->predictedKind() != 0 && m->pivPredictedNumField != nullptr) {
        long count = 0;
        double mean = 0.0, variance = 0.0, minimum = 0.0, maximum = 0.0;
        m->pivPredictedNumField->numericStats(count, mean, variance, minimum, maximum);
        if (ZYRContinuousStatistics* s = m->pivPredictedNumField->getContinuousStatistics()) {
            s->resetAll();
        }
        return variance;
    }
    ZYRDiscreteStatistics* s =
        m->pivPredictedField != nullptr ? m->pivPredictedField->getDiscreteStatistics() : nullptr;
    if (s == nullptr) {
        return 0.0;
    }
    const ZYRArray<long>* f = s->getFrequencies();
    double S = 0.0;
    double n = 0.0;
    for (long i = 0; f != nullptr && i < f->numberOfElements(); ++i) {
        // Values with an index below ivNbPredictedValues count as 1 and the others as 0, so S is
        // both the sum and the sum of squares.
        if (i < m->ivNbPredictedValues) {
            S += static_cast<double>(f->get(i));
        }
        n += static_cast<double>(f->get(i));
    }
    s->resetAll();
    // One record or none has no variance.
    if (n <= 1.0) {
        return 0.0;
    }
    // Sample variance of that 0/1 variable. With S = 3 and n = 4 it is 3/3 - 9/12 = 0.25, the same
    // as for the values 1, 1, 1, 0.
    return S / (n - 1.0) - S * S / (n * (n - 1.0));
}

// The stored statistics lie in one continuous and one discrete list, while the region spreads them
// over several. The counters c and d run on from one list to the next, so each stored entry is
// used at most once.
void ZYRRRegionModel::moveStatisticsFromResultIntoModel(const ZYRDRegion* stored,
                                                        ZYRRRegion* region) {
    const ZYRArray<ZYRContinuousStatistics*>* cont = stored->getContinuousStatistics();
    const ZYRArray<ZYRDiscreteStatistics*>* disc = stored->getDiscreteStatistics();
    long c = 0;
    long d = 0;
    // The region keeps copies: the stored objects stay the result's.
    const auto takeCont = [&](ZYRArray<ZYRContinuousStatistics*>* list) {
        // Once the stored entries run out, or if there are none, the region keeps the statistics
        // it already has.
        for (long i = 0; list != nullptr && i < list->numberOfElements(); ++i) {
            if (cont != nullptr && c < cont->numberOfElements()) {
                delete list->get(i);
                list->replaceAtPosition(i, new ZYRContinuousStatistics(*cont->get(c++)));
            }
        }
    };
    const auto takeDisc = [&](ZYRArray<ZYRDiscreteStatistics*>* list) {
        for (long i = 0; list != nullptr && i < list->numberOfElements(); ++i) {
            if (disc != nullptr && d < disc->numberOfElements()) {
                delete list->get(i);
                list->replaceAtPosition(i, new ZYRDiscreteStatistics(*disc->get(d++)));
            }
        }
    };
    // The order of these calls decides which field receives which statistics. With two active and
    // one supplementary continuous field, stored entries 0 and 1 go to the active list and entry 2
    // to the supplementary one; swapping the calls would mix up the fields without any error.
    takeCont(region->pivContActStats);
    takeCont(region->pivContSupStats);
    takeDisc(region->pivDiscrNumActStats);
    takeDisc(region->pivCatActStats);
    takeDisc(region->pivDiscrNumSupStats);
    takeDisc(region->pivCatSupStats);
}
