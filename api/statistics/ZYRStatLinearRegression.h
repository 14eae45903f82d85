// ZYRStatLinearRegression: settings of the linear regression (class 38,
// code "LIN", method 5, result type 24).
//
// A training run explains a dependent field by independent fields and
// stores the regression; test and application runs apply the regression of
// a named training result. With output data the run writes the fitted
// value, the residual, the standardized residual and the bounds of the
// confidence intervals of the mean and of an individual value into output
// fields of the given names, and copies the additional output fields. The
// ordered-by fields give the order in which the records are read (only a
// relational input is reordered).
#ifndef ZYR_API_STATISTICS_ZYRSTATLINEARREGRESSION_H
#define ZYR_API_STATISTICS_ZYRSTATLINEARREGRESSION_H

#include "api/core/ZYRObjectPatternT.h"
#include "api/statistics/ZYRStatSettingsT.h"

#include <array>

class ZYRStatLinearRegression : public ZYRStatSettingsT<ZYRStatLinearRegression> {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 38;
    static constexpr ZYR_MiningClass cvPatternClass = 38;
    static constexpr long cvInvalidObjectMsg = ZYR_STAT_INVALID;
    static constexpr long cvNotFoundMsg = ZYR_STAT_NOT_FOUND;
    static constexpr long cvCopyMsg = ZYR_STAT_COPY;
    static constexpr long cvCheckRcMsg = 7246;
    static ZYRStatLinearRegression* pcvOriginalPtr;
    static const std::string cvKeyPrefix;
    using Pattern = ZYRObjectPatternT<ZYRStatLinearRegression>;

    // The output field names in their fixed order: fitted, residual,
    // standardized residual, lower and upper mean bound, lower and upper
    // individual bound.
    using OutputNames = std::array<std::string, 7>;
    static const OutputNames cvDefaultNames;

    ZYRStatLinearRegression() = default;
    ZYRStatLinearRegression(short& rc, const std::string& name, ZYRMiningBase* base, ZYRData* input,
                            const Selections& selections, const ZYRStringList& orderedBy,
                            ZYR_UseMode mode, ZYRData* output, const ZYRStringList& additional,
                            const std::string& dependent, const ZYRStringList& independent,
                            int throughOrigin, double level, long lag,
                            const std::string& trainingResult,
                            const OutputNames& names = cvDefaultNames);
    ZYRStatLinearRegression(short& rc, ZYRMiningBase* base, std::istream& in);
    ~ZYRStatLinearRegression() override;

    static short createObject(const std::string& name, ZYRMiningBase* base, ZYRData* input,
                              const Selections& selections, const ZYRStringList& orderedBy,
                              ZYR_UseMode mode, ZYRData* output, const ZYRStringList& additional,
                              const std::string& dependent, const ZYRStringList& independent,
                              int throughOrigin, double level, long lag,
                              const std::string& trainingResult, ZYRStatLinearRegression*& object,
                              const OutputNames& names = cvDefaultNames);
    short get(std::string& name, ZYRMiningBase*& base, ZYRData*& input, Selections& selections,
              ZYRStringList& orderedBy, ZYR_UseMode& mode, ZYRData*& output,
              ZYRStringList& additional, std::string& dependent, ZYRStringList& independent,
              int& throughOrigin, double& level, long& lag, std::string& trainingResult,
              OutputNames& names) const;
    short update(const std::string& name, ZYRData* input, const Selections& selections,
                 const ZYRStringList& orderedBy, ZYR_UseMode mode, ZYRData* output,
                 const ZYRStringList& additional, const std::string& dependent,
                 const ZYRStringList& independent, int throughOrigin, double level, long lag,
                 const std::string& trainingResult, const OutputNames& names = cvDefaultNames);
    static short checkParameters(const std::string& name, ZYRMiningBase* base, ZYRData* input,
                                 const Selections& selections, const ZYRStringList& orderedBy,
                                 ZYR_UseMode mode, ZYRData* output, const ZYRStringList& additional,
                                 const std::string& dependent, const ZYRStringList& independent,
                                 int throughOrigin, double level, long lag,
                                 const std::string& trainingResult, const OutputNames& names,
                                 ZYRData*& ownInput, ZYRData*& ownOutput);

    std::string usesKey() const override { return cvKeyPrefix; }
    std::string getInputResultName() const override { return ivTrainingResult; }

    // The lists of the last prepareRun.
    const ZYRStringList& getOrderedByRun() const { return ivOrderedByRun; }
    const ZYRStringList& getIndependentRun() const { return ivIndependentRun; }
    const ZYRStringList& getAdditionalRun() const { return ivAdditionalRun; }

protected:
    ZYRTypedPointer typedSelf() override { return ZYRTypedPointer(this); }

private:
    friend class ZYRStatSettingsT<ZYRStatLinearRegression>;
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
    const ZYRStringList& orderedByRun() const { return ivOrderedByRun; }
    static constexpr ZYR_ResultType cvResultType = ZYR_STAT_LINEAR_REGRESSION_RESULT;
    static constexpr bool cvChecksOutput = true;
    static constexpr const char* cvMethod = "5";

    ZYR_UseMode ivUseMode = ZYR_USE_TRAINING;
    ZYRStringList ivOrderedBy, ivOrderedByRun;
    std::string ivDependent;
    ZYRStringList ivIndependent, ivIndependentRun;
    int ivThroughOrigin = 0;
    double ivLevel = 0.0;
    long ivLag = 0;
    std::string ivTrainingResult;
    OutputNames ivNames = cvDefaultNames;
    ZYRStringList ivAdditional, ivAdditionalRun;
};

void ZYRDelete(ZYRStatLinearRegression* object);

#endif
