// ZYRStatCmdOptions: splits the settings' option string into options, each
// a name that begins with "-" and an optional value after a blank or "=".
#ifndef ZYR_STATS_ENGINE_ZYRSTATCMDOPTIONS_H
#define ZYR_STATS_ENGINE_ZYRSTATCMDOPTIONS_H

#include <string>

class ZYRStatCmdOptions {
public:
    explicit ZYRStatCmdOptions(const char* text);

    // 1 and the next option, or 0 (empty name and value, hasValue 0) when none
    // is left.
    int getNextOption(std::string& name, int& hasValue, std::string& value);

private:
    std::string ivMarker = "-";
    std::string ivText;
    // 1-based position where the next search starts; one past the end.
    long ivPosition = 1;
    long ivEnd = 1;
};

#endif
