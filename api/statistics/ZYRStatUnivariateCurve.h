// ZYRStatUnivariateCurve: settings of the univariate curve fit (class 40,
// code "UNI", method 6, result type 23).
//
// A run fits a curve of the chosen type to the values of one field in
// record order, optionally over seasonal periods, and forecasts periods
// beyond the data. With output data it writes the period, the fitted value
// and the residual into fields of the given names and copies the
// additional output fields.
#ifndef ZYR_API_STATISTICS_ZYRSTATUNIVARIATECURVE_H
#define ZYR_API_STATISTICS_ZYRSTATUNIVARIATECURVE_H

#include "api/core/ZYRObjectPatternT.h"
#include "api/statistics/ZYRStatSettingsT.h"
#include "stats/result/ZYRStatTypes.h"

class ZYRStatUnivariateCurve : public ZYRStatSettingsT<ZYRStatUnivariateCurve> {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 40;
    static constexpr ZYR_MiningClass cvPatternClass = 40;
    static constexpr long cvInvalidObjectMsg = ZYR_STAT_INVALID;
    static constexpr long cvNotFoundMsg = ZYR_STAT_NOT_FOUND;
    static constexpr long cvCopyMsg = ZYR_STAT_COPY;
    static constexpr long cvCheckRcMsg = 7287;
    static ZYRStatUnivariateCurve* pcvOriginalPtr;
    static const std::string cvKeyPrefix;
    using Pattern = ZYRObjectPatternT<ZYRStatUnivariateCurve>;

    ZYRStatUnivariateCurve() = default;
    ZYRStatUnivariateCurve(short& rc, const std::string& name, ZYRMiningBase* base, ZYRData* input,
                           const Selections& selections, const ZYRStringList& orderedBy,
                           ZYRData* output, const ZYRStringList& additional,
                           const std::string& dependent, ZYR_StCurveType curve, long forecast,
                           long seasonal, const std::string& periodName = "PERIOD",
                           const std::string& fittedName = "FITTED",
                           const std::string& residualName = "RESIDUAL");
    ZYRStatUnivariateCurve(short& rc, ZYRMiningBase* base, std::istream& in);
    ~ZYRStatUnivariateCurve() override;

    static short createObject(const std::string& name, ZYRMiningBase* base, ZYRData* input,
                              const Selections& selections, const ZYRStringList& orderedBy,
                              ZYRData* output, const ZYRStringList& additional,
                              const std::string& dependent, ZYR_StCurveType curve, long forecast,
                              long seasonal, ZYRStatUnivariateCurve*& object,
                              const std::string& periodName = "PERIOD",
                              const std::string& fittedName = "FITTED",
                              const std::string& residualName = "RESIDUAL");
    short get(std::string& name, ZYRMiningBase*& base, ZYRData*& input, Selections& selections,
              ZYRStringList& orderedBy, ZYRData*& output, ZYRStringList& additional,
              std::string& dependent, ZYR_StCurveType& curve, long& forecast, long& seasonal,
              std::string& periodName, std::string& fittedName, std::string& residualName) const;
    short update(const std::string& name, ZYRData* input, const Selections& selections,
                 const ZYRStringList& orderedBy, ZYRData* output, const ZYRStringList& additional,
                 const std::string& dependent, ZYR_StCurveType curve, long forecast, long seasonal,
                 const std::string& periodName, const std::string& fittedName,
                 const std::string& residualName);
    static short checkParameters(const std::string& name, ZYRMiningBase* base, ZYRData* input,
                                 const Selections& selections, const ZYRStringList& orderedBy,
                                 ZYRData* output, const ZYRStringList& additional,
                                 const std::string& dependent, ZYR_StCurveType curve, long forecast,
                                 long seasonal, const std::string& periodName,
                                 const std::string& fittedName, const std::string& residualName,
                                 ZYRData*& ownInput, ZYRData*& ownOutput);

    std::string usesKey() const override { return cvKeyPrefix; }

    const ZYRStringList& getOrderedByRun() const { return ivOrderedByRun; }
    const ZYRStringList& getAdditionalRun() const { return ivAdditionalRun; }

protected:
    ZYRTypedPointer typedSelf() override { return ZYRTypedPointer(this); }

private:
    friend class ZYRStatSettingsT<ZYRStatUnivariateCurve>;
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
    const ZYRStringList& orderedByRun() const { return ivOrderedByRun; }
    static constexpr ZYR_ResultType cvResultType = ZYR_STAT_UNIVARIATE_CURVE_RESULT;
    static constexpr bool cvChecksOutput = true;
    static constexpr const char* cvMethod = "6";

    std::string ivDependent;
    ZYRStringList ivOrderedBy, ivOrderedByRun;
    ZYR_StCurveType ivCurve = ZYR_StCurveType(6);
    long ivForecast = 0;
    long ivSeasonal = 0;
    std::string ivPeriodName = "PERIOD";
    std::string ivFittedName = "FITTED";
    std::string ivResidualName = "RESIDUAL";
    ZYRStringList ivAdditional, ivAdditionalRun;
};

void ZYRDelete(ZYRStatUnivariateCurve* object);

#endif
