// ZYRValueMapping: a named object of a mining base (class 6) that turns a
// combination of argument values into a value: a data table whose argument
// fields hold the keys and whose value field holds the mapped value.
// Value-mapping fields, per-field clustering parameters and classification
// settings use it through use relations, which keep it from being deleted.
// A run that needs it receives its whole table as a section of the kernel
// parameter file.
#ifndef ZYR_API_DATA_ZYRVALUEMAPPING_H
#define ZYR_API_DATA_ZYRVALUEMAPPING_H

#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRTableObjectT.h"

#include <istream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

class ZYRClassifySettings;
class ZYRClusFieldParams;
class ZYRIFStream;
class ZYRValueMappingField;

class ZYRValueMapping : public ZYRTableObjectT<ZYRValueMapping> {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 6;
    static constexpr ZYR_MiningClass cvPatternClass = 6;
    static constexpr long cvInvalidObjectMsg = 1330;
    static constexpr long cvNotFoundMsg = 1333;
    static constexpr long cvCopyMsg = 1334;
    static ZYRValueMapping* pcvOriginalPtr;

    ZYRValueMapping() = default;
    ZYRValueMapping(short& rc, std::string name, ZYRMiningBase* base, ZYRDataTable* table,
                    const std::vector<std::string>& argumentFields, std::string valueField);
    ZYRValueMapping(short& rc, std::string name, ZYRMiningBase* base, const ZYRDataTable& table,
                    const std::vector<std::string>& argumentFields, std::string valueField);
    // Reads one object of the mining-base text and registers it.
    ZYRValueMapping(short& rc, ZYRMiningBase* base, std::istream& in);
    ~ZYRValueMapping() override;

    static short createObject(std::string name, ZYRMiningBase* base, ZYRDataTable* table,
                              const std::vector<std::string>& argumentFields,
                              std::string valueField, ZYRValueMapping*& out);
    static short createObject(std::string name, ZYRMiningBase* base, const ZYRDataTable& table,
                              const std::vector<std::string>& argumentFields,
                              std::string valueField, ZYRValueMapping*& out);

    short get(std::string& name, ZYRMiningBase*& base, ZYRDataTable*& table,
              std::vector<std::string>& argumentFields, std::string& valueField) const;
    short get(std::string& name, ZYRMiningBase*& base, ZYRDataTable& table,
              std::vector<std::string>& argumentFields, std::string& valueField) const;
    short update(std::string name, ZYRDataTable* table,
                 const std::vector<std::string>& argumentFields, std::string valueField);
    short update(std::string name, const ZYRDataTable& table,
                 const std::vector<std::string>& argumentFields, std::string valueField);
    static short checkParameters(const std::string& name, const ZYRDataTable& table,
                                 const std::vector<std::string>& argumentFields,
                                 const std::string& valueField);

    short save(std::ostream& out) override;

    short originalPtr(ZYRValueMapping*& out, ZYRException*& exc, int mustExist) const;
    static short getElementForFieldUseRel(ZYRMiningBase* base, const std::string& name,
                                          ZYRValueMapping*& out);

    short getReferences(std::set<ZYRClusFieldParams*>& out);
    short getReferences(std::set<ZYRClassifySettings*>& out);
    short getReferences(std::set<ZYRValueMappingField*>& out);

    short writeValueMappingParameters(std::ostream& out);

    static short load(std::istream& in, ZYRMiningBase* base);
    // A reference: a name line, resolved import-aware.
    static short load(std::istream& in, ZYRMiningBase* base, std::string& name,
                      ZYRValueMapping*& out);
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* base);
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* base, ZYRValueMapping*& out);

    const std::vector<std::string>& getArgumentFields() const { return ivArgumentFields; }
    const std::string& getValueField() const { return ivValueField; }

    static long usedMessage(ZYRTypedPointer::Type user);

private:
    short construct(const std::string& name, ZYRMiningBase* base, const ZYRDataTable& table,
                    const std::vector<std::string>& argumentFields, const std::string& valueField);

    std::string ivValueField;
    std::vector<std::string> ivArgumentFields;
};

short ZYROriginalVmpPtr(ZYRValueMapping* vmp, ZYRValueMapping*& out, ZYRException*& exc);
short ZYRWriteValueMappingParameters(ZYRValueMapping* vmp, std::ostream& out);
void ZYRDelete(ZYRValueMapping* vmp);

#endif
