// The minimum support of a run: turns the -sup fraction, the -supcnt count
// or neither into a consistent pair of minSupCount and minSup.
#ifndef ZYR_MINING_ASSOC_SUPPORTDECISION_H
#define ZYR_MINING_ASSOC_SUPPORTDECISION_H

#include "mining/assoc/ControlPar.h"
#include "mining/assoc/PatternPar.h"

class Db;
class DbStat;

// The base count: customers when support counts customers, else
// transactions.
Count baseCount(const PatternPar& pp, const DbStat& stat);

// Decides minSupCount and minSup from the statistics of the whole database;
// -sup -1 runs the automatic search. A count that ends at 0 or below ends
// the run (8036, status -1).
void decideSupport(PatternPar& pp, ControlPar& cp, const DbStat& stat, Db& db);

// The automatic support search: mining runs on the database's sample with
// a support count bisected until they find 500 to 1500 large itemsets (in
// sequence mode, sequential patterns).
// Sets found to 1, minSupCount and minSup; minConf is left as it was.
void advanced_find_support(PatternPar& pp, ControlPar& cp, const DbStat& stat, Db& db,
                           unsigned char& found);

#endif
