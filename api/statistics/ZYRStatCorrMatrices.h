// ZYRStatCorrMatrices: settings of the correlation matrices (class 35,
// code "CMA", method 4, result type 22).
//
// A list of fields and three flags; a non-zero flag requests a matrix. The
// first, second and third flag stand for the correlation, the covariance
// and the rank-correlation matrix, the order in which the correlation-
// matrices result holds them; no program reads them. The statistics
// program does not compute this method: every run ends with its refusal.
#ifndef ZYR_API_STATISTICS_ZYRSTATCORRMATRICES_H
#define ZYR_API_STATISTICS_ZYRSTATCORRMATRICES_H

#include "api/core/ZYRObjectPatternT.h"
#include "api/statistics/ZYRStatSettingsT.h"

class ZYRStatCorrMatrices : public ZYRStatSettingsT<ZYRStatCorrMatrices> {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 35;
    static constexpr ZYR_MiningClass cvPatternClass = 35;
    static constexpr long cvInvalidObjectMsg = ZYR_STAT_INVALID;
    static constexpr long cvNotFoundMsg = ZYR_STAT_NOT_FOUND;
    static constexpr long cvCopyMsg = ZYR_STAT_COPY;
    static constexpr long cvCheckRcMsg = 7380;
    static ZYRStatCorrMatrices* pcvOriginalPtr;
    static const std::string cvKeyPrefix;
    using Pattern = ZYRObjectPatternT<ZYRStatCorrMatrices>;

    ZYRStatCorrMatrices() = default;
    ZYRStatCorrMatrices(short& rc, const std::string& name, ZYRMiningBase* base, ZYRData* input,
                        const Selections& selections, const ZYRStringList& fields, int first,
                        int second, int third);
    ZYRStatCorrMatrices(short& rc, ZYRMiningBase* base, std::istream& in);
    ~ZYRStatCorrMatrices() override;

    static short createObject(const std::string& name, ZYRMiningBase* base, ZYRData* input,
                              const Selections& selections, const ZYRStringList& fields, int first,
                              int second, int third, ZYRStatCorrMatrices*& object);
    short get(std::string& name, ZYRMiningBase*& base, ZYRData*& input, Selections& selections,
              ZYRStringList& fields, int& first, int& second, int& third) const;
    short update(const std::string& name, ZYRData* input, const Selections& selections,
                 const ZYRStringList& fields, int first, int second, int third);
    static short checkParameters(const std::string& name, ZYRMiningBase* base, ZYRData* input,
                                 const Selections& selections, const ZYRStringList& fields,
                                 int first, int second, int third, ZYRData*& ownInput);

    std::string usesKey() const override { return cvKeyPrefix; }

    const ZYRStringList& getFieldsRun() const { return ivFieldsRun; }

protected:
    ZYRTypedPointer typedSelf() override { return ZYRTypedPointer(this); }

private:
    friend class ZYRStatSettingsT<ZYRStatCorrMatrices>;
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
    static constexpr ZYR_ResultType cvResultType = ZYR_STAT_CORR_MATRICES_RESULT;
    static constexpr bool cvChecksOutput = false;
    static constexpr const char* cvMethod = "4";

    ZYRStringList ivFields, ivFieldsRun;
    int ivFlags[3] = {0, 0, 0};
};

void ZYRDelete(ZYRStatCorrMatrices* object);

#endif
