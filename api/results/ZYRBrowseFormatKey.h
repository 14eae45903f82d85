// ZYRBrowseFormatKey: the key of an entry of the browse-format file: a
// result type, a format name and a menu text. It is valid when the type is
// not 0 and the format name, without the white space at its end, is not
// empty; every validation removes that white space from the key itself.
// Unlike the export-format key, its setters make it valid again when their
// values allow it.
#ifndef ZYR_API_RESULTS_ZYRBROWSEFORMATKEY_H
#define ZYR_API_RESULTS_ZYRBROWSEFORMATKEY_H

#include "api/results/ZYRResultType.h"

#include <string>

class ZYRBrowseFormatKey {
public:
    // Type 0, empty texts, not valid.
    ZYRBrowseFormatKey();
    ZYRBrowseFormatKey(ZYR_ResultType type, const std::string& format, const std::string& menuText);

    // Each stores its value, then validates the whole key.
    void setResultType(ZYR_ResultType type);
    void setResultFormat(const std::string& format);
    void setMenuText(const std::string& menuText);
    ZYR_ResultType resultType() const { return ivResultType; }
    std::string resultFormat() const { return ivResultFormat; }
    std::string menuText() const { return ivMenuText; }

    // 0 or -2; the state stays.
    short checkAttributes();
    bool isValid() const { return ivState >= 0; }

    // By type, format name, then menu text; the states are not compared.
    bool operator<(const ZYRBrowseFormatKey& other) const;
    bool operator==(const ZYRBrowseFormatKey& other) const;

private:
    ZYR_ResultType ivResultType = ZYR_NO_RESULT;
    std::string ivResultFormat;
    std::string ivMenuText;
    short ivState = -2;
};

#endif
