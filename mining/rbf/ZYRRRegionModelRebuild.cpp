// Rebuilds the region model of a stored RBF result for an application run:
// the tree from the stored parent labels (children are stored before their
// parent, child 1's subtree before child 2's), the region list, the weights
// and the vectors reordered from the result's field order into the model's.
#include "kernel/base/ZYRMsg.h"
#include "kernel/results/ZYRDRegion.h"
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

ZYRRRegionModel::ZYRRRegionModel(short& rc, const ZYRArray<long>* discretePositions,
                                 const ZYRArray<long>* categoricalPositions,
                                 const ZYRArray<long>* continuousPositions,
                                 const ZYRArray<long>* otherIndicators,
                                 const ZYRArray<long>* numericIndicators,
                                 ZYRArray<ZYRDRegion*>* regions)
    : pivCursor(pivTree), pivSecondCursor(pivTree) {
    rc = 0;
    ZYRRRBFModel* m = pRBFModel;
    ivRegionCounter = regions->numberOfElements();
    pivRegionList = new ZYRArray<ZYRRRegion*>(nullptr, ivRegionCounter + 2);
    // Quantile bands are not rebuilt: their stored regions are dropped.
    if (m->ivComputeQuantiles) {
        ZYRMsg::exception(1, K, 3260);
        m->ivComputeQuantiles = 0;
    }
    for (long i = regions->numberOfElements() - 1; i >= 0; --i) {
        if (regions->get(i)->getRegionType() == ZYR_REGION_QUANTILE) {
            regions->removeAtPosition(i);
        }
    }
    const Layout layout{discretePositions, categoricalPositions, continuousPositions,
                        otherIndicators, numericIndicators};
    ZYRDRegion* stored = takeChild(regions, 0);
    if (stored == nullptr) {
        rc = ZYRMsg::exception(-2, K, 3233);
        return;
    }
    pivRootRegion = makeRegion(rc, stored, 1, layout, true);
    if (rc < 0) {
        return;
    }
    pivTree.addAsRoot(pivRootRegion);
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

ZYRRRegion* ZYRRRegionModel::makeRegion(short& rc, const ZYRDRegion* storedConst, long number,
                                        const Layout& layout, bool root) {
    auto* stored = const_cast<ZYRDRegion*>(storedConst);
    ZYRArray<double>* variances = nullptr;
    ZYRArray<double>* covariances = nullptr;
    ZYRArray<double>* centre = nullptr;
    const int type = static_cast<int>(stored->getRegionType());
    if (root || type == 0 || type == 1 || type == 3) {
        rc = reorderMathArrays(stored, layout, variances, covariances, centre);
        if (rc < 0) {
            return nullptr;
        }
    }
    const bool listed = type == 1 || type == 3;
    auto* region = new ZYRRRegion(number, listed ? pivRegionList->numberOfElements() : -1);
    if (listed) {
        pivRegionList->addAsLast(region);
        region->ivWeight = stored->getRegionWeight();
    } else if (type == 2) {
        region->ivWeight = stored->getRegionWeight();
        region->ivConstant = 1;
        ivConstantRegions = 1;
    }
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

short ZYRRRegionModel::setCursorToLeaf(const ZYRArray<ZYRDRegion*>* regions, long& number) {
    if (!pivCursor.isValid()) {
        pivCursor.setToFirst(ZYRRVolumeDecompositionTree::PreOrder);
    }
    const ZYRRRegion* start = pivCursor.element();
    ZYRRVolumeDecompositionTree::Cursor root(pivTree);
    root.setToRoot();
    if (pivTree.numberOfSubtreeElements(root) == 1) {
        number = pivRootRegion->ivRegionNumber;
        return hasChildOf(regions, number) ? short{0} : ZYRMsg::exception(-2, K, 3233);
    }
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
    if (n != size || sm->numberOfElements() != size || sc->numberOfElements() > size) {
        return refuse();
    }
    ZYRArray<long> from(0, size + 1);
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
