// ZYRProcessingSettings: the common fields of the data-preparation settings,
// their checks, the data-object setters, the output data object and the
// printed form.
#include "api/prep/ZYRProcessingSettings.h"

#include "api/core/ZYRAssignException.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRVantraTable.h"
#include "api/minbase/ZYRMiningBase.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>

const char* const ZYRProcessingSettings::cvPlaceholderServer = "dummy";
const char* const ZYRProcessingSettings::cvPlaceholderName = "dummystringwaytoolongtobevalid";
const char* const ZYRProcessingSettings::cvProgramName = "zyrprepfn";

namespace {
constexpr long cvNoMemory = 1003;
constexpr long cvLineBreak = 1017;
constexpr long cvSameAsInput = 4696;
constexpr long cvNotValid = 4701;
constexpr long cvNoName = 4704;
constexpr long cvNoServer = 4705;
constexpr long cvNoInputSchema = 4706;
constexpr long cvNoInputName = 4707;
constexpr long cvBadOutputType = 4708;
constexpr long cvNoOutputSchema = 4709;
constexpr long cvNoOutputName = 4710;
constexpr long cvNoFunction = 4711;
constexpr long cvNoDatabaseTable = 4712;
constexpr long cvOtherDatabase = 4718;
constexpr long cvNotSupported = 4719;
constexpr long cvViewAppend = 4720;

constexpr ZYR_TableType cvDatabaseTable = 2;

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool upperTableSpaces() {
    const int platform = ZYRBase::getPlatform();
    return platform == 2 || platform == 5;
}

void releaseFields(ZYRDataFieldSet& fields) {
    for (auto& [name, field] : fields)
        delete field;
    fields.clear();
}
} // namespace

ZYRProcessingSettings::ZYRProcessingSettings(
    short& rc, const std::string& name, ZYRMiningBase* base, const std::string& server,
    const std::string& database, const std::string& tableSpace, const std::string& inputSchema,
    const std::string& inputName, ZYR_OutputType outputType, const std::string& outputSchema,
    const std::string& outputName, ZYR_OutputOption outputOption, const std::string& comment,
    const std::string& functionName)
    : ZYRSettings(name, base, pcvException) {
    ivServerName = server;
    ivDatabaseName = database.empty() ? database : upper(database);
    ivTableSpaceName = !tableSpace.empty() && upperTableSpaces() ? upper(tableSpace) : tableSpace;
    ivInputSchema = inputSchema;
    ivInputName = inputName;
    ivOutputType = outputType;
    ivOutputSchema = outputSchema;
    ivOutputName = outputName;
    ivOutputOption = outputOption;
    ivFunctionName = functionName;
    if (ivRc == 0) {
        ivRc = checkParameters(name, server, inputSchema, inputName, outputType, outputSchema,
                               outputName, functionName, comment, outputOption);
        if (ivRc >= 0) {
            const short lines = checkLineBreaks(database, tableSpace);
            if (lines < 0)
                ivRc = lines;
        }
    }
    rc = ivRc;
}

ZYRProcessingSettings::~ZYRProcessingSettings() = default;

bool ZYRProcessingSettings::hasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

short ZYRProcessingSettings::refuseLineBreaks(std::initializer_list<const std::string*> values) {
    for (const std::string* value : values)
        if (hasLineBreak(*value))
            return assignException(pcvException, -1, cvLineBreak);
    return 0;
}

ZYRTypedPointer ZYRProcessingSettings::typedSelf() {
    return ZYRTypedPointer();
}

short ZYRProcessingSettings::get(std::string& name, ZYRMiningBase*& base, std::string& server,
                                 std::string& database, std::string& tableSpace,
                                 std::string& inputSchema, std::string& inputName,
                                 ZYR_OutputType& outputType, std::string& outputSchema,
                                 std::string& outputName, ZYR_OutputOption& outputOption,
                                 std::string& comment) const {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvNotValid);
    name = ivName;
    base = pivMiningBase;
    server = ivServerName;
    database = ivDatabaseName;
    tableSpace = ivTableSpaceName;
    inputSchema = ivInputSchema;
    inputName = ivInputName;
    outputType = ivOutputType;
    outputSchema = ivOutputSchema;
    outputName = ivOutputName;
    outputOption = ivOutputOption;
    comment = ivOutputComment;
    return ivRc;
}

