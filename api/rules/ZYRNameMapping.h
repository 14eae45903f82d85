// ZYRNameMapping: a name mapping (class 2), which gives readable texts to
// the coded values of a field: it maps the values of the argument field of
// its own copy of a data table to the values of the description field.
//
// Data fields, item categories and rule-mining settings use a mapping
// through use relations, so that a mapping in use is not deleted. A run
// gets one parameter block of a mapping per field type in which it is used,
// under an external name that carries the type ("<name> : <keyword>").
//
// Operations return 0, 1 (warning) or a negative severity with the message
// in the session's exception.
#ifndef ZYR_API_RULES_ZYRNAMEMAPPING_H
#define ZYR_API_RULES_ZYRNAMEMAPPING_H

#include "api/core/ZYRMiningClass.h"
#include "api/core/ZYRObjectPatternT.h"
#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRFieldType.h"
#include "api/rules/ZYRRegisteredObjectT.h"

#include <istream>
#include <ostream>
#include <set>
#include <string>

class ZYRMiningBase;
class ZYRException;
class ZYRIFStream;
class ZYRDataField;
class ZYRItemCategory;
class ZYRAssocSettings;
class ZYRSeqPatternSettings;

class ZYRNameMapping : public ZYRRegisteredObjectT<ZYRNameMapping, ZYRMiningClass> {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 2;
    static constexpr ZYR_MiningClass cvPatternClass = 2;
    static constexpr long cvInvalidObjectMsg = 1300;
    static constexpr long cvNotFoundMsg = 1306;
    static constexpr long cvCopyMsg = 1307;
    static ZYRNameMapping* pcvOriginalPtr;
    using Pattern = ZYRObjectPatternT<ZYRNameMapping>;

    // Return code 0, no mining base.
    ZYRNameMapping();
    ZYRNameMapping(short& rc, std::string name, ZYRMiningBase* base, ZYRDataTable* table,
                   std::string argumentField, std::string descriptionField);
    ZYRNameMapping(short& rc, std::string name, ZYRMiningBase* base, ZYRDataTable& table,
                   std::string argumentField, std::string descriptionField);
    // Reads one mapping of a current mining-base text and registers it.
    ZYRNameMapping(short& rc, ZYRMiningBase* base, std::istream& in);
    // A copy belongs to the registered mapping's mining base without being
    // stored in it.
    ZYRNameMapping(const ZYRNameMapping& other) = default;
    ~ZYRNameMapping() override;

    static short createObject(std::string name, ZYRMiningBase* base, ZYRDataTable* table,
                              std::string argumentField, std::string descriptionField,
                              ZYRNameMapping*& mapping);
    static short createObject(std::string name, ZYRMiningBase* base, ZYRDataTable& table,
                              std::string argumentField, std::string descriptionField,
                              ZYRNameMapping*& mapping);

    // The pointer form hands out a new copy of the table that the caller
    // owns.
    short get(std::string& name, ZYRMiningBase*& base, ZYRDataTable*& table,
              std::string& argumentField, std::string& descriptionField);
    short get(std::string& name, ZYRMiningBase*& base, ZYRDataTable& table,
              std::string& argumentField, std::string& descriptionField);
    short update(std::string name, ZYRDataTable* table, std::string argumentField,
                 std::string descriptionField);
    short update(std::string name, ZYRDataTable& table, std::string argumentField,
                 std::string descriptionField);

    short deleteObject() override;
    static short checkParameters(const std::string& name, ZYRDataTable& table,
                                 const std::string& argumentField,
                                 const std::string& descriptionField);

    // The mapping of that name; while the base imports only an imported
    // mapping exported under that name, trying name, name_1, name_2, ...
    static short getElementForLoad(ZYRMiningBase* base, const std::string& name,
                                   ZYRNameMapping*& mapping);

    // "<name> : <keyword>"; nothing after the separator for types 3 and 5.
    std::string getExtName(ZYR_FieldType type) const;
    // The mapping name inside an external name.
    static std::string extNamePrefix(const std::string& text);

    short getReferences(std::set<ZYRDataField*>& users);
    short getReferences(std::set<ZYRItemCategory*>& users);
    short getReferences(std::set<ZYRSeqPatternSettings*>& users);
    short getReferences(std::set<ZYRAssocSettings*>& users);

    // The block of the mapping in the name-mapping list of a parameter
    // file, under getExtName(type) or the external name given.
    short writeNameMappingParameters(std::ostream& os, ZYR_FieldType type);
    short writeNameMappingParameters(std::ostream& os, const std::string& externalName,
                                     ZYR_FieldType type);

    short save(std::ostream& out) override;
    static short load(std::istream& in, ZYRMiningBase* base);
    // Reads a stored reference (one name line; with external not 0 an
    // external name).
    static short load(std::istream& in, ZYRMiningBase* base, std::string& name,
                      ZYRNameMapping*& mapping, int external);
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* base);
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* base, ZYRNameMapping*& mapping,
                        int external);

    const ZYRDataTable& getDataTable() const { return ivDataTable; }
    const std::string& getArgumentField() const { return ivArgumentField; }
    const std::string& getDescriptionField() const { return ivDescriptionField; }

    // For the object pattern: a mapping holds no use relation of its own.
    void deleteUseRelations() {}

private:
    void construct(short& rc, std::string name, ZYRMiningBase* base, ZYRDataTable& table,
                   std::string argumentField, std::string descriptionField);

    ZYRDataTable ivDataTable;
    std::string ivArgumentField;
    std::string ivDescriptionField;
};

std::ostream& operator<<(std::ostream& os, const ZYRNameMapping& mapping);

// The mapping's name, " : " and the field type's keyword (nothing after the
// separator for a type without keyword).
std::string ZYRExtNameMappingName(const ZYRNameMapping* mapping, ZYR_FieldType type);
// The mapping's name.
std::string ZYRNameMappingName(const ZYRNameMapping* mapping);
// The mapping's block for a field type in the name-mapping list of a
// parameter file.
short ZYRWriteNameMappingParameters(ZYRNameMapping* mapping, ZYR_FieldType type, std::ostream& os);
// The mapping of that name (import-aware while the base imports); null when
// there is none. The look-up's result.
short ZYRGetNameMappingForLoad(ZYRMiningBase* base, std::string name, ZYRNameMapping*& mapping);
// Reads a reference line into name (with flag not 0 the extended name, cut
// to the mapping's name) and looks the mapping up; with flag not 0 a mapping
// that is not found gives 1306 (-2). A non-zero result moves the session's
// exception into exc.
short ZYRLoadNameMapping(std::istream& in, ZYRMiningBase* base, std::string& name,
                         ZYRNameMapping*& mapping, ZYRException*& exc, int flag);
// The old-format reference: the name line, looked up; 1306 (-2) when not
// found.
short ZYRLoadNameMappingV1(ZYRIFStream& in, ZYRMiningBase* base, ZYRNameMapping*& mapping,
                           ZYRException*& exc, int flag);
// The mapping stored in the mining base under the mapping's name; a negative
// result (message in exc) when there is none, else 0 or an information
// result.
short ZYROriginalNmpPtr(ZYRNameMapping* mapping, ZYRNameMapping*& stored, ZYRException*& exc);
// Destroys the mapping through its destructor (not deleteObject).
void ZYRDelete(ZYRNameMapping* mapping);

#endif
