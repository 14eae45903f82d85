// ZYRStatPrinComAnalysis: settings of the principal component analysis
// (class 39, code "PRI", method 2, result type 25).
//
// A run computes the principal components of the selected fields from
// their correlation or covariance matrix. With output data it writes the
// component scores into fields named by the prefix and copies the
// additional output fields.
#ifndef ZYR_API_STATISTICS_ZYRSTATPRINCOMANALYSIS_H
#define ZYR_API_STATISTICS_ZYRSTATPRINCOMANALYSIS_H

#include "api/core/ZYRObjectPatternT.h"
#include "api/statistics/ZYRStatSettingsT.h"
#include "stats/result/ZYRStatTypes.h"

class ZYRStatPrinComAnalysis : public ZYRStatSettingsT<ZYRStatPrinComAnalysis> {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 39;
    static constexpr ZYR_MiningClass cvPatternClass = 39;
    static constexpr long cvInvalidObjectMsg = ZYR_STAT_INVALID;
    static constexpr long cvNotFoundMsg = ZYR_STAT_NOT_FOUND;
    static constexpr long cvCopyMsg = ZYR_STAT_COPY;
    static constexpr long cvCheckRcMsg = 7360;
    static ZYRStatPrinComAnalysis* pcvOriginalPtr;
    static const std::string cvKeyPrefix;
    using Pattern = ZYRObjectPatternT<ZYRStatPrinComAnalysis>;

    ZYRStatPrinComAnalysis() = default;
    ZYRStatPrinComAnalysis(short& rc, const std::string& name, ZYRMiningBase* base, ZYRData* input,
                           const Selections& selections, ZYRData* output,
                           const ZYRStringList& additional, const ZYRStringList& selected,
                           ZYR_StPrinComFrom from, const std::string& prefix = "COMP_");
    ZYRStatPrinComAnalysis(short& rc, ZYRMiningBase* base, std::istream& in);
    ~ZYRStatPrinComAnalysis() override;

    static short createObject(const std::string& name, ZYRMiningBase* base, ZYRData* input,
                              const Selections& selections, ZYRData* output,
                              const ZYRStringList& additional, const ZYRStringList& selected,
                              ZYR_StPrinComFrom from, ZYRStatPrinComAnalysis*& object,
                              const std::string& prefix = "COMP_");
    short get(std::string& name, ZYRMiningBase*& base, ZYRData*& input, Selections& selections,
              ZYRData*& output, ZYRStringList& additional, ZYRStringList& selected,
              ZYR_StPrinComFrom& from, std::string& prefix) const;
    short update(const std::string& name, ZYRData* input, const Selections& selections,
                 ZYRData* output, const ZYRStringList& additional, const ZYRStringList& selected,
                 ZYR_StPrinComFrom from, const std::string& prefix);
    static short checkParameters(const std::string& name, ZYRMiningBase* base, ZYRData* input,
                                 const Selections& selections, ZYRData* output,
                                 const ZYRStringList& additional, const ZYRStringList& selected,
                                 ZYR_StPrinComFrom from, const std::string& prefix,
                                 ZYRData*& ownInput, ZYRData*& ownOutput);

    std::string usesKey() const override { return cvKeyPrefix; }

    const ZYRStringList& getSelectedRun() const { return ivSelectedRun; }
    const ZYRStringList& getAdditionalRun() const { return ivAdditionalRun; }

protected:
    ZYRTypedPointer typedSelf() override { return ZYRTypedPointer(this); }

private:
    friend class ZYRStatSettingsT<ZYRStatPrinComAnalysis>;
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
    static constexpr ZYR_ResultType cvResultType = ZYR_STAT_PRIN_COM_ANALYSIS_RESULT;
    static constexpr bool cvChecksOutput = true;
    static constexpr const char* cvMethod = "2";

    ZYRStringList ivSelected, ivSelectedRun;
    ZYR_StPrinComFrom ivFrom = ZYR_StPrinComFrom(0);
    std::string ivPrefix = "COMP_";
    ZYRStringList ivAdditional, ivAdditionalRun;
};

void ZYRDelete(ZYRStatPrinComAnalysis* object);

#endif
