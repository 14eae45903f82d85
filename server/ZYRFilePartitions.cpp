// Counting the partition files of a flat data file.
#include "server/ZYRFilePartitions.h"

#include <unistd.h>

int zyrCountFilePartitions(const std::string& name, const ZYRStatPath& statPath) {
    std::string base = name;
    std::string closing;
    if (base.compare(0, 3, "//'") == 0 && base.size() > 3) {
        // Takes off the closing quote so that it can follow the number: //'A.B' is examined as
        // //'A.B.I0', then //'A.B.I1'.
        base.pop_back();
        closing = "'";
    }
    base += ".I";
    // Both the count and the next number to try: with .I0, .I1 and .I3 present, the missing .I2
    // ends the loop and the answer is 2.
    int found = 0;
    for (;;) {
        const std::string file = base + std::to_string(found) + closing;
        struct stat status;
        if (statPath(file.c_str(), status) != 0 || !S_ISREG(status.st_mode) ||
            access(file.c_str(), R_OK) != 0)
            return found;
        ++found;
    }
}

int zyrCountFilePartitions(const std::string& name) {
    return zyrCountFilePartitions(
        name, [](const char* path, struct stat& s) { return ::stat(path, &s); });
}
