// ZYRDCluster: a cluster of a clustering result with its Condorcet values.
#include "kernel/results/ZYRDCluster.h"

#include "kernel/results/ZYRDClusteringResult.h"

namespace {

// An empty array is treated like a missing one: both give null, so readers of the values must
// expect null. The caller owns the copy.
ZYRArray<double>* copyOrNull(const ZYRArray<double>* a) {
    return (a != nullptr && a->numberOfElements() > 0) ? new ZYRArray<double>(*a) : nullptr;
}

} // namespace

ZYRDCluster::ZYRDCluster(short& rc, const char* name, ZYRDClusteringResult* result,
                         const ZYRArray<ZYRContinuousStatistics*>* continuous,
                         const ZYRArray<ZYRDiscreteStatistics*>* discrete, ZYR_ClusterUseMode mode)
    : ZYRDBasicPartition(rc, name, result, continuous, discrete), ivUseMode(mode) {
    join(rc, result);
}

ZYRDCluster::ZYRDCluster(short& rc, const char* name, ZYRDClusteringResult* result,
                         ZYR_ClusterUseMode mode)
    : ZYRDBasicPartition(rc, name, result), ivUseMode(mode) {
    join(rc, result);
}

// The two value arrays are made even after an error. A cluster built with a negative rc enters
// neither list, so the loader can delete it without leaving a pointer behind. The lists only point
// to the cluster and do not own it.
void ZYRDCluster::join(short rc, ZYRDClusteringResult* result) {
    pivDiscrFieldCondorcetValues = new ZYRArray<double>(0.0, 2);
    pivContFieldCondorcetValues = new ZYRArray<double>(0.0, 2);
    if (rc < 0 || result == nullptr) {
        return;
    }
    if (ivUseMode == ZYR_CLUSTER_VISUAL_ONLY) {
        result->addToClustersForVisualization(this);
    } else if (ivUseMode == ZYR_CLUSTER_APPL_ONLY) {
        result->addToClustersForApplication(this);
    } else {
        // Any mode other than 1 or 2 ends here and joins both lists.
        result->addToClustersForApplication(this);
        result->addToClustersForVisualization(this);
    }
}

// The result's lists are left alone: a cluster is destroyed by its result,
// whose own parts may already be gone by then.
ZYRDCluster::~ZYRDCluster() {
    delete pivDiscrFieldCondorcetValues;
    delete pivContFieldCondorcetValues;
}

// The values are copied, so the caller keeps its array. Null or an empty array clears the stored
// values.
short ZYRDCluster::setContFieldCondorcetValues(const ZYRArray<double>* values) {
    delete pivContFieldCondorcetValues;
    pivContFieldCondorcetValues = copyOrNull(values);
    return 0;
}

short ZYRDCluster::setDiscrFieldCondorcetValues(const ZYRArray<double>* values) {
    delete pivDiscrFieldCondorcetValues;
    pivDiscrFieldCondorcetValues = copyOrNull(values);
    return 0;
}
