// ZYRStaticTable: the abstract base of the four kinds of data a data table
// can name: fixed-record flat files, the output of a command, a relational
// table and an in-memory string matrix. Each kind owns its fields, writes
// its section of a kernel parameter file and its part of the mining-base
// text (which starts with the kind).
#ifndef ZYR_API_DATA_ZYRSTATICTABLE_H
#define ZYR_API_DATA_ZYRSTATICTABLE_H

#include "api/core/ZYRAtomicSelection.h"
#include "api/core/ZYRBase.h"
#include "api/data/ZYRDataField.h"
#include "api/data/ZYRNmpFType.h"
#include "api/prep/ZYRSortSpec.h"

#include <ostream>
#include <set>
#include <string>
#include <vector>

class ZYRMiningBase;

// 0 flat file, 1 pipe, 2 database table, 3 matrix.
typedef int ZYR_TableType;
// The program a run starts: 0 serial, 1 parallel over file partitions,
// 2 parallel otherwise.
typedef int ZYR_KernelType;

// A record filter: a disjunction of conjunctions of atomic selections.
using ZYRSelections = std::vector<std::vector<ZYRAtomicSelection>>;

class ZYRStaticTable : public ZYRBase {
public:
    ~ZYRStaticTable() override;

    ZYR_TableType getTableType() const { return ivTableType; }
    // -2 not set, 0 valid, negative after a failed checking constructor.
    short getState() const { return ivState; }
    ZYRException* getStaticException() override;

    // The (name mapping, field type) pairs of the used fields (all fields
    // when fieldNames is empty) that have a mapping and are not continuous.
    virtual short getNmpFTypes(std::set<ZYRNmpFType>& pairs,
                               const std::set<std::string>& fieldNames, ZYRException*& exc) = 0;
    // Adds the names of all fields (names is not emptied).
    virtual short getFieldNames(std::set<std::string>& names) = 0;
    // The table's own field of that name, or null.
    virtual ZYRDataField* getField(const std::string& name) const = 0;
    virtual short writeStaticTableParameters(std::ostream& os,
                                             const std::set<std::string>& fieldNames,
                                             const ZYRSelections& selections,
                                             const std::vector<ZYRSortSpec>& sorts,
                                             const std::string& sortParamFile, int withNameMappings,
                                             int allColumns, ZYRException*& exc) = 0;
    virtual short writeOutputParameters(std::ostream& os, const std::string& outputParameterFile,
                                        ZYRException*& exc) = 0;
    virtual short save(std::ostream& os, ZYRMiningBase* base) const = 0;
    // Whether the table lies on the partitioned parallel file system.
    virtual short isUlvarnTable(const std::string& name, int, int& onUlvarn,
                                ZYRException*& exc) = 0;

protected:
    ZYRStaticTable() = default;
    ZYRStaticTable(const ZYRStaticTable&) = default;
    ZYRStaticTable& operator=(const ZYRStaticTable&) = default;

    short ivState = -2;
    ZYR_TableType ivTableType = 0;
};

#endif
