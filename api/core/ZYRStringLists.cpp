// Helpers over lists of names.
#include "api/core/ZYRStringLists.h"

// Joins a sequence into one text and compares sequences with sorted sets, looking up one element
// at a time. Resulting lists go into a caller's vector that is emptied first, and yes/no answers
// are the ints 1 and 0. Duplicates in a sequence are not merged, so a repeated name shows up again
// in the output.
std::string zyrSequenceString(const std::vector<std::string>& sequence) {
    std::string text;
    for (size_t i = 0; i < sequence.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += sequence[i];
    }
    return text;
}

int zyrIsSubSet(const std::vector<std::string>& sequence, const std::set<std::string>& set,
                std::vector<std::string>& missing) {
    // The result is judged by missing being empty, so a leftover element would turn a true subset
    // into 0.
    missing.clear();
    for (const std::string& element : sequence)
        if (set.count(element) == 0)
            missing.push_back(element);
    return missing.empty() ? 1 : 0;
}

void zyrSeqSetIntersection(const std::vector<std::string>& sequence,
                           const std::set<std::string>& set, std::vector<std::string>& out) {
    out.clear();
    for (const std::string& element : sequence)
        if (set.count(element) != 0)
            out.push_back(element);
}

int zyrElementOfSequence(const std::string& element, const std::vector<std::string>& sequence) {
    for (const std::string& candidate : sequence)
        if (candidate == element)
            return 1;
    return 0;
}

int disjointSets(const std::string& element, const std::set<std::string>& set) {
    return set.count(element) == 0 ? 1 : 0;
}

// Stops at the first shared element; an empty sequence shares none and gives 1.
int disjointSets(const std::vector<std::string>& sequence, const std::set<std::string>& set) {
    for (const std::string& element : sequence)
        if (set.count(element) != 0)
            return 0;
    return 1;
}
