// PatternPar: the mining parameters of a run, filled once by the option
// parser and read by every mining step.
#ifndef ZYR_MINING_ASSOC_PATTERNPAR_H
#define ZYR_MINING_ASSOC_PATTERNPAR_H

#include "mining/assoc/AssocUtil.h"

#include <memory>

class BitMap;
class Condition;

struct PatternPar {
    unsigned char neg = 0;
    // A count of transactions (customers with custSupport); -2 after -sup.
    Count minSupCount = 0;
    // A fraction; -0.01 asks for the automatic search, -2.0 marks -supcnt.
    double minSup = 0.0;
    // A fraction; -0.01 asks for automatic confidence.
    double minConf = 0.0;
    unsigned char custSupport = 0;
    unsigned char exact = 0;
    int32_t minGap = 1;
    int32_t maxGap = 0;
    int32_t slide = 0;
    int32_t constraintMode = 0;
    // Owned by the run's driver.
    Condition* condition = nullptr;
    std::shared_ptr<BitMap> itemSelection;
    int32_t noAnc = 0;
    // Memory budget in bytes.
    int64_t memSize = 33554432;
    // The budget was given (-mem), not taken by default.
    bool memGiven = false;
    int64_t memReserve = 102400;
    int32_t hashFilter = 0;
    double filter = 0.75;
    int32_t sampleFreq = 100;
    int32_t maxPasses = 250;
    int32_t mergeLimit = 1000;
    int32_t hashSize = 0;
};

#endif
