// ZYRRRegionModel: the binary volume decomposition of the RBF model: the tree
// of regions, the list of regions that carry a basis function, the root, and
// the quantile bands of the prediction. It refines the tree after each
// statistics pass, predicts, finds the owning leaf, judges the fit's
// accuracy and reports the region errors.
#ifndef ZYR_MINING_RBF_ZYRRREGIONMODEL_H
#define ZYR_MINING_RBF_ZYRRREGIONMODEL_H

#include "kernel/base/ZYRArray.h"
#include "mining/rbf/ZYRRVolumeDecompositionTree.h"

class ZYRRRegion;
class ZYRDPredictionResult;

class ZYRRRegionModel {
public:
    ZYRRRegionModel();
    ~ZYRRRegionModel();
    ZYRRRegionModel(const ZYRRRegionModel&) = delete;
    ZYRRRegionModel& operator=(const ZYRRRegionModel&) = delete;

    short updateAndRefineRegions(long pass, int* noSplit);
    int fitIsAccurate() const;
    double predict(int& valid, double* nearest);
    ZYRRRegion* determineOwner();
    void resetErrors();
    ZYRArray<double>* getUniversalVariances() const;
    void printRegionErrors() const;
    short initializeQuantiles();
    ZYRRRegion* determineQuantile(double value, long& band) const;
    void eliminateEmptyQuantiles();
    // Stores every region of the tree in post-order, then the quantile
    // bands. 0 or the first negative code.
    short printRegions(ZYRDPredictionResult* result) const;
    // Takes a region out of the region list: the last region moves into
    // its place.
    static void removeFromList(ZYRArray<ZYRRRegion*>* list, ZYRRRegion* region);

    ZYRRVolumeDecompositionTree pivTree;
    ZYRRVolumeDecompositionTree::Cursor pivCursor;
    ZYRRVolumeDecompositionTree::Cursor pivSecondCursor;
    ZYRRRegion* pivRootRegion = nullptr;
    ZYRArray<ZYRRRegion*>* pivRegionList = nullptr;
    long ivRegionCounter = 1;
    long ivConstantRegions = 0;
    ZYRArray<double>* pivQuantileLabels = nullptr;
    const ZYRArray<double>* pivRequestedQuantiles = nullptr;
    long ivNbQuantiles = 0;
    ZYRArray<double>* pivQuantileValues = nullptr;
    ZYRArray<double>* pivQuantileValuesBefore = nullptr;
    ZYRArray<ZYRRRegion*>* pivQuantileRegions = nullptr;
    // Set once the first split has checked the root's variances.
    int ivRootChecked = 0;
};

#endif
