// ZYRPEncodeNonvalidValues: the function "ENV" adds a column holding
// the input value where it is an expected value, else the encoding value.
#ifndef ZYR_PREP_ZYRPENCODENONVALIDVALUES_H
#define ZYR_PREP_ZYRPENCODENONVALIDVALUES_H

#include "prep/ZYRPSetFunction.h"
#include "prep/ZYRPSetStructs.h"

#include <istream>
#include <string>
#include <vector>

class ZYRPEncodeNonvalidValues : public ZYRPSetFunction {
public:
    static const char* ClassName;
    static const char* FunctionName;

    ZYRPEncodeNonvalidValues(short& rc, std::istream& in);
    ~ZYRPEncodeNonvalidValues() override;

    short load(std::istream& in);
    short execute() override;

    short buildSELECTclause(const std::vector<std::string>& quotedInputColumns,
                            std::string& select);

protected:
    const char* className() const override { return ClassName; }
    std::vector<std::pair<std::string, std::string>> otherInputs() const override {
        return {{ivExpectedSchema, ivExpectedTable}};
    }

private:
    // The encoding value as it goes into the SQL for the expected-values
    // column's type; a numeric column takes only a number (else 4761).
    short encodingConstant(std::string& constant);

    std::string ivInputField;
    std::string ivExpectedSchema;
    std::string ivExpectedTable;
    std::string ivExpectedField;
    std::string ivEncodingValue;
    std::string ivNewField;
    int ivNameDefaulted = 0;
};

#endif
