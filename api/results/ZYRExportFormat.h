// ZYRExportFormat: one record of the export registration file: the
// transformer program that exports a result type into a format, and the
// template of its parameters (with the placeholders "%in", "%out" and
// "%lim", which the export fills in). It is valid when its key is valid and
// both texts are not empty.
#ifndef ZYR_API_RESULTS_ZYREXPORTFORMAT_H
#define ZYR_API_RESULTS_ZYREXPORTFORMAT_H

#include "api/results/ZYRExportFormatKey.h"

#include <map>
#include <string>

class ZYRExportFormat {
public:
    // Empty texts, not valid.
    ZYRExportFormat();
    explicit ZYRExportFormat(const ZYRExportFormatKey& key);
    // rc receives the state: 0 valid, -2 not.
    ZYRExportFormat(short& rc, ZYR_ResultType type, const std::string& format,
                    const std::string& transformerName, const std::string& transformerParms);

    short update(ZYR_ResultType type, const std::string& format, const std::string& transformerName,
                 const std::string& transformerParms);
    short get(ZYR_ResultType& type, std::string& format, std::string& transformerName,
              std::string& transformerParms) const;
    // 0 when valid, else -2; the state stays.
    short checkAttributes();
    bool isValid() const { return ivState >= 0; }
    const ZYRExportFormatKey& key() const { return ivKey; }

    // By transformer name, then by key.
    bool operator<(const ZYRExportFormat& other) const;
    bool operator==(const ZYRExportFormat& other) const;

private:
    std::string ivTransformerName;
    std::string ivTransformerParms;
    ZYRExportFormatKey ivKey;
    short ivState = -2;
};

const ZYRExportFormatKey& key(const ZYRExportFormat& format);

// The key-sorted set of export formats.
using ZYRExportFormatSet = std::map<ZYRExportFormatKey, ZYRExportFormat>;

#endif
