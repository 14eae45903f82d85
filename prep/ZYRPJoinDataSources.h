// ZYRPJoinDataSources: the function "JDS" joins the input with a
// second table or view by equal column pairs.
#ifndef ZYR_PREP_ZYRPJOINDATASOURCES_H
#define ZYR_PREP_ZYRPJOINDATASOURCES_H

#include "prep/ZYRPSetFunction.h"
#include "prep/ZYRPSetStructs.h"

#include <istream>
#include <string>
#include <vector>

// Holds the parameters of a join and runs it in execute(). It names its second table through
// otherInputs(), so load() must have filled ivSecondSchema and ivSecondName before the base
// execute() asks for them.
class ZYRPJoinDataSources : public ZYRPSetFunction {
public:
    static const char* ClassName;
    static const char* FunctionName;

    ZYRPJoinDataSources(short& rc, std::istream& in);
    ~ZYRPJoinDataSources() override;

    short load(std::istream& in);
    short execute() override;

    short createTargetTable(std::string& selectList, int& basedOnSecond);
    short buildCREATEVIEW(std::string& statement, std::string& selectList);
    short getTargetColumns(std::vector<ZYRPColumnInfo>& columns, std::string& selectList,
                           int basedOnSecond);

protected:
    const char* className() const override { return ClassName; }
    // Read by ZYRPParameterSettings::execute(): with output option 1, a target equal to this pair
    // is refused with 4713, because the join still has to read that table.
    std::vector<std::pair<std::string, std::string>> otherInputs() const override {
        return {{ivSecondSchema, ivSecondName}};
    }

private:
    std::string ivSecondSchema;
    std::string ivSecondName;
    std::vector<std::string> ivFirstJoinColumns;
    std::vector<std::string> ivSecondJoinColumns;
};

#endif
