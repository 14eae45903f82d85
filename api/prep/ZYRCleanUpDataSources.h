// ZYRCleanUpDataSources: the data-preparation settings (class 18, code "CDS") that
// drops the listed tables and views of one database server: no input or
// output data source.
#ifndef ZYR_API_PREP_ZYRCLEANUPDATASOURCES_H
#define ZYR_API_PREP_ZYRCLEANUPDATASOURCES_H

#include "api/prep/ZYRPairStructs.h"
#include "api/prep/ZYRProcessingMember.h"

#include <iosfwd>
#include <string>
#include <vector>

class ZYRCleanUpDataSources
    : public ZYRProcessingMember<ZYRCleanUpDataSources, std::vector<CleanupPairStruct>> {
public:
    using Own = std::vector<CleanupPairStruct>;
    static constexpr bool cvWithoutDataObjects = true;
    static constexpr ZYR_MiningClass cvMiningClass = 18;
    static constexpr ZYR_MiningClass cvPatternClass = 18;
    static constexpr long cvInvalidObjectMsg = 4520;
    static constexpr long cvNotFoundMsg = 4520;
    static constexpr long cvCopyMsg = 4520;
    static const char* const cvFunctionName;
    static const char* const cvKeyPrefix;
    static ZYRCleanUpDataSources* pcvOriginalPtr;

    ZYRCleanUpDataSources(short& rc, const std::string& name, ZYRMiningBase* base,
                          const std::string& server, const std::string& database,
                          const std::string& tableSpace, const Own& triplets);
    ZYRCleanUpDataSources(short& rc, ZYRMiningBase* base, std::istream& in);
    static short createObject(const std::string& name, ZYRMiningBase* base,
                              const std::string& server, const std::string& database,
                              const std::string& tableSpace, const Own& triplets,
                              ZYRCleanUpDataSources*& out);

    short get(std::string& name, ZYRMiningBase*& base, std::string& server, std::string& database,
              std::string& tableSpace, Own& triplets) const;
    short update(const std::string& name, const std::string& server, const std::string& database,
                 const std::string& tableSpace, const Own& triplets);

    // No data objects: 4719 (-2).
    short setInputData(ZYRData& data) override;
    short setOutputData(ZYRData& data) override;
    short getOutputData(const std::string& name, ZYRData*& data, ZYR_DataUseMode mode) override;

    static short checkParameters(const Own& triplets);
    using ZYRProcessingSettings::checkParameters;

    static void writeParameters(std::ostream& out, const Own& triplets);
    static void printOwn(std::ostream& out, const Own& triplets);

    // The mining base's reader of class 18, registered when the library is
    // loaded.
    static void registerLoaders();

    static void saveOwn(std::ostream& out, const Own& triplets);
    static void readOwn(std::istream& in, Own& triplets);
};

#endif
