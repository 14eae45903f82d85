// Helpers over lists of names: the settings compare the field names a user
// gives with the fields of a data object. Sequences keep their order; sets
// are sorted sets of strings.
#ifndef ZYR_API_CORE_ZYRSTRINGLISTS_H
#define ZYR_API_CORE_ZYRSTRINGLISTS_H

#include <set>
#include <string>
#include <vector>

// The elements in order, separated by ", "; empty for an empty sequence.
std::string zyrSequenceString(const std::vector<std::string>& sequence);

// missing is emptied and receives, in order, the elements of the sequence
// that the set lacks; 1 when none is missing, else 0.
int zyrIsSubSet(const std::vector<std::string>& sequence, const std::set<std::string>& set,
                std::vector<std::string>& missing);

// out is emptied and receives, in order, the elements of the sequence that
// the set contains.
void zyrSeqSetIntersection(const std::vector<std::string>& sequence,
                           const std::set<std::string>& set, std::vector<std::string>& out);

// 1 when an element equals the string, else 0.
int zyrElementOfSequence(const std::string& element, const std::vector<std::string>& sequence);

// 1 when the set does not contain the string.
int disjointSets(const std::string& element, const std::set<std::string>& set);
// 1 when the set contains no element of the sequence, else 0.
int disjointSets(const std::vector<std::string>& sequence, const std::set<std::string>& set);

#endif
