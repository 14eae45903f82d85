// ZYRRunSQL: the data-preparation settings (class 27, code "SQL") that
// runs one SQL statement, the user's own, on a database server: no input or
// output data source. The statement may hold line breaks; it is counted in
// bytes, at most 32700.
#ifndef ZYR_API_PREP_ZYRRUNSQL_H
#define ZYR_API_PREP_ZYRRUNSQL_H

#include "api/prep/ZYRProcessingMember.h"

#include <iosfwd>
#include <string>
#include <vector>

class ZYRRunSQL : public ZYRProcessingMember<ZYRRunSQL, std::string> {
public:
    using Own = std::string;
    static constexpr bool cvWithoutDataObjects = true;
    static constexpr ZYR_MiningClass cvMiningClass = 27;
    static constexpr ZYR_MiningClass cvPatternClass = 27;
    static constexpr long cvInvalidObjectMsg = 4610;
    static constexpr long cvNotFoundMsg = 4610;
    static constexpr long cvCopyMsg = 4610;
    static const char* const cvFunctionName;
    static const char* const cvKeyPrefix;
    static ZYRRunSQL* pcvOriginalPtr;

    ZYRRunSQL(short& rc, const std::string& name, ZYRMiningBase* base, const std::string& server,
              const std::string& database, const std::string& tableSpace, const Own& statement);
    ZYRRunSQL(short& rc, ZYRMiningBase* base, std::istream& in);
    static short createObject(const std::string& name, ZYRMiningBase* base,
                              const std::string& server, const std::string& database,
                              const std::string& tableSpace, const Own& statement, ZYRRunSQL*& out);

    short get(std::string& name, ZYRMiningBase*& base, std::string& server, std::string& database,
              std::string& tableSpace, Own& statement) const;
    short update(const std::string& name, const std::string& server, const std::string& database,
                 const std::string& tableSpace, const Own& statement);

    // No data objects: 4719 (-2).
    short setInputData(ZYRData& data) override;
    short setOutputData(ZYRData& data) override;
    short getOutputData(const std::string& name, ZYRData*& data, ZYR_DataUseMode mode) override;

    static short checkParameters(const Own& statement);
    using ZYRProcessingSettings::checkParameters;

    static void writeParameters(std::ostream& out, const Own& statement);
    static void printOwn(std::ostream& out, const Own& statement);

    // The mining base's reader of class 27, registered when the library is
    // loaded.
    static void registerLoaders();

    // The longest statement, in bytes.
    static constexpr std::size_t cvMaxStatementBytes = 32700;
    // The statement as its length and bytes; in an export as a text.
    static void saveOwn(std::ostream& out, const Own& statement, ZYRMiningBase* base);
    // A length line and that many bytes (fewer: 4703, -3), a text, or the
    // line itself.
    static short readOwn(std::istream& in, Own& statement);
};

#endif
