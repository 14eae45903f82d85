// ZYRPipeTable: data read from the standard output of a command, one line a
// record of fixed length, with its fields as column ranges, as in a flat
// file. Pipes exist on server platforms 1, 4, 6 and 8 only; they cannot be
// sorted before a run nor receive a run's output.
#ifndef ZYR_API_DATA_ZYRPIPETABLE_H
#define ZYR_API_DATA_ZYRPIPETABLE_H

#include "api/data/ZYRFieldSet.h"
#include "api/data/ZYRFieldSetTableT.h"

#include <istream>
#include <set>
#include <string>
#include <vector>

class ZYRIFStream;

class ZYRPipeTable : public ZYRFieldSetTableT<ZYRFlatFileField, 1220> {
public:
    ZYRPipeTable();
    // A negative check becomes the state and the table keeps its defaults.
    ZYRPipeTable(short& rc, std::string command, long recordLength,
                 const ZYRFlatFileFieldSet& fields);
    ZYRPipeTable(const ZYRPipeTable& other) = default;
    ZYRPipeTable& operator=(const ZYRPipeTable& other) = default;
    ~ZYRPipeTable() override = default;

    // 1017 for a command with a line break, 1237 on a platform without
    // pipes, 1241 for a record length that is not positive, 1263 for a
    // column beyond it (all -1).
    static short checkParameters(const std::string& command, const ZYRFlatFileFieldSet& fields,
                                 long recordLength);
    static short load(std::istream& is, ZYRMiningBase* base, ZYRPipeTable*& table, int fieldFlag);
    static short loadV1(ZYRIFStream& is, ZYRMiningBase* base, ZYRPipeTable*& table,
                        ZYRException*& exc, int fieldFlag);

    short get(std::string& command, long& recordLength, ZYRFlatFileFieldSet& fields) const;
    short update(const std::string& command, long recordLength, const ZYRFlatFileFieldSet& fields);
    const std::string& getCommand() const { return ivCommand; }
    long getRecordLength() const { return ivRecordLength; }
    int referencesSameSource(const ZYRPipeTable& other) const;

    short writeStaticTableParameters(std::ostream& os, const std::set<std::string>& fieldNames,
                                     const ZYRSelections& selections,
                                     const std::vector<ZYRSortSpec>& sorts,
                                     const std::string& sortParamFile, int withNameMappings,
                                     int allColumns, ZYRException*& exc) override;
    short writeOutputParameters(std::ostream& os, const std::string& outputParameterFile,
                                ZYRException*& exc) override;
    short save(std::ostream& os, ZYRMiningBase* base) const override;

private:
    long ivRecordLength = 0;
    std::string ivCommand;
};

#endif
