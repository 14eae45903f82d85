// ZYRValueMappingField: the computed field of kind 0. The kernel applies a
// value mapping to one argument per argument field of the mapping; the
// field's type is that of the mapping's value field. The field uses the
// mapping stored in the mining base through a use relation of its own.
#ifndef ZYR_API_DATA_ZYRVALUEMAPPINGFIELD_H
#define ZYR_API_DATA_ZYRVALUEMAPPINGFIELD_H

#include "api/data/ZYRObjectFieldT.h"

#include <string>
#include <vector>

class ZYRValueMapping;

class ZYRValueMappingField : public ZYRObjectFieldT<ZYRValueMappingField, ZYRValueMapping> {
public:
    ZYRValueMappingField();
    ZYRValueMappingField(short& rc, std::string name, ZYRValueMapping* mapping,
                         const std::vector<std::string>& arguments);
    ZYRValueMappingField(short& rc, std::string name, ZYRValueMapping* mapping,
                         const std::string& argument);
    ZYRValueMappingField(const ZYRValueMappingField& other) = default;
    ZYRValueMappingField& operator=(const ZYRValueMappingField& other) = default;
    ~ZYRValueMappingField() override = default;

    short get(std::string& name, ZYR_FieldType& type, ZYRValueMapping*& mapping,
              std::vector<std::string>& arguments, ZYR_Cardinality& cardinality) const;
    short get(std::string& name, ZYR_FieldType& type, ZYRValueMapping*& mapping,
              std::string& argument, ZYR_Cardinality& cardinality) const;
    short update(const std::vector<std::string>& arguments);
    short update(const std::string& argument);
    ZYRValueMapping* getValueMapping() const { return usedObject(); }
    short getValueMapping(ZYRValueMapping*& mapping) const;
    const std::string& getDefaultValue() const { return ivDefaultValue; }

    short load(std::istream& is, ZYRMiningBase* base, int fieldFlag);
    static short loadV1(ZYRIFStream& is, ZYRMiningBase* base, ZYRValueMappingField*& field,
                        ZYRException*& exc, int flag);

    short checkField(ZYRDataTable& table, int report, ZYRException*& exc, short severity) override;
    short refreshUseRel(ZYRMiningBase* base, const std::string& objectName) override;
    short writeComputedFieldParameters(std::ostream& os, int withNameMappings,
                                       ZYRException*& exc) override;
    short save(std::ostream& os) const override;
    std::vector<std::string> arguments() const override { return ivArguments; }

private:
    std::vector<std::string> ivArguments;
    std::string ivDefaultValue;
};

#endif
