// AttArray: an attribute list of the tree growth, one entry (value, record
// id, class) per training record. It lives in memory, in a slice of a
// storage pool that all in-memory lists share and give back to, or in a
// private temporary file of 16-byte records. ArrayIter<SprintAtt> walks
// both kinds alike; a memory pass may delete the entries it hands out.
#ifndef ZYR_MINING_TREE_ATTARRAY_H
#define ZYR_MINING_TREE_ATTARRAY_H

#include "mining/tree/data/Array.h"
#include "mining/tree/data/SprintAtt.h"

#include <cstdio>
#include <string>

namespace zyr::tree {

class AttArray;

template <> class ArrayIter<SprintAtt> {
public:
    explicit ArrayIter(Array<SprintAtt>& array);

    SprintAtt* getNext();
    int getNext(SprintAtt& out);
    void deleteLast();
    int seek(long i);
    // The next entry without taking it; in file mode only whether one is
    // left is meaningful.
    SprintAtt* peek();

private:
    long pos_ = 0;
    long end_ = 0;
    long write_ = -1;
    long deleted_ = 0;
    AttArray* list_;
    bool canDelete_ = false;
};

class AttArray : public Array<SprintAtt> {
public:
    // A memory list of capacity n from the pool (slot i carries id i), or
    // an empty file list in WorkSpace.
    AttArray(long n, int attribute, int diskBased, int hasRids);
    ~AttArray() override;

    // The pool: storage for n entries, its return, and its release to the
    // system (only when no memory list is alive).
    static SprintAtt* findAttArray(long& n);
    static void addAttArray(long n, SprintAtt* p);
    static void deleteList();
    // Entries carved from the system so far, and those free in the pool.
    static long poolAllocated();
    static long poolFree();
    static long poolFreeBlocks();

    void deleteExtra();
    // File mode: empties the file for a new filling (the descriptor stays).
    void open();
    void close();

    void insert(const SprintAtt& r);
    void insert(float v, long id);
    void insert(float v);
    void insert(const SprintAtt& r, long pos);
    void grow(SprintAtt fill, long n);

    // Copies entries from this list (walked by it) into target until target
    // is full: 1 when this list is exhausted, else 0.
    int fill(ArrayIter<SprintAtt>* it, AttArray* target);
    int fill(AttArray* target);
    // A new file list with copies of the entries.
    AttArray* write();
    // Writes the entries to f as 16-byte records and empties the list.
    void write(std::FILE* f);
    // Removes the last n entries (all for n outside 0 .. count - 1); the
    // number removed.
    long clear(long n);

    void sort();
    static int tupleCompare(const SprintAtt* a, const SprintAtt* b);
    void qsort(long lo, long hi);
    void isort(long lo, long hi);
    void swap(long i, long j);

    // File mode: the file takes the place of the list's file (the sort's
    // result), holding count entries.
    void adoptFile(std::FILE* f, const std::string& name, long count);
    void setCount(long n) { count_ = static_cast<std::int32_t>(n); }

    int hasRids;
    int attribute;
    int diskBased;
    long fileDeletions = 0;
    std::string fileName;
    std::FILE* file = nullptr;
    SprintAtt current;

private:
    void poolGrow(long room, const SprintAtt& fill);
    void writeRecord(const SprintAtt& r);
    // The file's position is at the end of the written entries.
    void toEnd();
    // The file is no longer read from where the last read left it.
    void stopReading() {
        reading_ = false;
        readAt_ = -1;
    }
    bool reading_ = false;
    // While reading: the entry the file's position is at, -1 when unknown
    // (always when not reading); a seek to it needs no move.
    long readAt_ = -1;

    friend class ArrayIter<SprintAtt>;
};

// Opens a new private temporary file "SLIQ*" in WorkSpace, registered for
// removal at exit and on a signal; the run ends on failure (8511 with
// place, 8512 with the attribute).
std::FILE* openListFile(std::string& name, int attribute, const char* place);
// Closes and removes a list file (kept under ZYR_DEBUG).
void dropListFile(std::FILE*& f, const std::string& name);

} // namespace zyr::tree

#endif
