// ZYRPPivotFieldsToRecords: the function "PIV" turns each input record
// into one record per field to pivot, holding the pivot fields and that
// field's value in the pivoted field.
#ifndef ZYR_PREP_ZYRPPIVOTFIELDSTORECORDS_H
#define ZYR_PREP_ZYRPPIVOTFIELDSTORECORDS_H

#include "prep/ZYRPSetFunction.h"

#include <istream>
#include <string>
#include <vector>

// One statement of the list path: its commit flag and the batch number of
// the status record before it (-1: no record).
struct ZYRPPivotStep {
    int commit = 0;
    long batch = -1;
};

// The commit plan of count INSERT statements: a commit after every limit
// statements (none when commits are to be avoided); the work still open
// after the last one is committed by the caller.
std::vector<ZYRPPivotStep> zyrpPivotCommitPlan(size_t count, long limit, int avoidCommits);

class ZYRPPivotFieldsToRecords : public ZYRPSetFunction {
public:
    static const char* ClassName;
    static const char* FunctionName;

    ZYRPPivotFieldsToRecords(short& rc, std::istream& in);
    ~ZYRPPivotFieldsToRecords() override;

    short load(std::istream& in);
    short execute() override;

    short validateFields(std::vector<ZYRPColumnInfo>& inputColumns,
                         ZYRPColumnInfo& pivotDescription);
    short buildCREATEVIEW(ZYRPColumnInfo& pivotDescription,
                          const std::vector<ZYRPColumnInfo>& inputColumns, std::string& statement,
                          std::string& keyList);
    short createTargetTable(ZYRPColumnInfo& pivotDescription,
                            const std::vector<ZYRPColumnInfo>& inputColumns, std::string& keyList);
    short buildSELECTclause(const std::string& keyList, std::string& select);
    short buildSELECTclause(const std::string& keyList, std::vector<std::string>& statements);

protected:
    const char* className() const override { return ClassName; }

private:
    short readNames(std::istream& in, const char* what, const char* badCount, const char* failText,
                    const char* nonDigits, long missing, const char* countDiffers,
                    std::vector<std::string>& names);

    std::vector<std::string> ivPivotFields;
    std::vector<std::string> ivFieldsToPivot;
    std::string ivPivotedField;
};

#endif
