// ZYRStatFactorAnalysis: settings of the factor analysis (class 37, code
// "FAC", method 1, result type 26).
//
// A training run extracts factors from the selected fields, optionally
// after replacing the diagonal of their correlation matrix and with a
// rotation; the number of factors is chosen automatically, by a percentage
// of explained variance or as a given count. With output data it writes
// the factor scores into fields named by the prefix and copies the
// additional output fields. An application run scores other data with the
// factor model of a named training result.
#ifndef ZYR_API_STATISTICS_ZYRSTATFACTORANALYSIS_H
#define ZYR_API_STATISTICS_ZYRSTATFACTORANALYSIS_H

#include "api/core/ZYRObjectPatternT.h"
#include "api/statistics/ZYRStatSettingsT.h"
#include "stats/result/ZYRStatTypes.h"

class ZYRStatFactorAnalysis : public ZYRStatSettingsT<ZYRStatFactorAnalysis> {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 37;
    static constexpr ZYR_MiningClass cvPatternClass = 37;
    static constexpr long cvInvalidObjectMsg = ZYR_STAT_INVALID;
    static constexpr long cvNotFoundMsg = ZYR_STAT_NOT_FOUND;
    static constexpr long cvCopyMsg = ZYR_STAT_COPY;
    static constexpr long cvCheckRcMsg = 7337;
    static ZYRStatFactorAnalysis* pcvOriginalPtr;
    static const std::string cvKeyPrefix;
    using Pattern = ZYRObjectPatternT<ZYRStatFactorAnalysis>;

    ZYRStatFactorAnalysis() = default;
    ZYRStatFactorAnalysis(short& rc, const std::string& name, ZYRMiningBase* base, ZYRData* input,
                          const Selections& selections, ZYR_UseMode mode, ZYRData* output,
                          const ZYRStringList& additional, const ZYRStringList& selected,
                          ZYR_StDiagonalChange diagonal, ZYR_StHowNumberOfFactor choice,
                          double percentage, long count, ZYR_StFactorRotation rotation,
                          int structure, const std::string& trainingResult,
                          const std::string& prefix = "FACT_");
    ZYRStatFactorAnalysis(short& rc, ZYRMiningBase* base, std::istream& in);
    ~ZYRStatFactorAnalysis() override;

    static short createObject(const std::string& name, ZYRMiningBase* base, ZYRData* input,
                              const Selections& selections, ZYR_UseMode mode, ZYRData* output,
                              const ZYRStringList& additional, const ZYRStringList& selected,
                              ZYR_StDiagonalChange diagonal, ZYR_StHowNumberOfFactor choice,
                              double percentage, long count, ZYR_StFactorRotation rotation,
                              int structure, const std::string& trainingResult,
                              ZYRStatFactorAnalysis*& object, const std::string& prefix = "FACT_");
    short get(std::string& name, ZYRMiningBase*& base, ZYRData*& input, Selections& selections,
              ZYR_UseMode& mode, ZYRData*& output, ZYRStringList& additional,
              ZYRStringList& selected, ZYR_StDiagonalChange& diagonal,
              ZYR_StHowNumberOfFactor& choice, double& percentage, long& count,
              ZYR_StFactorRotation& rotation, int& structure, std::string& trainingResult,
              std::string& prefix) const;
    short update(const std::string& name, ZYRData* input, const Selections& selections,
                 ZYR_UseMode mode, ZYRData* output, const ZYRStringList& additional,
                 const ZYRStringList& selected, ZYR_StDiagonalChange diagonal,
                 ZYR_StHowNumberOfFactor choice, double percentage, long count,
                 ZYR_StFactorRotation rotation, int structure, const std::string& trainingResult,
                 const std::string& prefix);
    static short checkParameters(const std::string& name, ZYRMiningBase* base, ZYRData* input,
                                 const Selections& selections, ZYR_UseMode mode, ZYRData* output,
                                 const ZYRStringList& additional, const ZYRStringList& selected,
                                 ZYR_StDiagonalChange diagonal, ZYR_StHowNumberOfFactor choice,
                                 double percentage, long count, ZYR_StFactorRotation rotation,
                                 int structure, const std::string& trainingResult,
                                 const std::string& prefix, ZYRData*& ownInput,
                                 ZYRData*& ownOutput);
    // The number-of-factors checks (7335, 7336, 7217).
    static short checkNumberOfFactors(const ZYRStringList& selected, ZYR_StHowNumberOfFactor choice,
                                      double percentage, long count);

    std::string usesKey() const override { return cvKeyPrefix; }
    std::string getInputResultName() const override { return ivTrainingResult; }

    const ZYRStringList& getSelectedRun() const { return ivSelectedRun; }
    const ZYRStringList& getAdditionalRun() const { return ivAdditionalRun; }

protected:
    ZYRTypedPointer typedSelf() override { return ZYRTypedPointer(this); }

private:
    friend class ZYRStatSettingsT<ZYRStatFactorAnalysis>;
    // The member's own lines of the mining-base text, and the check of
    // the values read back.
    void saveValues(std::ostream& out) const;
    void readValues(std::istream& in);
    short checkStored(ZYRMiningBase* base, ZYRData* input, ZYRData* output, ZYRData*& ownInput,
                      ZYRData*& ownOutput);
    short writeParameters(std::string& text);
    // The run's lists: from the stored ones, then narrowed to the input's
    // fields; the frame of prepareRun is ZYRStatSettingsT's.
    short startRun();
    short restrictRun(const std::set<std::string>& names);
    int createsResult() const { return ivUseMode == ZYR_USE_APPLICATION ? 0 : 1; }
    static constexpr ZYR_ResultType cvResultType = ZYR_STAT_FACTOR_ANALYSIS_RESULT;
    static constexpr bool cvChecksOutput = true;
    static constexpr const char* cvMethod = "1";

    ZYR_UseMode ivUseMode = ZYR_USE_TRAINING;
    ZYRStringList ivSelected, ivSelectedRun;
    ZYR_StDiagonalChange ivDiagonal = ZYR_StDiagonalChange(0);
    ZYR_StHowNumberOfFactor ivChoice = ZYR_StHowNumberOfFactor(0);
    double ivPercentage = 0.0;
    long ivCount = 0;
    ZYR_StFactorRotation ivRotation = ZYR_StFactorRotation(0);
    int ivStructure = 0;
    std::string ivTrainingResult;
    std::string ivPrefix = "FACT_";
    ZYRStringList ivAdditional, ivAdditionalRun;
};

void ZYRDelete(ZYRStatFactorAnalysis* object);

#endif
