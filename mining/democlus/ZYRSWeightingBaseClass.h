// Value weights of one field: per value (or bucket) a value weight
// (probability weighting) or an information and an anti-information weight
// (information weighting), derived from how probable it is that a member of
// the whole population is similar to that value.
#ifndef ZYR_MINING_DEMOCLUS_ZYRSWEIGHTINGBASECLASS_H
#define ZYR_MINING_DEMOCLUS_ZYRSWEIGHTINGBASECLASS_H

#include "kernel/base/ZYRArray.h"
#include "kernel/results/ZYRDClusteringResult.h"

#include <memory>

class ZYRSWeightingBaseClass {
public:
    explicit ZYRSWeightingBaseClass(ZYR_WeightingType type);
    ZYRSWeightingBaseClass(const ZYRSWeightingBaseClass&) = delete;
    ZYRSWeightingBaseClass& operator=(const ZYRSWeightingBaseClass&) = delete;

    ZYR_WeightingType getWeightingType() const { return ivWeightingType; }
    // Types 2 and 4 weight by probability, 1 and 3 by information.
    int isProbabilityWeighting() const { return ivWeightingType == 2 || ivWeightingType == 4; }
    int isInformationWeighting() const { return ivWeightingType == 1 || ivWeightingType == 3; }
    long getNumberOfValues() const { return ivNumberOfValues; }

    // 0.0 outside a list and for a list that the type does not build.
    double getValueWeight(long i) const { return pivValueWeights ? pivValueWeights->get(i) : 0.0; }
    double getInfoWeight(long i) const { return pivInfoWeights ? pivInfoWeights->get(i) : 0.0; }
    double getInfoAntiWeight(long i) const {
        return pivInfoAntiWeights ? pivInfoAntiWeights->get(i) : 0.0;
    }
    const ZYRArray<double>* getValueWeights() const { return pivValueWeights.get(); }
    const ZYRArray<double>* getInfoWeights() const { return pivInfoWeights.get(); }
    const ZYRArray<double>* getInfoAntiWeights() const { return pivInfoAntiWeights.get(); }

protected:
    // Creates the lists that the type uses, with room for n entries.
    void createLists(long n);
    // Appends the weights of a representative that s members are similar to
    // and d dissimilar.
    void appendWeights(double s, double d);
    // Stores the weights of a representative at position i.
    void putWeights(long i, double s, double d);
    // Appends weight 0 to every list (a bucket that is not weighted).
    void appendZeros();

    std::unique_ptr<ZYRArray<double>> pivValueWeights;
    std::unique_ptr<ZYRArray<double>> pivInfoWeights;
    std::unique_ptr<ZYRArray<double>> pivInfoAntiWeights;
    long ivNumberOfValues = 0;
    ZYR_WeightingType ivWeightingType;
};

#endif
