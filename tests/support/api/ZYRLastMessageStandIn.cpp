// Stand-in of ZYRReadLastMessageFile until the settings base defines it in
// libzyrapi: the same reading of a last-message file (number, severity and
// component on the first line, then nine inserts, one a line).
#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRLastMessageFile.h"

#include <locale>
#include <sstream>
#include <string>

short ZYRReadLastMessageFile(ZYRIFStream& in, long exitCode, ZYRException*& holder) {
    std::string first;
    if (!std::getline(in, first))
        return exitCode != 0 ? -2 : 0;
    std::istringstream head(first);
    head.imbue(std::locale::classic());
    long number = 0, severity = 0, component = 0;
    if (!(head >> number >> severity >> component))
        return exitCode != 0 ? -2 : 0;
    std::string inserts[9];
    for (std::string& insert : inserts)
        if (!std::getline(in, insert))
            insert.clear();
    assignException(holder, static_cast<short>(severity), static_cast<ZYR_Component>(component),
                    number, inserts[0], inserts[1], inserts[2], inserts[3], inserts[4], inserts[5],
                    inserts[6], inserts[7], inserts[8]);
    return 0;
}
