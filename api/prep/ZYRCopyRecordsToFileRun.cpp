// ZYRCopyRecordsToFile: the run preparation, which hands the copy to the
// descriptive-statistics program through a temporary descriptive-statistics
// settings object over a data object of the input (a temporary one unless
// the run already holds one), and the member part of the data-preparation
// parameter file (the input's data-source part, the output part).
#include "api/prep/ZYRCopyRecordsToFile.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYROFStream.h"
#include "api/core/ZYRTimeStamp.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRVantraTable.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/models/ZYRDescQuantSampleSettings.h"

#include <cstring>
#include <exception>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace {
using CRF = ZYRCopyRecordsToFile;
constexpr long cvNoMemory = 1003;
constexpr long cvWriteFailed = 1004;
constexpr long cvCannotOpen = 4702;
const char* const cvTempInput = " - Temp Input Data - ";
const char* const cvTempSettings = " - Temp DQS proxy - ";
const char* const cvAllColumns = "*";

// Deletes a temporary object that is still registered, keeping the session's
// exception as it was.
template <class T> void removeTemporary(T*& object) {
    if (object == nullptr)
        return;
    ZYRException* kept = nullptr;
    std::swap(kept, ZYRBase::pcvException);
    object->deleteObject();
    std::swap(kept, ZYRBase::pcvException);
    ZYRException::clear(kept);
    object = nullptr;
}

std::vector<ZYRSortSpec> sortSpec(const CRF::Own& pairs) {
    std::vector<ZYRSortSpec> sorts;
    for (const SortPairStruct& pair : pairs)
        sorts.emplace_back(pair.fieldName, pair.sortFlag);
    return sorts;
}
} // namespace

// A data object over the input table. With readCatalog the table's columns
// come from the catalog under the registered or the session's database
// user, and their names go to columns.
static short temporaryInput(ZYRMiningBase* base, const std::string& name, const std::string& server,
                            const std::string& schema, const std::string& table, bool readCatalog,
                            std::vector<std::string>& columns, ZYRData*& data) {
    data = nullptr;
    short rc = 0;
    ZYRVantraTable* vantra = nullptr;
    if (readCatalog) {
        std::string user, password;
        ZYRVantraServerUserPair pair;
        if (ZYRBase::getVantraServerUser(server, pair) != 0) {
            user = pair.getUserId();
            password = pair.getPassword();
        } else {
            user = ZYRBase::getVantraUserId();
            password = ZYRBase::getVantraPassword();
        }
        vantra = new (std::nothrow) ZYRVantraTable(rc, server, schema, table, user, password);
        explicit_bzero(password.data(), password.size());
    } else {
        vantra = new (std::nothrow) ZYRVantraTable(rc, server, schema, table, ZYRDataFieldSet{});
    }
    if (vantra == nullptr)
        return assignException(ZYRBase::pcvException, -3, cvNoMemory);
    if (rc < 0) {
        delete vantra;
        return rc;
    }
    if (readCatalog) {
        std::set<std::string> names;
        vantra->getFieldNames(names);
        columns.assign(names.begin(), names.end());
    }
    ZYRDataTable* dataTable = new (std::nothrow) ZYRDataTable(rc, vantra, {});
    delete vantra;
    if (dataTable == nullptr)
        return assignException(ZYRBase::pcvException, -3, cvNoMemory);
    if (rc < 0) {
        delete dataTable;
        return rc;
    }
    rc = ZYRData::createObject(name, base, *dataTable, 0, data);
    delete dataTable;
    if (rc < 0) {
        removeTemporary(data);
        return rc;
    }
    if (data == nullptr)
        return assignException(ZYRBase::pcvException, -3, cvNoMemory);
    return rc;
}

