// ZYRFunctionField: the computed field of kind 2. The kernel applies a
// declared function to a list of arguments. The field is checked against
// the function's declaration when it is built or updated, and against its
// table (each argument exists and has a value kind the function accepts)
// whenever the table checks its computed fields.
#ifndef ZYR_API_DATA_ZYRFUNCTIONFIELD_H
#define ZYR_API_DATA_ZYRFUNCTIONFIELD_H

#include "api/data/ZYRComputedField.h"

#include <string>
#include <vector>

class ZYRFunctionField : public ZYRComputedField {
public:
    ZYRFunctionField();
    ZYRFunctionField(short& rc, std::string name, const std::string& function,
                     const std::vector<std::string>& arguments, ZYR_FieldType type,
                     ZYR_Cardinality cardinality);
    ZYRFunctionField(const ZYRFunctionField& other);
    ZYRFunctionField& operator=(const ZYRFunctionField& other);
    ~ZYRFunctionField() override;

    // 1017 (-1) for a line break in the function or an argument; 1295,
    // 1296, 1297 (-2) against the declaration. Sets cardinality on success.
    static short checkParameters(const std::string& name, const std::string& function,
                                 const std::vector<std::string>& arguments, ZYR_FieldType type,
                                 ZYR_Cardinality& cardinality);
    short update(const std::vector<std::string>& arguments);
    short get(std::string& name, ZYR_FieldType& type, std::string& function,
              std::vector<std::string>& arguments, ZYR_Cardinality& cardinality) const;
    const std::string& getFunctionName() const { return ivFunctionName; }

    short load(std::istream& is, ZYRMiningBase* base, int fieldFlag);
    static short loadV1(ZYRIFStream& is, ZYRMiningBase* base, ZYRFunctionField*& field,
                        ZYRException*& exc, int flag);

    short checkField(ZYRDataTable& table, int report, ZYRException*& exc, short severity) override;
    short refreshUseRel(ZYRMiningBase* base, const std::string& objectName) override;
    short writeComputedFieldParameters(std::ostream& os, int withNameMappings,
                                       ZYRException*& exc) override;
    short save(std::ostream& os) const override;
    std::vector<std::string> arguments() const override { return ivArguments; }

private:
    std::vector<std::string> ivArguments;
    std::string ivFunctionName;
};

#endif
