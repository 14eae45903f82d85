// ZYRDiscretizationField: the computed field of kind 1. The kernel applies
// a discretization to one argument; the field's type is that of the
// discretization's value field. The field uses the discretization stored in
// the mining base through a use relation of its own.
#ifndef ZYR_API_DATA_ZYRDISCRETIZATIONFIELD_H
#define ZYR_API_DATA_ZYRDISCRETIZATIONFIELD_H

#include "api/data/ZYRObjectFieldT.h"

#include <string>
#include <vector>

class ZYRDiscretization;

class ZYRDiscretizationField : public ZYRObjectFieldT<ZYRDiscretizationField, ZYRDiscretization> {
public:
    ZYRDiscretizationField();
    ZYRDiscretizationField(short& rc, std::string name, ZYRDiscretization* discretization,
                           const std::string& argument);
    ZYRDiscretizationField(const ZYRDiscretizationField& other) = default;
    ZYRDiscretizationField& operator=(const ZYRDiscretizationField& other) = default;
    ~ZYRDiscretizationField() override = default;

    short get(std::string& name, ZYR_FieldType& type, ZYRDiscretization*& discretization,
              std::string& argument, ZYR_Cardinality& cardinality) const;
    // Any text; the next check judges it.
    short update(const std::string& argument);
    ZYRDiscretization* getDiscretization() const { return usedObject(); }
    short getDiscretization(ZYRDiscretization*& discretization) const;
    const std::string& getArgument() const { return ivArgument; }

    short load(std::istream& is, ZYRMiningBase* base, int fieldFlag);
    static short loadV1(ZYRIFStream& is, ZYRMiningBase* base, ZYRDiscretizationField*& field,
                        ZYRException*& exc, int flag);

    short checkField(ZYRDataTable& table, int report, ZYRException*& exc, short severity) override;
    short refreshUseRel(ZYRMiningBase* base, const std::string& objectName) override;
    short writeComputedFieldParameters(std::ostream& os, int withNameMappings,
                                       ZYRException*& exc) override;
    short save(std::ostream& os) const override;
    std::vector<std::string> arguments() const override { return {ivArgument}; }

private:
    std::string ivArgument;
};

#endif
