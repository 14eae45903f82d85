// ZYRCopyRecordsToFile: the data-preparation settings (class 15, code "CRF")
// that copy the rows of a relational input into the flat file of a
// flat-file data object of the mining base, optionally ordered by a list of
// (field, flag) pairs: flag 0 descending, any other ascending. Its output is
// that data object, held through the settings' use relation; the common
// output fields keep constant values. A run goes to the descriptive-
// statistics program through a temporary descriptive-statistics settings
// object (ZYRCopyRecordsToFileRun.cpp).
#ifndef ZYR_API_PREP_ZYRCOPYRECORDSTOFILE_H
#define ZYR_API_PREP_ZYRCOPYRECORDSTOFILE_H

#include "api/prep/ZYRPairStructs.h"
#include "api/prep/ZYRProcessingSettings.h"

#include <iosfwd>
#include <string>
#include <vector>

class ZYRCopyRecordsToFile : public ZYRProcessingSettings {
public:
    using Own = std::vector<SortPairStruct>;
    static constexpr ZYR_MiningClass cvMiningClass = 15;
    static constexpr ZYR_MiningClass cvPatternClass = 15;
    static constexpr long cvInvalidObjectMsg = 4670;
    static constexpr long cvNotFoundMsg = 4670;
    static constexpr long cvCopyMsg = 4670;
    static const char* const cvFunctionName;
    static const char* const cvKeyPrefix;
    static ZYRCopyRecordsToFile* pcvOriginalPtr;
    // Marks an object that deleteObject destroys.
    static constexpr short cvDeletedMark = 127;

    // Form A: the input as a relational data object.
    ZYRCopyRecordsToFile(short& rc, const std::string& name, ZYRMiningBase* base, ZYRData& input,
                         const std::string& database, const std::string& tableSpace,
                         const ZYRData* output, const Own& sortPairs);
    // Form B: the input by names.
    ZYRCopyRecordsToFile(short& rc, const std::string& name, ZYRMiningBase* base,
                         const std::string& server, const std::string& database,
                         const std::string& tableSpace, const std::string& inputSchema,
                         const std::string& inputName, const ZYRData* output, const Own& sortPairs);
    // From the mining-base text.
    ZYRCopyRecordsToFile(short& rc, ZYRMiningBase* base, std::istream& in);
    ~ZYRCopyRecordsToFile() override;

    static short createObject(const std::string& name, ZYRMiningBase* base, ZYRData& input,
                              const std::string& database, const std::string& tableSpace,
                              const ZYRData* output, const Own& sortPairs,
                              ZYRCopyRecordsToFile*& out);
    static short createObject(const std::string& name, ZYRMiningBase* base,
                              const std::string& server, const std::string& database,
                              const std::string& tableSpace, const std::string& inputSchema,
                              const std::string& inputName, const ZYRData* output,
                              const Own& sortPairs, ZYRCopyRecordsToFile*& out);

    // An object in warning state is served like one in state 0.
    short get(std::string& name, ZYRMiningBase*& base, std::string& server, std::string& database,
              std::string& tableSpace, std::string& inputSchema, std::string& inputName,
              Own& sortPairs) const;
    short update(const std::string& name, const std::string& server, const std::string& database,
                 const std::string& tableSpace, const std::string& inputSchema,
                 const std::string& inputName, const ZYRData* output, const Own& sortPairs);
    // 4672 (-1) without an output, the look-up's code when the mining base
    // has no data object of its name, 4712 (-2) for a table that is no flat
    // file, 4671 (-1) for an empty sort field, 1017 for a line break.
    short checkParameters(const ZYRData* output, ZYRData*& registered, const Own& sortPairs);
    using ZYRProcessingSettings::checkParameters;

    // Another flat-file output; everything else stays.
    short setOutputData(ZYRData& data) override;
    // Not available: 4719 (-2), data null.
    short getOutputData(const std::string& name, ZYRData*& data, ZYR_DataUseMode mode) override;
    short optimizeForTime(int flag) override;
    short checkRc() override;
    short deleteObject() override;
    short save(std::ostream& out) override;

    // --- the run (ZYRCopyRecordsToFileRun.cpp) ---
    short prepareRun(std::string& kernelCall, std::string& copyCall, ZYROutputInfoSet& outputInfo,
                     long requested, long traceLevel, const std::vector<std::string>& callStack,
                     const std::string& lastMsgFile, const std::string& statusFile,
                     const std::string& settingsName, ZYR_MiningClass cls) override;
    // The data-source part of the input and the output part of the output
    // data object, when a data-preparation parameter file is written.
    short appendParameterFile() override;
    // The data-preparation parameter file of this object itself: the
    // header, the member part, the common part; the output data object
    // joins the output information with the output-parameter file.
    short createParameterFile(std::string& file, long traceLevel,
                              const std::vector<std::string>& callStack,
                              const std::string& settingsName, ZYR_MiningClass cls,
                              ZYROutputInfoSet& outputInfo) override;
    std::string usesKey() const override { return cvKeyPrefix; }

    static short load(std::istream& in, ZYRMiningBase* base);
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* base);

    // The registered output data object, or null.
    ZYRData* outputData() const;
    const Own& own() const { return ivSortPairs; }

    friend std::ostream& operator<<(std::ostream& out, const ZYRCopyRecordsToFile& s);

    // The mining base's reader of class 15 and the deleter of typed
    // pointers of type 17, registered when the library is loaded.
    static void registerLoaders();

protected:
    ZYRTypedPointer typedSelf() override;

private:
    void finishConstruction(short& rc, const ZYRData* output);
    static short readOwn(std::istream& in, ZYRMiningBase* base, bool old, ZYRData*& output,
                         int& outputUpdated, Own& sortPairs);

    Own ivSortPairs;
};

// Destroys the object through its virtual destructor; null is ignored.
void ZYRDelete(ZYRCopyRecordsToFile* object);

#endif