short ZYRProcessingSettings::update(const std::string& name, const std::string& server,
                                    const std::string& database, const std::string& tableSpace,
                                    const std::string& inputSchema, const std::string& inputName,
                                    ZYR_OutputType outputType, const std::string& outputSchema,
                                    const std::string& outputName, ZYR_OutputOption outputOption,
                                    const std::string& comment) {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvNotValid);
    std::string stored;
    short rc = checkCommon(name, server, inputSchema, inputName, outputType, outputSchema,
                           outputName, ivFunctionName, comment, outputOption, stored);
    if (rc < 0)
        return rc;
    const short lines = checkLineBreaks(database, tableSpace);
    if (lines < 0)
        return lines;
    ivOutputComment = stored;
    ivName = name;
    ivServerName = server;
    ivDatabaseName = database;
    ivTableSpaceName = tableSpace;
    ivInputSchema = inputSchema;
    ivInputName = inputName;
    ivOutputType = outputType;
    ivOutputSchema = outputSchema;
    ivOutputName = outputName;
    ivOutputOption = outputOption;
    return rc;
}

std::string ZYRProcessingSettings::cutToCharacters(const std::string& text, std::size_t max) {
    if (text.size() <= max)
        return text;
    std::mblen(nullptr, 0);
    std::size_t at = 0;
    while (at < text.size()) {
        int n = std::mblen(text.data() + at, text.size() - at);
        // A byte that starts no character of the code set (or a NUL)
        // counts as one.
        if (n <= 0)
            n = 1;
        if (at + static_cast<std::size_t>(n) > max)
            break;
        at += static_cast<std::size_t>(n);
    }
    return text.substr(0, at);
}

