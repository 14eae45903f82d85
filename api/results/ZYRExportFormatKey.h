// ZYRExportFormatKey: the key of an export format of the registration file,
// a result type and a format name. It is valid when the type is not 0 and
// the name is not empty; its setters never make a key valid again.
#ifndef ZYR_API_RESULTS_ZYREXPORTFORMATKEY_H
#define ZYR_API_RESULTS_ZYREXPORTFORMATKEY_H

#include "api/results/ZYRResultType.h"

#include <string>

class ZYRExportFormatKey {
public:
    // Type 0, no name, not valid.
    ZYRExportFormatKey();
    ZYRExportFormatKey(ZYR_ResultType type, const std::string& format);

    // Type 0 (or an empty name) makes the key not valid; anything else
    // leaves its state.
    void setResultType(ZYR_ResultType type);
    void setResultFormat(const std::string& format);
    ZYR_ResultType resultType() const { return ivResultType; }
    std::string resultFormat() const { return ivResultFormat; }

    // 0 when type and name make a valid key, else -2; the state stays.
    short checkAttributes();
    bool isValid() const { return ivState >= 0; }

    // By type, then by name (bytes compared unsigned); the states are not
    // compared.
    bool operator<(const ZYRExportFormatKey& other) const;
    bool operator==(const ZYRExportFormatKey& other) const;

private:
    short validate() const;

    ZYR_ResultType ivResultType = ZYR_NO_RESULT;
    std::string ivResultFormat;
    short ivState = -2;
};

#endif
