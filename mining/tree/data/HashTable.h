// HashTable: the text-to-code dictionary of a categorical attribute, of the
// class field and of the attribute-weight names. Each distinct text gets a
// dense code 0, 1, 2, ... in the order of first appearance; the codes decide
// the order of category values and class labels in the tree file and the
// order in which category subsets are tried, so the hash, the probing and
// the doubling rule are fixed.
//
// Open addressing with linear probing; the table doubles when count / size
// exceeds the load factor. In the MPI build synchronize gives every task the
// same texts with the same codes.
#ifndef ZYR_MINING_TREE_HASHTABLE_H
#define ZYR_MINING_TREE_HASHTABLE_H

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace zyr::tree {

class HashTable {
public:
    HashTable(int size, float loadFactor);
    HashTable(const HashTable& other) = default;
    HashTable& operator=(const HashTable&) = delete;
    ~HashTable() = default;

    // The code of value. An absent value is added with the next code when
    // noInsert is 0; with noInsert set, count + 1 is returned and nothing is
    // added.
    int convert(const char* value, int noInsert);
    // The number as "%f" writes it in the C locale (1.5 gives "1.500000").
    int convert(float value, int noInsert);
    // The code of value, or -1; never adds or grows.
    int lookup(const char* value) const;
    // The text of the code (the table's own copy), or null.
    const char* lookup(int code) const;
    // Length of the longest text plus 1; 0 without values.
    int maxSize() const;
    // A new array of count copies of the texts, indexed by code; free it
    // with delete_map.
    char** gen_map() const;
    void delete_map(char** map) const;
    // Doubles the number of slots; every code stays.
    void expand_ht();
    // "<count> items. ", a line end, then "(text -> code)" and a tab for each
    // occupied slot in slot order, and a line end.
    void display(std::ostream& out) const;
    // Mode 0 merges the tables of all tasks (MPI build): task 0's values
    // first, then each further task's new values, in rank order. A failed
    // exchange reports 8516 with the name and ends the run on every task.
    // Other modes, and the serial build, leave the table as it is.
    void synchronize(int mode, const char* name = nullptr);
    // Home slot of the text.
    unsigned hash(const char* value) const;
    // The hash value over the text before it is reduced to a slot.
    static std::uint32_t hashValue(const char* value);

    int count() const { return count_; }
    int size() const { return size_; }

    // Test hook: a set flag makes the next exchange of synchronize fail on
    // this task.
    static bool failNextCollect;

private:
    bool needsDoubling() const;
    // Slot of value, or of the first empty slot of its probe; -1 when the
    // table is full and value absent.
    int probe(const char* value) const;
    void place(std::string text, int code);
    void addMerged(const char* text);

    int count_;
    std::vector<std::string> keys_;
    // Code of each slot; -1 marks an empty slot.
    std::vector<int> codes_;
    int size_;
    float loadFactor_;
};

} // namespace zyr::tree

#endif
