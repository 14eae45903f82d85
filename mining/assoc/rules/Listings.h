// The itemset listing of the result file: the large itemsets of a mining
// mode, grouped, sorted for display and written.
#ifndef ZYR_MINING_ASSOC_LISTINGS_H
#define ZYR_MINING_ASSOC_LISTINGS_H

#include "mining/assoc/ControlPar.h"

class HashTree;
class Names;

// Writes the itemsets section; the tree keeps its itemsets (their group
// numbers change when grouping is on).
void show_lits(HashTree* large, Names* names, ControlPar& ctl);

#endif
