// ZYRPipeTable: the check, the pipe section of a parameter file and the
// mining-base text.
#include "api/data/ZYRPipeTable.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYROFStream.h"
#include "api/data/ZYRFlatFileTable.h"
#include "api/minbase/ZYRMiningBase.h"

#include <exception>
#include <new>

namespace {

constexpr long cvImportedCommand = 1219;
constexpr long cvInvalidTable = 1220;
constexpr long cvNoOutput = 1235;
constexpr long cvNoSort = 1236;
constexpr long cvNoPipes = 1237;
constexpr long cvNoRecordLength = 1241;
const char* const cvDescriptionKey = "#zyr-pipe-table";
const char* const cvWhat = "the pipe table";

} // namespace

ZYRPipeTable::ZYRPipeTable() {
    ivState = 0;
    ivTableType = 1;
}

ZYRPipeTable::ZYRPipeTable(short& rc, std::string command, long recordLength,
                           const ZYRFlatFileFieldSet& fields) {
    ivState = 0;
    ivTableType = 1;
    try {
        rc = checkParameters(command, fields, recordLength);
        if (rc < 0) {
            ivState = rc;
            return;
        }
        const short copied = zyrCopyFields(fields, ivFields);
        if (copied < 0) {
            zyrDeleteFields(ivFields);
            rc = ivState = copied;
            return;
        }
        ivCommand = std::move(command);
        ivRecordLength = recordLength;
        rc = rc == 1 ? 1 : 0;
    } catch (const std::exception& e) {
        rc = ivState = assignException(pcvException, -2, &e);
    }
}

short ZYRPipeTable::checkParameters(const std::string& command, const ZYRFlatFileFieldSet& fields,
                                    long recordLength) {
    const short rc = zyrCheckNoLineBreak(command);
    if (rc != 0)
        return rc;
    if (!ZYRFlatFileTable::platformHasPipes())
        return assignException(pcvException, -1, cvNoPipes);
    if (recordLength <= 0)
        return assignException(pcvException, -1, cvNoRecordLength, std::to_string(recordLength));
    return zyrCheckColumns(fields, recordLength);
}

short ZYRPipeTable::get(std::string& command, long& recordLength,
                        ZYRFlatFileFieldSet& fields) const {
    if (ivState < 0)
        return assignException(pcvException, -2, cvInvalidTable);
    command = ivCommand;
    recordLength = ivRecordLength;
    return zyrHandOutFields(ivFields, fields);
}

short ZYRPipeTable::update(const std::string& command, long recordLength,
                           const ZYRFlatFileFieldSet& fields) {
    const short rc = checkParameters(command, fields, recordLength);
    if (rc < 0)
        return rc;
    ZYRFlatFileFieldSet copies;
    const short copied = zyrCopyFields(fields, copies);
    if (copied < 0) {
        zyrDeleteFields(copies);
        return copied;
    }
    ivCommand = command;
    ivRecordLength = recordLength;
    zyrDeleteFields(ivFields);
    ivFields = copies;
    return rc;
}

int ZYRPipeTable::referencesSameSource(const ZYRPipeTable& other) const {
    return ivCommand == other.ivCommand ? 1 : 0;
}

short ZYRPipeTable::writeStaticTableParameters(std::ostream& os,
                                               const std::set<std::string>& fieldNames,
                                               const ZYRSelections&,
                                               const std::vector<ZYRSortSpec>&,
                                               const std::string& sortParamFile,
                                               int withNameMappings, int, ZYRException*& exc) {
    if (!ZYRFlatFileTable::platformHasPipes())
        return assignException(pcvException, -2, cvNoPipes);
    if (!sortParamFile.empty())
        return assignException(exc, -2, cvNoSort);
    try {
        os << "datatype PIPE\n"
           << "command " << ivCommand << '\n'
           << "reclen " << ivRecordLength << '\n';
        return zyrWriteFlatFileFields(os, ivFields, fieldNames, withNameMappings, exc);
    } catch (const std::exception& e) {
        return assignException(exc, -2, &e);
    }
}

short ZYRPipeTable::writeOutputParameters(std::ostream&, const std::string&, ZYRException*& exc) {
    return assignException(exc, -2, cvNoOutput);
}

short ZYRPipeTable::save(std::ostream& os, ZYRMiningBase* base) const {
    try {
        if (ZYROFStream* des = zyrExportDescription(base); des != nullptr)
            *des << cvDescriptionKey << '\n' << ivRecordLength << '\n' << ivCommand << '\n';
        os << "1\n" << ivCommand << '\n' << ivRecordLength << '\n';
        return zyrSaveFlatFileFields(os, ivFields);
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRPipeTable::load(std::istream& is, ZYRMiningBase* base, ZYRPipeTable*& table,
                         int fieldFlag) {
    return loadNew(table, [&is, base, fieldFlag](ZYRPipeTable& read) {
        ZYRIFStream* des = nullptr;
        long described = 0;
        if (const short head = zyrReadDescriptionHead(base, cvDescriptionKey, des, described);
            head < 0)
            return head;
        const bool importing = des != nullptr;
        std::string describedCommand;
        if (importing && !zyrReadLine(*des, describedCommand))
            return assignException(pcvException, -2, 1257, cvDescriptionKey, "");
        std::string command;
        if (!zyrReadLine(is, command))
            return assignException(pcvException, -2, 1257, cvWhat, "");
        long recordLength = 0;
        if (zyrReadLongLine(is, cvWhat, recordLength) < 0)
            return short{-2};
        if (importing) {
            long adapter = 0;
            ZYRGetReclenAdapter(base, adapter);
            recordLength = described + adapter;
            command = describedCommand;
        }
        read.ivCommand = command;
        read.ivRecordLength = recordLength;
        short rc = zyrLoadFlatFileFields(is, base, fieldFlag, read.ivFields);
        // The command of an imported pipe runs at the next run: the
        // importing user is told which it is before anything runs.
        if (importing && rc == 0)
            rc = assignException(pcvException, 1, cvImportedCommand, command);
        return rc;
    });
}

short ZYRPipeTable::loadV1(ZYRIFStream& is, ZYRMiningBase* base, ZYRPipeTable*& table,
                           ZYRException*& exc, int fieldFlag) {
    table = nullptr;
    try {
        std::string command;
        long recordLength = 0;
        const bool read = zyrReadLine(is, command)
                              ? zyrReadLongLine(is, cvWhat, recordLength) == 0
                              : assignException(pcvException, -2, 1257, cvWhat, "") == 0;
        if (!read) {
            ZYRException::move(pcvException, exc);
            return -2;
        }
        ZYRFlatFileFieldSet fields;
        const short rc = zyrLoadFlatFileFieldsV1(is, base, fieldFlag, fields, exc);
        if (rc < 0) {
            zyrDeleteFields(fields);
            return rc;
        }
        table = new (std::nothrow) ZYRPipeTable();
        if (table == nullptr) {
            zyrDeleteFields(fields);
            return zyrOutOfMemory(exc);
        }
        table->ivCommand = command;
        table->ivRecordLength = recordLength;
        table->ivFields = fields;
        return rc;
    } catch (const std::exception& e) {
        delete table;
        table = nullptr;
        return assignException(exc, -2, &e);
    }
}