short ZYRProcessingSettings::checkCommon(
    const std::string& name, const std::string& server, const std::string& inputSchema,
    const std::string& inputName, ZYR_OutputType outputType, const std::string& outputSchema,
    const std::string& outputName, const std::string& functionName, const std::string& givenComment,
    ZYR_OutputOption outputOption, std::string& comment) {
    try {
        const bool noInput = functionName == "RunSQL" || functionName == "CleanUpDataSources";
        const bool noOutput = noInput || functionName == "CopyRecordsToFile";
        if (name.empty())
            return assignException(pcvException, -1, cvNoName);
        if (functionName.empty())
            return assignException(pcvException, -1, cvNoFunction);
        if (server.empty())
            return assignException(pcvException, -1, cvNoServer);
        if (!noInput && inputSchema.empty())
            return assignException(pcvException, -1, cvNoInputSchema);
        if (!noInput && inputName.empty())
            return assignException(pcvException, -1, cvNoInputName);
        if (outputType != 0 && outputType != 1)
            return assignException(pcvException, -1, cvBadOutputType, std::to_string(outputType));
        if (outputType == 1 && outputOption == 2)
            return assignException(pcvException, -1, cvViewAppend);
        if (!noOutput && outputSchema.empty())
            return assignException(pcvException, -1, cvNoOutputSchema);
        if (!noOutput && outputName.empty())
            return assignException(pcvException, -1, cvNoOutputName);
        if (!outputName.empty() && outputSchema == inputSchema &&
            outputSchema != cvPlaceholderName && outputName == inputName && outputOption == 1)
            return assignException(pcvException, -1, cvSameAsInput);
        // Each of these is one line of the mining-base text and of the
        // parameter file; a line break would add lines of its own.
        for (const std::string* value :
             {&server, &inputSchema, &inputName, &outputSchema, &outputName, &functionName})
            if (hasLineBreak(*value))
                return assignException(pcvException, -1, cvLineBreak);
        // Both forms of the comment count bytes; a cut never splits a
        // character.
        comment = cutToCharacters(givenComment, cvMaxCommentBytes);
        return comment.size() < givenComment.size() ? 1 : 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRProcessingSettings::checkParameters(
    const std::string& name, const std::string& server, const std::string& inputSchema,
    const std::string& inputName, ZYR_OutputType outputType, const std::string& outputSchema,
    const std::string& outputName, const std::string& functionName, const std::string& comment,
    ZYR_OutputOption outputOption) {
    std::string stored;
    const short rc = checkCommon(name, server, inputSchema, inputName, outputType, outputSchema,
                                 outputName, functionName, comment, outputOption, stored);
    if (rc >= 0)
        ivOutputComment = stored;
    return rc;
}

short ZYRProcessingSettings::checkLineBreaks(const std::string& database,
                                             const std::string& tableSpace) {
    if (hasLineBreak(database) || hasLineBreak(tableSpace))
        return assignException(pcvException, -1, cvLineBreak);
    return 0;
}

short ZYRProcessingSettings::relationalTable(ZYRData& data, std::string& database,
                                             std::string& schema, std::string& name) {
    std::string dataName;
    ZYRMiningBase* dataBase = nullptr;
    ZYRDataTable table;
    ZYR_DataUseMode mode = 0;
    short rc = data.get(dataName, dataBase, table, mode);
    if (rc < 0)
        return rc;
    const ZYRStaticTable* staticTable = table.getStaticTable();
    const auto* vantra = staticTable != nullptr && staticTable->getTableType() == cvDatabaseTable
                             ? dynamic_cast<const ZYRVantraTable*>(staticTable)
                             : nullptr;
    if (vantra == nullptr)
        return assignException(pcvException, -2, cvNoDatabaseTable);
    ZYRDataFieldSet fields;
    rc = vantra->get(database, schema, name, fields);
    releaseFields(fields);
    return rc;
}

// The names of a database-table data object: input (server, schema, name)
// or output (schema, name; with fullOutput also database and table space,
// and the use mode checked first).
short ZYRProcessingSettings::takeDataTable(ZYRData& data, bool output, bool fullOutput) {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvNotValid);
    if (fullOutput && data.getDataUseMode() == 1)
        return assignException(pcvException, -2, cvNoDatabaseTable);
    std::string dataName;
    ZYRMiningBase* dataBase = nullptr;
    ZYRDataTable table;
    ZYR_DataUseMode mode = 0;
    short rc = data.get(dataName, dataBase, table, mode);
    if (rc < 0)
        return rc;
    const ZYRStaticTable* staticTable = table.getStaticTable();
    if (staticTable == nullptr || staticTable->getTableType() != cvDatabaseTable)
        return assignException(pcvException, -2, cvNoDatabaseTable);
    const auto* vantra = dynamic_cast<const ZYRVantraTable*>(staticTable);
    if (vantra == nullptr)
        return assignException(pcvException, -2, cvNoDatabaseTable);
    std::string database, schema, tableName;
    ZYRDataFieldSet fields;
    rc = vantra->get(database, schema, tableName, fields);
    releaseFields(fields);
    if (rc != 0)
        return rc;
    std::string tableSpace = ivTableSpaceName;
    std::string orvan = ivDatabaseName;
    if (fullOutput) {
        if ((rc = vantra->getTablespace(tableSpace)) != 0)
            return rc;
        if ((rc = vantra->getOrvanDatabase(orvan)) != 0)
            return rc;
    }
    if (output && database != ivServerName)
        return assignException(pcvException, -2, cvOtherDatabase);

    const std::string& server = output ? ivServerName : database;
    const std::string& inSchema = output ? ivInputSchema : schema;
    const std::string& inName = output ? ivInputName : tableName;
    const std::string& outSchema = output ? schema : ivOutputSchema;
    const std::string& outName = output ? tableName : ivOutputName;
    rc = checkParameters(ivName, server, inSchema, inName, ivOutputType, outSchema, outName,
                         ivFunctionName, ivOutputComment, ivOutputOption);
    if (rc == 0 && fullOutput)
        rc = checkLineBreaks(orvan, tableSpace);
    if (rc != 0)
        return rc;
    if (output) {
        ivOutputSchema = schema;
        ivOutputName = tableName;
        if (fullOutput) {
            ivDatabaseName = orvan;
            ivTableSpaceName = tableSpace;
        }
    } else {
        ivServerName = database;
        ivInputSchema = schema;
        ivInputName = tableName;
    }
    ivRc = ZYRSetChangeBit(pivMiningBase);
    ivModified.refresh();
    return rc;
}

short ZYRProcessingSettings::setInputData(ZYRData& data) {
    return takeDataTable(data, false, false);
}

short ZYRProcessingSettings::setInput(ZYRData* data) {
    if (data == nullptr)
        return assignException(pcvException, -2, cvNoDatabaseTable);
    return takeDataTable(*data, false, false);
}

short ZYRProcessingSettings::setOutputData(ZYRData& data) {
    return takeDataTable(data, true, true);
}

short ZYRProcessingSettings::setOutput(ZYRData* data) {
    if (data == nullptr)
        return assignException(pcvException, -2, cvNoDatabaseTable);
    return takeDataTable(*data, true, false);
}

short ZYRProcessingSettings::getOutputData(const std::string& name, ZYRData*& data,
                                           ZYR_DataUseMode mode) {
    data = nullptr;
    if (ivRc < 0)
        return assignException(pcvException, -2, cvNotValid);
    std::string user, password;
    ZYRVantraServerUserPair pair;
    if (getVantraServerUser(ivServerName, pair) != 0) {
        user = pair.getUserId();
        password = pair.getPassword();
    } else {
        user = getVantraUserId();
        password = getVantraPassword();
    }
    short rc = 0;
    auto* vantra = new (std::nothrow)
        ZYRVantraTable(rc, ivServerName, ivOutputSchema, ivOutputName, user, password);
    explicit_bzero(password.data(), password.size());
    if (vantra == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    if (rc < 0) {
        delete vantra;
        return rc;
    }
    short tableRc = 0;
    auto* table = new (std::nothrow) ZYRDataTable(tableRc, vantra, {});
    delete vantra;
    if (table == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    if (tableRc < 0) {
        delete table;
        return tableRc;
    }
    rc = ZYRData::createObject(name, pivMiningBase, *table, mode, data);
    delete table;
    return rc;
}

// The result is a member of the object, never deleted by itself (a result
// read back from the mining base is marked as a copy, and deleting a copy
// frees it): only the run's files go.
short ZYRProcessingSettings::deleteResult() {
    return ivResult.deleteAuxFiles();
}

short ZYRProcessingSettings::optimizeForTime(int) {
    return assignException(pcvException, 1, cvNotSupported);
}

short ZYRProcessingSettings::setResultName(const std::string&, int) {
    return assignException(pcvException, -2, cvNotSupported);
}

short ZYRProcessingSettings::getParameterFile(std::string& file) const {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvNotValid);
    file = ivParameterFile;
    return 0;
}

std::string ZYRProcessingSettings::oTypeString(ZYR_OutputType type) {
    if (type == 0)
        return "Table";
    if (type == 1)
        return "View";
    return "";
}

std::string ZYRProcessingSettings::label(const std::string& text) {
    std::string padded = text;
    if (padded.size() < 32)
        padded.append(32 - padded.size(), ' ');
    return padded;
}

void ZYRProcessingSettings::print() const {
    std::ostream& out = std::cout;
    auto line = [&out](const char* text, const auto& value) {
        out << label(text) << value << '\n';
    };
    line("object name:", ivName);
    line("comment on object:", ivComment.getText());
    line("imported (1=y, 0=n):", ivImported);
    line("imported from original name:", ivImportName);
    line("created:", ivCreated.asString());
    line("last updated:", ivModified.asString());
    line("class type:", ivClassType);
    line("output data updated:", ivOutputDataUpdated);
    line("settings options:", ivOptions.getText());
    line("reserved:", ivCreatesResult);
    line("reserved:", getInputResultName());
    line("reserved:", ivReplaceResult);
    line("last exit code:", ivLastExitCode);
    line("last message file name:", ivLastMsgFileName);
    line("status file name:", ivStatusFileName);
    line("number of processes to start:", ivNbProcessesToStart);
    line("outermost sequence object:", ivOutermostSequence);
    line("reserved:", ivActualNbProcesses);
    line("reserved:", ivResultName);
    line("server name:", ivServerName);
    line("database name:", ivDatabaseName);
    line("table space name:", ivTableSpaceName);
    line("input schema name:", ivInputSchema);
    line("input data source name:", ivInputName);
    line("output type:", ivOutputType);
    line("output schema name:", ivOutputSchema);
    line("output data source name:", ivOutputName);
    line("overwrite existing data source: ", ivOutputOption);
    line("o/p data source commment:", ivOutputComment);
    line("function name:", ivFunctionName);
    line("parameter file name:", ivParameterFile);
    line("outparm file name:", ivOutParmFile);
    line("message file name:", ivMessageFile);
    line("trace file name:", ivTraceFile);
    line("return code:", ivRc);
    line("trace level:", ivTraceLevel);
}
