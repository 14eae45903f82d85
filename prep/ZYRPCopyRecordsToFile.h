// ZYRPCopyRecordsToFile: the function "CRF" copies every record of the
// kernel's data cursor into its flat-file output cursor. It issues no SQL
// and makes no connection.
#ifndef ZYR_PREP_ZYRPCOPYRECORDSTOFILE_H
#define ZYR_PREP_ZYRPCOPYRECORDSTOFILE_H

#include "prep/ZYRPParameterSettings.h"

#include <istream>

class ZYRPCopyRecordsToFile : public ZYRPParameterSettings {
public:
    static const char* ClassName;
    static const char* FunctionName;

    ZYRPCopyRecordsToFile(short& rc, std::istream& in);
    ~ZYRPCopyRecordsToFile() override;

    // The function has no lines of its own.
    short load(std::istream& in);
    short execute() override;

protected:
    const char* className() const override { return ClassName; }
};

#endif
