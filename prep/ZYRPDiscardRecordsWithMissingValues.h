// ZYRPDiscardRecordsWithMissingValues: the function "DRN" copies the input
// without the records in which one of the listed columns is null.
#ifndef ZYR_PREP_ZYRPDISCARDRECORDSWITHMISSINGVALUES_H
#define ZYR_PREP_ZYRPDISCARDRECORDSWITHMISSINGVALUES_H

#include "prep/ZYRPSetFunction.h"
#include "prep/ZYRPSetStructs.h"

#include <istream>
#include <string>
#include <vector>

class ZYRPDiscardRecordsWithMissingValues : public ZYRPSetFunction {
public:
    static const char* ClassName;
    static const char* FunctionName;

    ZYRPDiscardRecordsWithMissingValues(short& rc, std::istream& in);
    ~ZYRPDiscardRecordsWithMissingValues() override;

    short load(std::istream& in);
    short execute() override;

protected:
    const char* className() const override { return ClassName; }

private:
    std::vector<std::string> ivColumns;
};

#endif
