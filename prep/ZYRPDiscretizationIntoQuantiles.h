// ZYRPDiscretizationIntoQuantiles: the function "DIQ" numbers the input's
// rows into N groups of nearly equal size along the ascending order of one
// column, keeping equal values in one group, and writes the identifying
// columns with the group number into a new table. Row by row through the
// package ZYRPSDIQ: one ordered cursor, one INSERT a row.
#ifndef ZYR_PREP_ZYRPDISCRETIZATIONINTOQUANTILES_H
#define ZYR_PREP_ZYRPDISCRETIZATIONINTOQUANTILES_H

#include "prep/ZYRPParameterSettings.h"

#include <cstdint>
#include <istream>
#include <string>

class ZYRPDiscretizationIntoQuantiles : public ZYRPParameterSettings {
public:
    static const char* ClassName;
    static const char* FunctionName;

    ZYRPDiscretizationIntoQuantiles(short& rc, std::istream& in);
    ~ZYRPDiscretizationIntoQuantiles() override;

    short load(std::istream& in);
    short autoBind();
    short execute() override;

    // The two statements over the quoted key column list.
    static std::string selectText(const std::string& keyList, const std::string& inputColumn,
                                  const std::string& source);
    static std::string insertText(const std::string& target, const std::string& keyList,
                                  size_t keys, const std::string& newColumn);

protected:
    const char* className() const override { return ClassName; }

private:
    std::string ivInputColumn;
    int32_t ivQuantiles = 0;
    std::string ivNewColumn;
};

#endif
