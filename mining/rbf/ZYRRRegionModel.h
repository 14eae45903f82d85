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
class ZYRDRegion;

class ZYRRRegionModel {
public:
    ZYRRRegionModel();
    // Rebuilds the model of a stored result: for the model's active
    // discrete numeric, categorical and continuous fields their positions
    // in the result's non-numeric and numeric field lists, the result's
    // indicator lists of those two lists, and its stored regions, which it
    // takes from the list. rc 0 or negative.
    ZYRRRegionModel(short& rc, const ZYRArray<long>* discretePositions,
                    const ZYRArray<long>* categoricalPositions,
                    const ZYRArray<long>* continuousPositions,
                    const ZYRArray<long>* otherIndicators, const ZYRArray<long>* numericIndicators,
                    ZYRArray<ZYRDRegion*>* regions);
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
    ZYRArray<double>* pivStoredRequested = nullptr;
    struct Layout {
        const ZYRArray<long>* discrete;
        const ZYRArray<long>* categorical;
        const ZYRArray<long>* continuous;
        const ZYRArray<long>* otherIndicators;
        const ZYRArray<long>* numericIndicators;
    };
    // Quantile labels, values and the band list of a stored result; 3260
    // and quantiles off where it has none.
    void rebuildQuantileArrays(const ZYRArray<ZYRDRegion*>* regions);
    // Test runs: the root's variance of the predicted value from the stored
    // statistics of the predicted field, which are then reset.
    double storedPredictedVariance() const;
    short setCursorToLeaf(const ZYRArray<ZYRDRegion*>* regions, long& number);
    short reorderMathArrays(ZYRDRegion* stored, const Layout& layout, ZYRArray<double>*& variances,
                            ZYRArray<double>*& covariances, ZYRArray<double>*& centre);
    ZYRRRegion* makeRegion(short& rc, const ZYRDRegion* stored, long number, const Layout& layout,
                           bool root);

    // Test runs: the stored region's statistics of the active and
    // supplementary fields replace the region's own.
    static void moveStatisticsFromResultIntoModel(const ZYRDRegion* stored, ZYRRRegion* region);

    // Set once the first split has checked the root's variances.
    int ivRootChecked = 0;
};

#endif
