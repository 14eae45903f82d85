// ZYRExportOptions: one option of a client's export format: the text that
// the command line gets when the option is chosen, and its name.
#ifndef ZYR_API_RESULTS_ZYREXPORTOPTIONS_H
#define ZYR_API_RESULTS_ZYREXPORTOPTIONS_H

#include <string>

class ZYRExportOptions {
public:
    ZYRExportOptions();
    ~ZYRExportOptions();

    std::string ivOptionText;
    std::string ivOptionName;
};

#endif
