// ZYRStatCrossCorrelation: settings of the cross correlation of two fields
// up to a maximum lag (class 36, code "CRO", method 3, result type 21), the
// records read in the order of the ordered-by fields. The statistics
// program does not compute this method: every run ends with its refusal.
#ifndef ZYR_API_STATISTICS_ZYRSTATCROSSCORRELATION_H
#define ZYR_API_STATISTICS_ZYRSTATCROSSCORRELATION_H

#include "api/core/ZYRObjectPatternT.h"
#include "api/statistics/ZYRStatSettingsT.h"

class ZYRStatCrossCorrelation : public ZYRStatSettingsT<ZYRStatCrossCorrelation> {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 36;
    static constexpr ZYR_MiningClass cvPatternClass = 36;
    static constexpr long cvInvalidObjectMsg = ZYR_STAT_INVALID;
    static constexpr long cvNotFoundMsg = ZYR_STAT_NOT_FOUND;
    static constexpr long cvCopyMsg = ZYR_STAT_COPY;
    static constexpr long cvCheckRcMsg = 7236;
    static ZYRStatCrossCorrelation* pcvOriginalPtr;
    static const std::string cvKeyPrefix;
    using Pattern = ZYRObjectPatternT<ZYRStatCrossCorrelation>;

    ZYRStatCrossCorrelation() = default;
    ZYRStatCrossCorrelation(short& rc, const std::string& name, ZYRMiningBase* base, ZYRData* input,
                            const Selections& selections, const ZYRStringList& orderedBy,
                            const std::string& first, const std::string& second, long lag);
    ZYRStatCrossCorrelation(short& rc, ZYRMiningBase* base, std::istream& in);
    ~ZYRStatCrossCorrelation() override;

    static short createObject(const std::string& name, ZYRMiningBase* base, ZYRData* input,
                              const Selections& selections, const ZYRStringList& orderedBy,
                              const std::string& first, const std::string& second, long lag,
                              ZYRStatCrossCorrelation*& object);
    short get(std::string& name, ZYRMiningBase*& base, ZYRData*& input, Selections& selections,
              ZYRStringList& orderedBy, std::string& first, std::string& second, long& lag) const;
    short update(const std::string& name, ZYRData* input, const Selections& selections,
                 const ZYRStringList& orderedBy, const std::string& first,
                 const std::string& second, long lag);
    static short checkParameters(const std::string& name, ZYRMiningBase* base, ZYRData* input,
                                 const Selections& selections, const ZYRStringList& orderedBy,
                                 const std::string& first, const std::string& second, long lag,
                                 ZYRData*& ownInput);

    std::string usesKey() const override { return cvKeyPrefix; }

    const ZYRStringList& getOrderedByRun() const { return ivOrderedByRun; }

protected:
    ZYRTypedPointer typedSelf() override { return ZYRTypedPointer(this); }

private:
    friend class ZYRStatSettingsT<ZYRStatCrossCorrelation>;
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
    static constexpr ZYR_ResultType cvResultType = ZYR_STAT_CROSS_CORRELATION_RESULT;
    static constexpr bool cvChecksOutput = false;
    static constexpr const char* cvMethod = "3";

    ZYRStringList ivOrderedBy, ivOrderedByRun;
    std::string ivFirst;
    std::string ivSecond;
    long ivLag = 0;
};

void ZYRDelete(ZYRStatCrossCorrelation* object);

#endif
