// Orders of itemsets: the two orders of candidate generation and the order
// of the itemset section of the result file. Each returns a negative value
// when a goes before b, 0 when they are equal, else a positive value.
#ifndef ZYR_MINING_ASSOC_STRINGCMP_H
#define ZYR_MINING_ASSOC_STRINGCMP_H

class BaseString;
class String;

// Fewer items first; equal lengths item by item from the first.
long str_cmp(BaseString* a, BaseString* b);
// Fewer items first; equal lengths by the items from the second to the
// last, then by the first.
long str_2_cmp(BaseString* a, BaseString* b);
// Smaller p-value first; equal p-values: larger lift first.
long str_dispcmp_pval(String* a, String* b);

#endif
