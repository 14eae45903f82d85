// ControlPar: the run controls of a run: inputs and files, display and
// rule options, filled once by the option parser.
#ifndef ZYR_MINING_ASSOC_CONTROLPAR_H
#define ZYR_MINING_ASSOC_CONTROLPAR_H

#include "mining/assoc/input/TransTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ZYRDItemConstraints;

using OptText = std::optional<std::string>;

// The text, or null.
inline const char* cstr(const OptText& s) {
    return s ? s->c_str() : nullptr;
}

struct ControlPar {
    unsigned char names = 0;
    unsigned char taxonomy = 0;
    unsigned char binary = 0;
    unsigned char constraints = 0;
    // Owned by the parameter-file reader.
    ZYRDItemConstraints* itemConstraints = nullptr;
    OptText parFile;
    OptText dataFile;
    OptText namesFile;
    OptText taxFile;
    OptText userId;
    OptText password;
    OptText itemsFile;
    OptText spaceDir;
    unsigned char showLits = 0;
    unsigned char seq = 0;
    unsigned char rules = 0;
    unsigned char itemIds = 0;
    double maxPValue = 0.0;
    double minLift = 0.0;
    double confLevel = 0.0;
    unsigned char statOnly = 0;
    unsigned char groups = 1;
    unsigned char printGroups = 0;
    OptText convertBase;
    unsigned char ruleKind = 1;
    unsigned char multi = 0;
    double interest = 1.0;
    std::vector<double> interests;
    int32_t nInterests = 0;
    int32_t timerMinutes = 0;
    unsigned char time = 0;
    OptText outFile;
    int32_t parAlg = 1;
    unsigned char trace = 0;
    unsigned char newResultFormat = 0;
    DateFormat dateFormat = DateNone;
};

#endif
