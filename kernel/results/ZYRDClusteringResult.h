// ZYRDClusteringResult: the result file of demographic and neural
// clustering. On top of the per-field statistics of its clusters it keeps
// the field weights and value weighting types of the run, the similarity of
// every pair of clusters, the distance units and Condorcet values of the
// fields, the accuracy, the number of passes and the global Condorcet value.
//
// The clusters are the partitions of the statistics result, which owns
// them; the application and visualization lists only point to them.
// Clusters taken out by removeEmptyClusters stay alive, unwritten, until
// the result goes, because those lists may still point to them.
#ifndef ZYR_KERNEL_RESULTS_ZYRDCLUSTERINGRESULT_H
#define ZYR_KERNEL_RESULTS_ZYRDCLUSTERINGRESULT_H

#include "kernel/base/ZYRArray.h"
#include "kernel/base/ZYRMatrix.h"
#include "kernel/results/ZYRDBasicDescrStatsResult.h"
#include "kernel/results/ZYRDCluster.h"

#include <fstream>
#include <istream>
#include <ostream>

// Value weighting of a field, as the clustering parameters number it; the
// result only carries the integers.
enum ZYR_WeightingType : int {};

std::istream& operator>>(std::istream& is, ZYR_WeightingType& type);

class ZYRDClusteringResult : public ZYRDBasicDescrStatsResult {
public:
    // A new result to be filled and saved; no file access. No file name:
    // 2024.
    ZYRDClusteringResult(short& rc, const char* name, const char* resultFile);
    // Loads the whole file: body, rest and embedded data.
    ZYRDClusteringResult(short& rc, const char* resultFile);
    // Opens the file on the caller's stream and reads the body only; the
    // stream is left right behind it.
    ZYRDClusteringResult(short& rc, const char* resultFile, std::ifstream& in);
    ~ZYRDClusteringResult() override;

    short setContFieldWeights(const ZYRArray<double>* weights);
    short setDiscrFieldWeights(const ZYRArray<double>* weights);
    short setContFieldDistanceUnits(const ZYRArray<double>* units);
    short setDiscrFieldDistanceUnits(const ZYRArray<double>* units);
    short setContFieldCondorcetValues(const ZYRArray<double>* values);
    short setDiscrFieldCondorcetValues(const ZYRArray<double>* values);
    short setContValueWeightingTypes(const ZYRArray<ZYR_WeightingType>* types);
    short setDiscrValueWeightingTypes(const ZYRArray<ZYR_WeightingType>* types);
    short setAccuracy(double accuracy);
    // n above 0, else 2079 and the old value stays.
    short setNbOfPasses(long n);
    // 2080 for a matrix not marked symmetric, 2081 for fewer rows than
    // visualization clusters.
    short setClusterSimilarities(const ZYRMatrix<double>& similarities);

    void addToClustersForApplication(ZYRDCluster* cluster);
    void addToClustersForVisualization(ZYRDCluster* cluster);
    // Takes every cluster with a frequency below 1 out of the partitions.
    void removeEmptyClusters();

    // Header, body, rest and embedded data through a file beside the
    // result, which replaces it only when everything was written.
    short save() const;
    // Header and body into the caller's stream.
    short saveResults(std::ostream& os) const;
    short loadResults(std::istream& is);
    short loadResultsV1(std::istream& is, long version);

    const ZYRMatrix<double>& getClusterSimilarities() const { return ivClusterSimilarities; }
    const ZYRArray<double>* getContFieldDistanceUnits() const { return pivContFieldDistanceUnits; }
    const ZYRArray<double>* getDiscrFieldDistanceUnits() const {
        return pivDiscrFieldDistanceUnits;
    }
    const ZYRArray<double>* getDiscrFieldCondorcetValues() const {
        return pivDiscrFieldCondorcetValues;
    }
    const ZYRArray<double>* getContFieldCondorcetValues() const {
        return pivContFieldCondorcetValues;
    }
    const ZYRArray<ZYRDCluster*>* getClustersForApplication() const {
        return pivClustersForApplication;
    }
    const ZYRArray<ZYRDCluster*>* getClustersForVisualization() const {
        return pivClustersForVisualization;
    }
    long getNbOfPasses() const { return ivNbOfPasses; }
    double getAccuracy() const { return ivAccuracy; }
    double getGlobalCondorcetValue() const { return ivGlobalCondorcetValue; }
    void setGlobalCondorcetValue(double value) { ivGlobalCondorcetValue = value; }
    const ZYRArray<double>* getDiscrFieldWeights() const { return pivDiscrFieldWeights; }
    const ZYRArray<double>* getContFieldWeights() const { return pivContFieldWeights; }
    const ZYRArray<ZYR_WeightingType>* getDiscrValueWeightingTypes() const {
        return pivDiscrValueWeightingTypes;
    }
    const ZYRArray<ZYR_WeightingType>* getContValueWeightingTypes() const {
        return pivContValueWeightingTypes;
    }

private:
    friend class ZYRDClassificationResult;

    void clearMembers();
    short checkTexts() const;
    // Keyword line, statistics body and the clustering data.
    short writeBodyTo(std::ostream& os) const;

    ZYRMatrix<double> ivClusterSimilarities;
    ZYRArray<double>* pivContFieldDistanceUnits = nullptr;
    ZYRArray<double>* pivDiscrFieldDistanceUnits = nullptr;
    ZYRArray<double>* pivDiscrFieldCondorcetValues = nullptr;
    ZYRArray<double>* pivContFieldCondorcetValues = nullptr;
    ZYRArray<ZYRDCluster*>* pivClustersForApplication = nullptr;
    ZYRArray<ZYRDCluster*>* pivClustersForVisualization = nullptr;
    long ivNbOfPasses = 0;
    double ivAccuracy = 0.0;
    double ivGlobalCondorcetValue = 0.0;
    ZYRArray<double>* pivDiscrFieldWeights = nullptr;
    ZYRArray<double>* pivContFieldWeights = nullptr;
    ZYRArray<ZYR_WeightingType>* pivDiscrValueWeightingTypes = nullptr;
    ZYRArray<ZYR_WeightingType>* pivContValueWeightingTypes = nullptr;
    ZYRArray<ZYRDBasicPartition*>* pivRemovedClusters = nullptr;
};

#endif
