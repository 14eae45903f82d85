// ZYRDataTable: the data description inside every data object, value
// mapping and discretization: one static table (where the records come
// from and which fields they have) and an ordered list of computed fields
// derived from those fields. It owns both and copies them deeply; field
// names are unique across the two; the computed fields are checked again
// whenever the static table changes and before the table is saved.
//
// It also writes the frame of the data-source part of a kernel parameter
// file: the value-mapping, discretization and name-mapping sections, and
// the static-table section, order clause, computed fields and record
// filter.
#ifndef ZYR_API_DATA_ZYRDATATABLE_H
#define ZYR_API_DATA_ZYRDATATABLE_H

#include "api/core/ZYRBase.h"
#include "api/data/ZYRStaticTable.h"

#include <istream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

class ZYRComputedField;
class ZYRDataField;
class ZYRIFStream;
class ZYRMiningBase;
class ZYRTaxonomy;
class ZYRValueMapping;

// What a data table needs of a static-table kind that lives outside this
// folder (the database table): its copy, its readers, its same-source test
// and its database, schema and table names. The kind registers them.
struct ZYRStaticTableKind {
    ZYRStaticTable* (*copy)(const ZYRStaticTable& table) = nullptr;
    short (*load)(std::istream& is, ZYRMiningBase* base, ZYRStaticTable*& table,
                  int fieldFlag) = nullptr;
    short (*loadV1)(ZYRIFStream& is, ZYRMiningBase* base, ZYRStaticTable*& table,
                    ZYRException*& exc, int fieldFlag) = nullptr;
    int (*referencesSameSource)(const ZYRStaticTable& a, const ZYRStaticTable& b) = nullptr;
    // The names, and whether the table describes its columns.
    short (*identity)(const ZYRStaticTable& table, std::string& database, std::string& schema,
                      std::string& name, int& hasFields) = nullptr;
};

class ZYRDataTable : public ZYRBase {
public:
    ZYRDataTable();
    // The caller keeps staticTable and the fields; the table takes copies.
    ZYRDataTable(short& rc, ZYRStaticTable* staticTable,
                 const std::vector<ZYRComputedField*>& fields);
    ZYRDataTable(const ZYRDataTable& other);
    ZYRDataTable& operator=(const ZYRDataTable& other);
    ~ZYRDataTable() override;

    ZYRException* getStaticException() override;

    static void registerTableKind(ZYR_TableType kind, const ZYRStaticTableKind& functions);
    // A copy of the table's own class, or null (unknown kind, no memory).
    static ZYRStaticTable* copyStaticTable(const ZYRStaticTable& table);

    short getState() const { return ivState; }
    bool checkDataTable() const { return ivState >= 0; }
    // 1231 (-1) for null, 1230 (-1) for a table with a negative state.
    static short checkStaticTable(const ZYRStaticTable* table);

    // Copies owned by the caller, appended to fields.
    short get(ZYRStaticTable*& staticTable, std::vector<ZYRComputedField*>& fields) const;
    // All or nothing: a refused field leaves the former static table and
    // computed fields.
    short update(ZYRStaticTable* staticTable, const std::vector<ZYRComputedField*>& fields);
    // The computed fields that no longer fit the new table are dropped.
    short update(ZYRStaticTable* staticTable);
    short getTableType(ZYR_TableType& kind) const;
    const ZYRStaticTable* getStaticTable() const { return pivStaticTable; }
    const std::vector<ZYRComputedField*>& getComputedFields() const { return ivComputedFields; }

    ZYRDataField* getField(const std::string& name) const;
    short getFieldNames(std::set<std::string>& names) const;
    ZYRComputedField* getComputedField(const std::string& name) const;
    short addComputedField(ZYRComputedField* field);
    short removeComputedField(const std::string& name);
    short simplify();
    // Whether one of names is a value-mapping or discretization field,
    // directly or through function-field arguments; found names it.
    bool containsVmpDiscrFields(const std::set<std::string>& names, std::string& found) const;
    short addCompParamFields(std::set<std::string>& names) const;

    bool referencesSameSource(const ZYRDataTable& other) const;
    short isUlvarnTable(const std::string& name, int flag, int& onUlvarn, ZYRException*& exc);
    // The database, schema and table names of a database table, and
    // whether it describes its columns; -2 for any other kind.
    short getDatabaseIdentity(std::string& database, std::string& schema, std::string& name,
                              int& hasFields) const;

    // The mining-base text (simplify runs first).
    short save(std::ostream& os, ZYRMiningBase* base);
    short load(std::istream& is, ZYRMiningBase* base);
    static short loadV1(ZYRIFStream& is, ZYRMiningBase* base, ZYRDataTable*& table,
                        ZYRException*& exc);

    // The value-mapping, discretization and name-mapping sections.
    short writeDataTableParameters1(std::ostream& os, const std::set<std::string>& fieldNames,
                                    ZYRTaxonomy* taxonomy,
                                    const std::set<ZYRValueMapping*>& valueMappings);
    short writeNameMappings(std::ostream& os, const std::set<std::string>& fieldNames);
    // The static-table section, order clause, computed fields and record
    // filter.
    short writeDataTableParameters(std::ostream& os, const std::set<std::string>& fieldNames,
                                   const ZYRSelections& selections,
                                   const std::vector<ZYRSortSpec>& sorts,
                                   const std::string& sortParamFile, int withNameMappings,
                                   const std::string& outputParameterFile, int allColumns);
    short writeDataTableParameters(std::ostream& os, const ZYRSelections& selections,
                                   int withNameMappings, const std::string& outputParameterFile);
    // For a database table: -2 and the first sort field that is neither a
    // column nor a computed field (when the table has computed fields).
    short findUnknownSortField(const std::vector<ZYRSortSpec>& sorts, std::string& field) const;

private:
    void destroyParts();
    void copyParts(const ZYRDataTable& other);
    short orderItems(const ZYRSortSpec& sort, std::vector<std::string>& items) const;

    short ivState = -2;
    ZYRStaticTable* pivStaticTable = nullptr;
    std::vector<ZYRComputedField*> ivComputedFields;
};

#endif
