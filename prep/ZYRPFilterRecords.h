// ZYRPFilterRecords: the function "FRD" copies the records of the
// input that satisfy the user's own condition.
#ifndef ZYR_PREP_ZYRPFILTERRECORDS_H
#define ZYR_PREP_ZYRPFILTERRECORDS_H

#include "prep/ZYRPSetFunction.h"
#include "prep/ZYRPSetStructs.h"

#include <istream>
#include <string>
#include <vector>

class ZYRPFilterRecords : public ZYRPSetFunction {
public:
    static const char* ClassName;
    static const char* FunctionName;

    ZYRPFilterRecords(short& rc, std::istream& in);
    ~ZYRPFilterRecords() override;

    short load(std::istream& in);
    short execute() override;

    const std::string& condition() const { return ivCondition; }

protected:
    const char* className() const override { return ClassName; }

private:
    std::string ivCondition; // "WHERE " and the condition as read
};

#endif
