// ZYRProcessingSettings: base of the data-preparation settings (classes 15
// to 33).
//
// A data-preparation settings object names one function of the executor
// zyrprepfn, the database it runs against (the server name), the input table
// or view and the output table or view with what to do when it exists and a
// comment; the member class adds the function's own parameters. A run writes
// the data-preparation parameter file (the kernel header, the common part,
// the member's lines) and hands back the executor's command line.
//
// ZYRProcessingSettings.cpp holds the fields, their checks, the data-object
// setters and the printed form, ZYRProcessingSettingsText.cpp the common part
// of the mining-base text and its export entries, ZYRProcessingSettingsRun.cpp
// the run. ZYRProcessingMember.h is the pattern every member class follows.
//
// Operations return 0, 1 (warning) or a negative severity, with the message
// in the session's exception.
#ifndef ZYR_API_PREP_ZYRPROCESSINGSETTINGS_H
#define ZYR_API_PREP_ZYRPROCESSINGSETTINGS_H

#include "api/core/ZYRSettings.h"

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <vector>

class ZYRData;
class ZYRIFStream;

// 0 table, 1 view.
typedef int32_t ZYR_OutputType;
// 0 create (the output must not exist), 1 replace, 2 append to a table.
typedef int32_t ZYR_OutputOption;
typedef int ZYR_DataUseMode;

// The common values of a data-preparation settings object, as the old
// mining-base format gives them to a member's loader.
struct ZYRProcessingValues {
    std::string name;
    std::string server;
    std::string database;
    std::string functionName;
    std::string inputSchema;
    std::string inputName;
    ZYR_OutputType outputType = 0;
    std::string outputSchema;
    std::string outputName;
    ZYR_OutputOption outputOption = 0;
    std::string comment;
    std::string tableSpace;
};

class ZYRProcessingSettings : public ZYRSettings {
public:
    // What a data object supplies later stands in a constructor as these.
    static const char* const cvPlaceholderServer;
    static const char* const cvPlaceholderName;
    // The executor.
    static const char* const cvProgramName;
    // The longest comment, in bytes.
    static constexpr std::size_t cvMaxCommentBytes = 254;

    ~ZYRProcessingSettings() override;

    short get(std::string& name, ZYRMiningBase*& base, std::string& server, std::string& database,
              std::string& tableSpace, std::string& inputSchema, std::string& inputName,
              ZYR_OutputType& outputType, std::string& outputSchema, std::string& outputName,
              ZYR_OutputOption& outputOption, std::string& comment) const;
    // Checks the new values, then stores them (database and table space as
    // given). Renaming in the mining base is the member's business.
    short update(const std::string& name, const std::string& server, const std::string& database,
                 const std::string& tableSpace, const std::string& inputSchema,
                 const std::string& inputName, ZYR_OutputType outputType,
                 const std::string& outputSchema, const std::string& outputName,
                 ZYR_OutputOption outputOption, const std::string& comment);
    // The checks of the common fields; on success the comment is stored
    // (cut to 254 bytes with result 1).
    short checkParameters(const std::string& name, const std::string& server,
                          const std::string& inputSchema, const std::string& inputName,
                          ZYR_OutputType outputType, const std::string& outputSchema,
                          const std::string& outputName, const std::string& functionName,
                          const std::string& comment, ZYR_OutputOption outputOption);

    // Server, input schema and name from a database-table data object.
    virtual short setInputData(ZYRData& data);
    short setInput(ZYRData* data);
    // Output schema and name (and database and table space) from one.
    virtual short setOutputData(ZYRData& data);
    short setOutput(ZYRData* data);
    // A new data object of the mining base over the output table.
    virtual short getOutputData(const std::string& name, ZYRData*& data, ZYR_DataUseMode mode);

    short deleteResult();
    short optimizeForTime(int flag) override;
    short setResultName(const std::string& name, int replace) override;
    short getParameterFile(std::string& file) const;

    // The common fields on standard output, labels padded to 32 blanks.
    void print() const;
    static std::string oTypeString(ZYR_OutputType type);
    // A label padded with blanks to 32 characters.
    static std::string label(const std::string& text);

    // --- the run (ZYRProcessingSettingsRun.cpp) ---
    short prepareRun(std::string& kernelCall, std::string& copyCall, ZYROutputInfoSet& outputInfo,
                     long requested, long traceLevel, const std::vector<std::string>& callStack,
                     const std::string& lastMsgFile, const std::string& statusFile,
                     const std::string& settingsName, ZYR_MiningClass cls) override;
    virtual short createParameterFile(std::string& file, long traceLevel,
                                      const std::vector<std::string>& callStack,
                                      const std::string& settingsName, ZYR_MiningClass cls,
                                      ZYROutputInfoSet& outputInfo);
    virtual short createKernelCall(std::string& call, std::string& file);
    // Appends the member's lines to the parameter file.
    virtual short appendParameterFile() = 0;
    // The function's three-letter code.
    virtual std::string usesKey() const = 0;

