// ZYRDCluster: one cluster of a clustering result, a partition with the
// Condorcet values of the cluster and of each of its fields, and the use
// mode that says whether the cluster serves application, visualization or
// both.
#ifndef ZYR_KERNEL_RESULTS_ZYRDCLUSTER_H
#define ZYR_KERNEL_RESULTS_ZYRDCLUSTER_H

#include "kernel/base/ZYRArray.h"
#include "kernel/results/ZYRDBasicPartition.h"

class ZYRDClusteringResult;

// Where a cluster is used; any other value counts as both.
enum ZYR_ClusterUseMode : int {
    ZYR_CLUSTER_APPL_AND_VISUAL = 0,
    ZYR_CLUSTER_VISUAL_ONLY = 1,
    ZYR_CLUSTER_APPL_ONLY = 2
};

class ZYRDCluster : public ZYRDBasicPartition {
public:
    // The cluster with copies of the given statistics; it joins the
    // result's application and visualization lists by its use mode when it
    // was built without error.
    ZYRDCluster(short& rc, const char* name, ZYRDClusteringResult* result,
                const ZYRArray<ZYRContinuousStatistics*>* continuous,
                const ZYRArray<ZYRDiscreteStatistics*>* discrete, ZYR_ClusterUseMode mode);
    // The same with empty statistics of the result's fields.
    ZYRDCluster(short& rc, const char* name, ZYRDClusteringResult* result, ZYR_ClusterUseMode mode);
    ~ZYRDCluster() override;

    short setContFieldCondorcetValues(const ZYRArray<double>* values);
    short setDiscrFieldCondorcetValues(const ZYRArray<double>* values);

    double getCondorcetValue() const { return ivCondorcetValue; }
    void setCondorcetValue(double value) { ivCondorcetValue = value; }
    const ZYRArray<double>* getContFieldCondorcetValues() const {
        return pivContFieldCondorcetValues;
    }
    const ZYRArray<double>* getDiscrFieldCondorcetValues() const {
        return pivDiscrFieldCondorcetValues;
    }
    ZYR_ClusterUseMode getUseMode() const { return ivUseMode; }

private:
    friend class ZYRDClusteringResult;

    void join(short rc, ZYRDClusteringResult* result);

    double ivCondorcetValue = 0.0;
    ZYRArray<double>* pivDiscrFieldCondorcetValues = nullptr;
    ZYRArray<double>* pivContFieldCondorcetValues = nullptr;
    ZYR_ClusterUseMode ivUseMode = ZYR_CLUSTER_APPL_AND_VISUAL;
};

#endif
