// Sorter: the external merge sort of a file attribute list. Runs as large
// as the memory left in the budget are sorted in memory and written to
// temporary files, then merged into a new file that replaces the list's.
// A list that fits in one run is written straight from memory.
#ifndef ZYR_MINING_TREE_SORTER_H
#define ZYR_MINING_TREE_SORTER_H

#include "mining/tree/data/AttArray.h"

#include <cstdio>
#include <vector>

namespace zyr::tree {

class Sorter {
public:
    Sorter(AttArray* list, int withBuffer);
    Sorter(const Sorter&) = delete;
    Sorter& operator=(const Sorter&) = delete;
    virtual ~Sorter();

    // Sorts the list; file is then the list's new file, at its end.
    void sort(std::FILE*& file);
    void createRuns();
    void mergeRuns(std::FILE*& file, int);

    long runCapacity = 0;
    long runCount = 0;
    AttArray* list;
    AttArray* runBuffer = nullptr;
    // One file list a run; a single run stays in the run buffer.
    std::vector<AttArray*> runs;
};

// Memory left under the budget for n entries of the given bytes each,
// clamped to 1 .. most (signed: a budget already exceeded leaves 1).
long entriesThatFit(long bytesEach, long most);

} // namespace zyr::tree

#endif