    // --- the tagged section of old mining bases (ZYRProcessingSettingsHetero.cpp) ---
    using TaggedLoader = short (*)(std::istream& in, ZYRMiningBase* base);
    using TaggedLoaderV1 = short (*)(ZYRIFStream& in, ZYRMiningBase* base);
    // A member class's readers under its three-letter code.
    static void registerTaggedLoader(const char* code, TaggedLoader load, TaggedLoaderV1 loadV1);
    // A count line, then per object its code and its lines in the current
    // (loadHetero) or the old format (loadHeteroV1). 0, 1 when an object
    // warned, or the first negative result; 4703 (-3) for an unknown code.
    static short loadHetero(ZYRIFStream& in, ZYRMiningBase* base);
    static short loadHeteroV1(ZYRIFStream& in, ZYRMiningBase* base);

    // --- plain values ---
    const std::string& getServerName() const { return ivServerName; }
    const std::string& getDatabaseName() const { return ivDatabaseName; }
    const std::string& getTableSpaceName() const { return ivTableSpaceName; }
    const std::string& getInputSchema() const { return ivInputSchema; }
    const std::string& getInputName() const { return ivInputName; }
    ZYR_OutputType getOutputType() const { return ivOutputType; }
    const std::string& getOutputSchema() const { return ivOutputSchema; }
    const std::string& getOutputName() const { return ivOutputName; }
    ZYR_OutputOption getOutputOption() const { return ivOutputOption; }
    const std::string& getOutputComment() const { return ivOutputComment; }
    const std::string& getFunctionName() const { return ivFunctionName; }
    long getTraceLevel() const { return ivTraceLevel; }

    // A value that would take more than one line of the mining-base text or
    // the parameter file.
    static bool hasLineBreak(const std::string& text);
    // 1017 (-1) when one of the values holds a line break, else 0.
    static short refuseLineBreaks(std::initializer_list<const std::string*> values);

    // The longest prefix of at most max bytes that splits no character of
    // the local code set (LC_CTYPE).
    static std::string cutToCharacters(const std::string& text, std::size_t max);

protected:
    ZYRProcessingSettings(short& rc, const std::string& name, ZYRMiningBase* base,
                          const std::string& server, const std::string& database,
                          const std::string& tableSpace, const std::string& inputSchema,
                          const std::string& inputName, ZYR_OutputType outputType,
                          const std::string& outputSchema, const std::string& outputName,
                          ZYR_OutputOption outputOption, const std::string& comment,
                          const std::string& functionName);

    // The checks of checkParameters without storing anything; comment
    // receives the comment as it would be stored.
    static short checkCommon(const std::string& name, const std::string& server,
                             const std::string& inputSchema, const std::string& inputName,
                             ZYR_OutputType outputType, const std::string& outputSchema,
                             const std::string& outputName, const std::string& functionName,
                             const std::string& givenComment, ZYR_OutputOption outputOption,
                             std::string& comment);
    // The database, schema and name of a data object's relational table;
    // 4712 (-2) for any other kind of table.
    static short relationalTable(ZYRData& data, std::string& database, std::string& schema,
                                 std::string& name);
    // 1017 (-1) when database or table space holds a line break.
    static short checkLineBreaks(const std::string& database, const std::string& tableSpace);

    // --- mining-base text (ZYRProcessingSettingsText.cpp) ---
    short saveBase(std::ostream& out);
    short loadBase(std::istream& in, ZYRMiningBase* base, std::string& functionName);
    static short loadBaseV1(ZYRIFStream& in, ZYRMiningBase* base, ZYRProcessingValues& values);

    // Processing settings hold no data objects: no user of a use relation.
    ZYRTypedPointer typedSelf() override;

    std::string ivServerName;
    std::string ivDatabaseName;
    std::string ivTableSpaceName;
    std::string ivInputSchema;
    std::string ivInputName;
    ZYR_OutputType ivOutputType = 0;
    std::string ivOutputSchema;
    std::string ivOutputName;
    ZYR_OutputOption ivOutputOption = 0;
    std::string ivOutputComment;
    std::string ivFunctionName;
    std::string ivParameterFile;
    std::string ivOutParmFile;
    std::string ivMessageFile;
    std::string ivTraceFile;
    long ivTraceLevel = 0;

private:
    short readDescriptionEntries(ZYRMiningBase* base);
    void writeDescriptionEntries();
    short takeDataTable(ZYRData& data, bool output, bool fullOutput);
};

#endif
