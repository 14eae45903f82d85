// Item constraints of a run: the condition read from an item-constraint
// file (-items), and the removal of large itemsets that violate it.
//
// Item-constraint file, read word by word: an optional "not" (the condition
// is negated); words up to and including "NumTerms"; the number of
// conjuncts; then for each conjunct the word "or", the number of terms and
// the terms. A term is a word of at most 3 characters (ignored), a kind
// ("anc", "desc", "both", anything else a plain item term), a level and the
// item name in double quotes; a level above 0 appends the letter 97 + level
// to the name.
#ifndef ZYR_MINING_ASSOC_ITEMCONSTRAINTS_H
#define ZYR_MINING_ASSOC_ITEMCONSTRAINTS_H

#include "mining/assoc/constraints/Condition.h"

#include <memory>

class HashTree;
class Taxonomy;

// The condition of the file. A file that cannot be opened or is malformed
// ends the run (8046, status -1).
std::unique_ptr<Condition> get_constraints(const char* path, const ItemHash* h, const Names* names);

// Removes from T[1], T[2], ... (up to n, stopping at the first empty length)
// the itemsets that do not satisfy the condition, and destroys them.
void check_condition(HashTree** T, long n, const Condition* c, const Taxonomy* tax);

#endif
