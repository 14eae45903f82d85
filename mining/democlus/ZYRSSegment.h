// A segment (cluster) of demographic clustering: the distribution of every
// field over the records that currently belong to it, the scoring of a record
// against its members and its Condorcet figures.
#ifndef ZYR_MINING_DEMOCLUS_ZYRSSEGMENT_H
#define ZYR_MINING_DEMOCLUS_ZYRSSEGMENT_H

#include "kernel/base/ZYRArray.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "mining/democlus/ZYRSBestRecords.h"
#include "mining/democlus/ZYRSContinuousNumericDistribution.h"
#include "mining/democlus/ZYRSDiscreteNonNumericDistribution.h"
#include "mining/democlus/ZYRSDiscreteNumericDistribution.h"

class ZYRSSegmentationModel;

class ZYRSSegment {
public:
    // From statistics: every distribution starts as a copy of its field's
    // statistics (the global segment, segments rebuilt from a result or
    // received from another task).
    ZYRSSegment(short& rc, ZYRArray<ZYRContinuousStatistics*>& actCont,
                ZYRArray<ZYRDiscreteStatistics*>& actDiscNum,
                ZYRArray<ZYRDiscreteStatistics*>& actDiscNon,
                ZYRArray<ZYRContinuousStatistics*>& supplCont,
                ZYRArray<ZYRDiscreteStatistics*>& supplDiscNum,
                ZYRArray<ZYRDiscreteStatistics*>& supplDiscNon,
                ZYRArray<ZYRNumericField*>& actDiscNumFields,
                ZYRArray<ZYRNumericField*>& supplDiscNumFields, const ZYRArray<double>* contUnits,
                const ZYRArray<double>* discNumUnits, ZYRSSegmentationModel* model);
    // From fields: empty distributions with the fields' bucket layouts.
    ZYRSSegment(short& rc, ZYRArray<ZYRNumericField*>& actCont,
                ZYRArray<ZYRNumericField*>& actDiscNum, ZYRArray<ZYRCategoricalField*>& actDiscNon,
                ZYRArray<ZYRNumericField*>& supplCont, ZYRArray<ZYRNumericField*>& supplDiscNum,
                ZYRArray<ZYRCategoricalField*>& supplDiscNon, const ZYRArray<double>* contUnits,
                const ZYRArray<double>* discNumUnits, ZYRSSegmentationModel* model);
    ~ZYRSSegment();
    ZYRSSegment(const ZYRSSegment&) = delete;
    ZYRSSegment& operator=(const ZYRSSegment&) = delete;

    // The current record of the fields joins or leaves the segment.
    short addMember(ZYRArray<ZYRNumericField*>& actCont, ZYRArray<ZYRNumericField*>& actDiscNum,
                    ZYRArray<ZYRCategoricalField*>& actDiscNon,
                    ZYRArray<ZYRNumericField*>& supplCont, ZYRArray<ZYRNumericField*>& supplDiscNum,
                    ZYRArray<ZYRCategoricalField*>& supplDiscNon);
    short subMember(ZYRArray<ZYRNumericField*>& actCont, ZYRArray<ZYRNumericField*>& actDiscNum,
                    ZYRArray<ZYRCategoricalField*>& actDiscNon,
                    ZYRArray<ZYRNumericField*>& supplCont, ZYRArray<ZYRNumericField*>& supplDiscNum,
                    ZYRArray<ZYRCategoricalField*>& supplDiscNon);
    // 0 when at least one field was scored (scored 1), 1 when none was.
    short scoreFor(ZYRArray<ZYRNumericField*>& actCont, ZYRArray<ZYRNumericField*>& actDiscNum,
                   ZYRArray<ZYRCategoricalField*>& actDiscNon, double& score, double& pro,
                   int& scored);
    short resetCounts();
    // Scores the members against the segment itself; returns the Condorcet
    // value and hands out its numerator and denominator.
    double calculateCondorcet(double& pro, double& total);
    short getDistributions(ZYRArray<ZYRSContinuousNumericDistribution*>*& actCont,
                           ZYRArray<ZYRSDiscreteNumericDistribution*>*& actDiscNum,
                           ZYRArray<ZYRSDiscreteNonNumericDistribution*>*& actDiscNon,
                           ZYRArray<ZYRSContinuousNumericDistribution*>*& supplCont,
                           ZYRArray<ZYRSDiscreteNumericDistribution*>*& supplDiscNum,
                           ZYRArray<ZYRSDiscreteNonNumericDistribution*>*& supplDiscNon);
    // New lists (the caller owns them and their elements) of copies of the
    // statistics of every distribution.
    short printDistributions(ZYRArray<ZYRContinuousStatistics*>*& cont,
                             ZYRArray<ZYRDiscreteStatistics*>*& disc);
    void mergeSegments(ZYRSSegment* other);
    void show_self() const;

    long getPopulation() const { return ivPopulation; }
    void setPopulation(long n) { ivPopulation = n; }
    long getLastPopulation() const { return ivLastPopulation; }
    double getTempScore() const { return ivTempScore; }
    double getTempPro() const { return ivTempPro; }
    double getPro() const { return ivPro; }
    double getTotal() const { return ivTotal; }
    double getCondorcet() const { return ivCondorcet; }
    const ZYRArray<double>& getDiscNonCondorcet() const { return pivDiscNonCondorcet; }
    const ZYRArray<double>& getDiscNumCondorcet() const { return pivDiscNumCondorcet; }
    const ZYRArray<double>& getContCondorcet() const { return pivContCondorcet; }
    ZYRSBestRecords& getBestRecords() { return ivBestRecords; }
    const ZYRSBestRecords& getBestRecords() const { return ivBestRecords; }

private:
    void createCondorcetLists();

    long ivPopulation = 0;
    long ivLastPopulation = 0;
    double ivTempScore = 0.0;
    double ivTempPro = 0.0;
    double ivPro = 0.0;
    double ivTotal = 0.0;
    double ivCondorcet = 0.0;
    ZYRSSegmentationModel* pivModel;
    ZYRArray<ZYRSDiscreteNumericDistribution*>* pivActDiscNumDist;
    ZYRArray<ZYRSDiscreteNonNumericDistribution*>* pivActDiscNonDist;
    ZYRArray<ZYRSContinuousNumericDistribution*>* pivActContDist;
    ZYRArray<ZYRSDiscreteNumericDistribution*>* pivSupplDiscNumDist;
    ZYRArray<ZYRSDiscreteNonNumericDistribution*>* pivSupplDiscNonDist;
    ZYRArray<ZYRSContinuousNumericDistribution*>* pivSupplContDist;
    ZYRArray<double> pivDiscNonCondorcet{1.0, 2};
    ZYRArray<double> pivDiscNumCondorcet{1.0, 2};
    ZYRArray<double> pivContCondorcet{1.0, 2};
    ZYRSBestRecords ivBestRecords;
};

#endif
