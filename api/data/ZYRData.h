// ZYRData: the named object of a mining base (class 1) that describes the
// data a run reads or writes: one data table and a use mode. Settings use
// the stored object through use relations; clients work on copies.
//
// Use modes: 0 no restriction, 1 input only (refused as a run's output),
// 2 output (switched to 1 with the temporary-input marker while settings
// prepare a run that writes it, and back when the settings are reset).
//
// It writes the data-source part of every kernel parameter file and the
// output part of runs that write it.
#ifndef ZYR_API_DATA_ZYRDATA_H
#define ZYR_API_DATA_ZYRDATA_H

#include "api/core/ZYRUseRelT.h"
#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRTableObjectT.h"

#include <istream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

class ZYRIFStream;
class ZYRTaxonomy;
class ZYRValueMapping;

typedef int ZYR_DataUseMode;

class ZYRData : public ZYRTableObjectT<ZYRData> {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 1;
    static constexpr ZYR_MiningClass cvPatternClass = 1;
    static constexpr long cvInvalidObjectMsg = 1200;
    static constexpr long cvNotFoundMsg = 1203;
    static constexpr long cvCopyMsg = 1204;
    // Destroying the stored object outside deleteObject deletes its users.
    static constexpr bool cvDeletesUsers = true;
    static ZYRData* pcvOriginalPtr;

    ZYRData() = default;
    ZYRData(short& rc, std::string name, ZYRMiningBase* base, ZYRDataTable* table,
            ZYR_DataUseMode mode);
    ZYRData(short& rc, std::string name, ZYRMiningBase* base, const ZYRDataTable& table,
            ZYR_DataUseMode mode);
    ZYRData(short& rc, ZYRMiningBase* base, std::istream& in);
    ~ZYRData() override;

    static short createObject(std::string name, ZYRMiningBase* base, ZYRDataTable* table,
                              ZYR_DataUseMode mode, ZYRData*& out);
    static short createObject(std::string name, ZYRMiningBase* base, const ZYRDataTable& table,
                              ZYR_DataUseMode mode, ZYRData*& out);
    static short checkParameters(const std::string& name, const ZYRDataTable& table,
                                 ZYR_DataUseMode mode);

    short get(std::string& name, ZYRMiningBase*& base, ZYRDataTable*& table,
              ZYR_DataUseMode& mode) const;
    short get(std::string& name, ZYRMiningBase*& base, ZYRDataTable& table,
              ZYR_DataUseMode& mode) const;
    short update(std::string name, ZYRDataTable* table, ZYR_DataUseMode mode);
    short update(std::string name, const ZYRDataTable& table, ZYR_DataUseMode mode);

    ZYR_DataUseMode getDataUseMode() const { return ivDataUseMode; }
    short setDataUseMode(ZYR_DataUseMode mode);
    int getTmpInputOnly() const { return ivTmpInputOnly; }
    short setTmpInputOnly();
    short resetTmpInputOnly();

    short save(std::ostream& out) override;
    short simplify();
    bool referencesSameSource(const ZYRData& other) const;

    short originalPtr(ZYRData*& out, ZYRException*& exc) const;

    // Every object of class T that uses this object.
    template <class T> short getReferences(std::set<T*>& out) {
        return ZYRUseRelT<T>::getReferences(static_cast<void*>(this), out, pcvException);
    }

    // The key of a database table that an earlier run of the same
    // preparation writes: "D"+"S"+"T"; empty for other kinds and for a
    // table that describes its columns.
    std::string getVantraInfoString() const;
    // The value mappings (class 6), discretizations (7) and name mappings
    // of static-table fields (2) the object depends on, by slot index.
    short getVmpDisNmpObjs(std::map<std::string, ZYRMiningClass*>* sets);
    short writeOutputParameters(std::ostream& os, const std::string& outputParameterFile,
                                ZYRException*& exc);
    short writeParameterDataSource(std::ostream& os, std::set<std::string>& fieldNames,
                                   ZYRSelections selections, const std::vector<ZYRSortSpec>& sorts,
                                   const std::string& sortParamFile, ZYRTaxonomy* taxonomy,
                                   const std::set<ZYRValueMapping*>& valueMappings,
                                   const std::string& outputParameterFile, int allColumns);

    static short load(std::istream& in, ZYRMiningBase* base);
    // A reference: a name line, resolved import-aware; 1203 when none.
    static short load(std::istream& in, ZYRMiningBase* base, ZYRData*& out);
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* base);
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* base, ZYRData*& out);

    static long usedMessage(ZYRTypedPointer::Type user);

private:
    short construct(const std::string& name, ZYRMiningBase* base, const ZYRDataTable& table,
                    ZYR_DataUseMode mode, bool setImportName);

    ZYR_DataUseMode ivDataUseMode = 0;
    int ivTmpInputOnly = 0;
};

std::ostream& operator<<(std::ostream& os, const ZYRData& data);
void ZYRDelete(ZYRData* data);

#endif