short CRF::prepareRun(std::string& kernelCall, std::string& copyCall, ZYROutputInfoSet& outputInfo,
                      long requested, long traceLevel, const std::vector<std::string>& callStack,
                      const std::string& lastMsgFile, const std::string& statusFile,
                      const std::string&, ZYR_MiningClass) {
    short rc = prepareRunChecks(callStack);
    if (rc < 0)
        return rc;
    ZYRData* temporary = nullptr;
    ZYRDescQuantSampleSettings* settings = nullptr;
    try {
        const std::string identity =
            "\"" + ivServerName + "\"+\"" + ivInputSchema + "\"+\"" + ivInputName + "\"";
        // Case 1: an earlier element's data object over the input; case 2:
        // a table the run writes before this step; case 3: anything else.
        ZYRData* input = nullptr;
        bool written = false;
        for (const ZYROutputInfo& info : outputInfo) {
            const std::string& key = info.ivKey;
            if (key.empty())
                continue;
            if (key[0] == 'I') {
                ZYRData* found = nullptr;
                if (pivMiningBase != nullptr &&
                    pivMiningBase->getElement(key.substr(1), found) == 0 && found != nullptr &&
                    found->getVantraInfoString() == identity) {
                    input = found;
                    break;
                }
            } else if (key.substr(1) == identity) {
                written = true;
                break;
            }
        }
        ZYRException::clear(pcvException);
        const std::string stamp = ZYRTimeStamp().asString();
        std::vector<std::string> columns;
        if (input == nullptr) {
            rc = temporaryInput(pivMiningBase, ivName + cvTempInput + stamp, ivServerName,
                                ivInputSchema, ivInputName, !written, columns, temporary);
            if (rc < 0)
                return rc;
            input = temporary;
        }
        // The settings' check counts only listed output fields as work; the
        // request for all columns stands in the list until the switch below
        // replaces it (the switch writes no list).
        const std::vector<std::string> listed =
            columns.empty() ? std::vector<std::string>{cvAllColumns} : columns;
        rc = ZYRDescQuantSampleSettings::createObject(ivName + cvTempSettings + stamp,
                                                      pivMiningBase, input, {}, {}, "", 0, {}, {},
                                                      0, outputData(), listed, {}, 0, 0, settings);
        if (rc < 0 || settings == nullptr) {
            removeTemporary(temporary);
            return rc < 0 ? rc : assignException(pcvException, -3, cvNoMemory);
        }
        if (columns.empty())
            settings->setAllColumns(1);
        settings->setSortSpec(sortSpec(ivSortPairs));
        // The temporary settings run under this object's result.
        ZYRResult ownResult = *settings->getResult();
        *settings->getResult() = ivResult;
        settings->getResult()->setIsCopy(0);
        if (!ivResultName.empty())
            settings->setResultName(ivResultName, ivReplaceResult);
        settings->optimizeForTime(ivOptimizeForTime);
        if (requested == -2)
            requested = ivNbProcessesToStart;
        const short prepared =
            settings->prepareRun(kernelCall, copyCall, outputInfo, requested, traceLevel, callStack,
                                 lastMsgFile, statusFile, ivName, cvMiningClass);
        // The run's result and files are this object's, whatever the
        // preparation gave.
        ZYRException* kept = pcvException;
        pcvException = nullptr;
        ivResult = *settings->getResult();
        ivResult.setIsCopy(0);
        ivLastMsgFileName = settings->getLastMsgFileName();
        ivStatusFileName = settings->getStatusFileName();
        *settings->getResult() = ownResult;
        settings->getResult()->setIsCopy(0);
        removeTemporary(settings);
        removeTemporary(temporary);
        ZYRException::clear(pcvException);
        pcvException = kept;
        return prepared;
    } catch (const std::exception& e) {
        removeTemporary(settings);
        removeTemporary(temporary);
        return assignException(pcvException, -2, &e);
    }
}

short CRF::appendParameterFile() {
    std::string file;
    short rc = getParameterFile(file);
    if (rc != 0)
        return rc;
    auto* stream =
        new (std::nothrow) ZYROFStream(file, getHostName(), ZYR_OPEN_APPEND, pcvException, 1);
    if (stream == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    if (!stream->is_open() || stream->fail()) {
        stream->discard();
        delete stream;
        return assignException(pcvException, -2, cvCannotOpen);
    }
    ZYRData* temporary = nullptr;
    std::vector<std::string> columns;
    rc = temporaryInput(pivMiningBase, ivName + cvTempInput + ZYRTimeStamp().asString(),
                        ivServerName, ivInputSchema, ivInputName, true, columns, temporary);
    if (rc < 0) {
        stream->discard();
        delete stream;
        return rc;
    }
    std::set<std::string> fields;
    const short written = temporary->writeParameterDataSource(
        *stream, fields, {}, sortSpec(ivSortPairs), "", nullptr, {}, "", 0);
    removeTemporary(temporary);
    if (written != 0) {
        stream->discard();
        delete stream;
        // The writer's own message says what went wrong.
        if (written < 0 && pcvException != nullptr)
            return written;
        return assignException(pcvException, -3, cvWriteFailed);
    }
    ZYRData* output = outputData();
    if (output != nullptr) {
        rc = output->writeOutputParameters(*stream, ivOutParmFile, pcvException);
        if (rc < 0) {
            stream->discard();
            delete stream;
            return rc;
        }
    }
    ZYRException::clear(pcvException);
    stream->close(pcvException);
    const bool failed = stream->fail();
    delete stream;
    if (pcvException != nullptr)
        return -3;
    if (failed)
        return assignException(pcvException, -3, cvWriteFailed);
    return 0;
}

short CRF::createParameterFile(std::string& file, long traceLevel,
                               const std::vector<std::string>& callStack,
                               const std::string& settingsName, ZYR_MiningClass cls,
                               ZYROutputInfoSet& outputInfo) {
    // Called for this object itself, outside a run of the executor: the
    // file names come from this object's result, as for any run.
    std::string result, par, out, err, lst, trc, sts;
    short rc = ivResult.buildFileNames(result, par, out, err, lst, trc, sts);
    if (rc < 0)
        return rc;
    ivParameterFile = par;
    ivOutParmFile = out;
    ivMessageFile = err;
    ivLastMsgFileName = lst;
    ivTraceFile = trc;
    ivStatusFileName = sts;
    ivTraceLevel = traceLevel;
    rc = ZYRProcessingSettings::createParameterFile(file, traceLevel, callStack, settingsName, cls,
                                                    outputInfo);
    if (rc < 0)
        return rc;
    // The run writes the output data object's file.
    const ZYRData* output = outputData();
    if (output != nullptr) {
        const ZYROutputInfo written("I" + output->getName(), ivOutParmFile);
        outputInfo.erase(written);
        outputInfo.insert(written);
    }
    return rc;
}
