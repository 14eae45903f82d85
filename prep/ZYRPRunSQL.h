// ZYRPRunSQL: the function "SQL" runs one statement of the user's own on
// the connection of the parameter file and commits it.
#ifndef ZYR_PREP_ZYRPRUNSQL_H
#define ZYR_PREP_ZYRPRUNSQL_H

#include "prep/ZYRPParameterSettings.h"

#include <istream>
#include <string>

class ZYRPRunSQL : public ZYRPParameterSettings {
public:
    static const char* ClassName;
    static const char* FunctionName;

    ZYRPRunSQL(short& rc, std::istream& in);
    ~ZYRPRunSQL() override;

    short load(std::istream& in);
    short execute() override;

    const std::string& statement() const { return ivStatement; }

protected:
    const char* className() const override { return ClassName; }

private:
    std::string ivStatement;
};

#endif
