// Distribution of a categorical field within a segment: frequencies per
// value index; values match only themselves unless a value mapping gave the
// field a similarity matrix.
#ifndef ZYR_MINING_DEMOCLUS_ZYRSDISCRETENONNUMERICDISTRIBUTION_H
#define ZYR_MINING_DEMOCLUS_ZYRSDISCRETENONNUMERICDISTRIBUTION_H

#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/stats/ZYRDiscreteStatistics.h"
#include "mining/democlus/ZYRSDiscreteNonNumericWeight.h"

// Extends the inherited frequencies with scoring: addMember and subMember change the frequencies
// and the matching weighted total together, while score turns a field into its value index and
// passes that to calcScoreValue. The totals are running sums, so an inherited update called
// directly leaves them behind. Scoring changes no member and writes only s and d.
class ZYRSDiscreteNonNumericDistribution : public ZYRDiscreteStatistics {
public:
    ZYRSDiscreteNonNumericDistribution(short& rc, ZYRSDiscreteNonNumericWeight* weighting,
                                       int isWeighted);
    ZYRSDiscreteNonNumericDistribution(short& rc, ZYRSDiscreteNonNumericWeight* weighting,
                                       const ZYRDiscreteStatistics& statistics, int isWeighted);

    short addMember(ZYRCategoricalField& field);
    short subMember(ZYRCategoricalField& field);
    short calcScoreValue(long i, long n, double& s, double& d, long fieldIndex) const;
    short score(ZYRCategoricalField& field, double& s, double& d, long fieldIndex) const;

    double getWeightedTotal() const { return ivWeightedTotal; }
    double getWeightedInfoAntiTotal() const { return ivWeightedInfoAntiTotal; }
    int isWeighted() const { return ivIsWeighted; }
    void show_self() const;

private:
    ZYRSDiscreteNonNumericWeight* pivWeighting;
    int ivIsWeighted;
    // Sum of frequency times value weight under probability weighting; with the other kind,
    // scoring reads ivWeightedInfoAntiTotal instead.
    double ivWeightedTotal = 0.0;
    double ivWeightedInfoAntiTotal = 0.0;
};

#endif
