// ZYRPDiscretizationUsingRanges: the function "DUR" gives every input record
// with a value in one numeric column the value of the range row whose
// interval holds it, and writes the identifying columns with that value into
// a new table. Two ordered cursors of the package ZYRPSDUR, merged in one
// pass; the range test is in ZYRPRangeTest.
#ifndef ZYR_PREP_ZYRPDISCRETIZATIONUSINGRANGES_H
#define ZYR_PREP_ZYRPDISCRETIZATIONUSINGRANGES_H

#include "prep/ZYRPParameterSettings.h"
#include "prep/ZYRPRangeTest.h"

#include <cstdint>
#include <istream>
#include <string>

class ZYRPDiscretizationUsingRanges : public ZYRPParameterSettings {
public:
    static const char* ClassName;
    static const char* FunctionName;

    ZYRPDiscretizationUsingRanges(short& rc, std::istream& in);
    ~ZYRPDiscretizationUsingRanges() override;

    short load(std::istream& in);
    short autoBind();
    short execute() override;

    // The compare function of a range row: none when nullIndicator is given
    // and negative (a missing boundary), else by the flag ("<" is strict).
    short determineFunction(ZYRPCompareFunction& result, short* nullIndicator, void* flagEntry,
                            ZYR_ValueComparisonType kind) const;

    const std::string& newColumn() const { return ivNewColumn; }

    // The three statements: carried is the quoted carried column list of k
    // columns, input and boundary the selected (possibly wrapped) operands.
    static std::string sourceSelectText(const std::string& carried, int k, const std::string& input,
                                        const std::string& source, const std::string& inputColumn);
    static std::string rangeSelectText(const std::string& boundary, const std::string& flagColumn,
                                       const std::string& valueColumn,
                                       const std::string& qualifiedRange);
    static std::string insertText(const std::string& target, const std::string& carried, int k,
                                  const std::string& newColumn);

protected:
    const char* className() const override { return ClassName; }
    std::vector<std::pair<std::string, std::string>> otherInputs() const override {
        return {{ivRangeSchema, ivRangeName}};
    }

private:
    std::string ivInputColumn;
    std::string ivRangeSchema;
    std::string ivRangeName;
    std::string ivQualifiedRange;
    std::string ivBoundaryColumn;
    std::string ivFlagColumn;
    std::string ivValueColumn;
    std::string ivNewColumn;
    int32_t ivNewColumnDefaulted = 0;
};

#endif
