// zyrcsv infile outfile [loadmnbfile]: converts a delimited text file into a
// fixed-width flat file and, when asked, the load tool's description file.
#include "tools/zyrcsv/ZYRCsvConverter.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    ZYRCsvConverter::Settings settings;
    if (!ZYRCsvConverter::readSettings(settings)) {
        return ZYRCsvConverter::cvDataError;
    }
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "Usage: %s infile outfile [loadmnbfile]\n", argv[0]);
        if (settings.separator < 0) {
            std::fprintf(stderr, "\teffective separator will be guessed,\n");
        } else {
            std::fprintf(stderr, "\teffective separator: >>>%c<<<,\n", settings.separator);
        }
        std::fprintf(stderr, "\tuse env var \"%s\" to overwrite.\n", "ZYR_CSV_SEPCHAR");
        return ZYRCsvConverter::cvDataError;
    }
    const std::string desc = argc == 4 ? argv[3] : "";
    ZYRCsvConverter converter(settings);
    return converter.convert(argv[1], argv[2], argc == 4 ? &desc : nullptr);
}
