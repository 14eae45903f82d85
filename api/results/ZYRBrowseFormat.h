// ZYRBrowseFormat: one entry of the browse-format file. A browse entry names
// a browser program and the template of its parameters (placeholders
// "%file" and "%resName"); an export entry has no browser and offers the
// export format of its name under its menu text. Either may carry the size
// limit of the export that goes with it. An entry is valid when its key is.
#ifndef ZYR_API_RESULTS_ZYRBROWSEFORMAT_H
#define ZYR_API_RESULTS_ZYRBROWSEFORMAT_H

#include "api/results/ZYRBrowseFormatKey.h"

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

class ZYRBrowseFormat {
public:
    // Default key, empty texts, size 0, not valid.
    ZYRBrowseFormat();
    ZYRBrowseFormat(short unused, ZYR_ResultType type, const std::string& format,
                    const std::string& menuText, const std::string& browserName,
                    const std::string& browserParms, double maxResultSize);

    short update(ZYR_ResultType type, const std::string& format, const std::string& menuText,
                 const std::string& browserName, const std::string& browserParms,
                 double maxResultSize);
    short get(ZYR_ResultType& type, std::string& format, std::string& menuText,
              std::string& browserName, std::string& browserParms, double& maxResultSize) const;

    // The command line that shows fileName: the browser (under ZYR_BIN_DIR
    // unless its name is absolute), two blanks, and the template with the
    // file name for "%file" and the quoted result name for "%resName".
    short getLaunchString(std::string& launch, const std::string& fileName,
                          const std::string& resultName) const;
    // The same as the argument vector that starts the browser without a
    // shell: the browser's path, then each word of the template with the
    // file name and the result name (trimmed, at most 9,999 characters,
    // unquoted) put in; each value stays one argument.
    std::vector<std::string> launchArguments(const std::string& fileName,
                                             const std::string& resultName) const;

    // 0 when the key is valid, else -2; the state stays.
    short checkAttributes();
    bool isValid() const { return ivState >= 0; }
    const ZYRBrowseFormatKey& key() const { return ivKey; }
    double maxResultSize() const { return ivMaxResultSize; }
    const std::string& browserName() const { return ivBrowserName; }

    bool operator<(const ZYRBrowseFormat& other) const;
    bool operator==(const ZYRBrowseFormat& other) const;

    friend std::ostream& operator<<(std::ostream& out, const ZYRBrowseFormat& format);

private:
    std::string browserPath() const;

    ZYRBrowseFormatKey ivKey;
    std::string ivBrowserName;
    std::string ivBrowserParms;
    double ivMaxResultSize = 0;
    short ivState = -2;
};

const ZYRBrowseFormatKey& key(const ZYRBrowseFormat& format);

// The size as "%.15g" writes it, whatever the locale.
std::string zyrSizeText(double size);

// The key-sorted set of browse entries.
using ZYRBrowseFormatSet = std::map<ZYRBrowseFormatKey, ZYRBrowseFormat>;

#endif
