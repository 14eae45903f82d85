// ZYRPEncodeMissingValues: the function "EMV" adds for each triplet
// a column holding the field's value, or the encoding value where it is null.
#ifndef ZYR_PREP_ZYRPENCODEMISSINGVALUES_H
#define ZYR_PREP_ZYRPENCODEMISSINGVALUES_H

#include "prep/ZYRPSetFunction.h"
#include "prep/ZYRPSetStructs.h"

#include <istream>
#include <string>
#include <vector>

class ZYRPEncodeMissingValues : public ZYRPSetFunction {
public:
    static const char* ClassName;
    static const char* FunctionName;

    ZYRPEncodeMissingValues(short& rc, std::istream& in);
    ~ZYRPEncodeMissingValues() override;

    short load(std::istream& in);
    short execute() override;

    short buildSELECTclause(const std::vector<std::string>& quotedInputColumns,
                            const std::vector<std::string>& newColumns,
                            const std::vector<std::string>& fields, std::string& select);

protected:
    const char* className() const override { return ClassName; }

private:
    std::vector<EncodeStruct> ivTriplets;
};

#endif
