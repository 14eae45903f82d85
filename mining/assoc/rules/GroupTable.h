// GroupTable: the item groups of a result section. Two items belong to one
// group when some reported itemset holds both, directly or through a chain
// of itemsets; each entry then shows the group of its first item. Groups
// are numbered by size, smallest first (groups of equal size in the order
// they were made); the summary goes to the trace.
#ifndef ZYR_MINING_ASSOC_GROUPTABLE_H
#define ZYR_MINING_ASSOC_GROUPTABLE_H

#include "mining/assoc/AssocUtil.h"

#include <memory>
#include <string>
#include <vector>

class GroupTable;
class Names;
class String;
class StringArr;
struct Group;

// One distinct item of the table.
struct ItemRec {
    long item;
    ItemRec* chain = nullptr;
    Group* group = nullptr;
    ItemRec* nextInGroup = nullptr;
};

struct Group {
    // A new empty group with the table's next number, first in its list.
    explicit Group(GroupTable* table);
    // Puts the record at the front of the member list.
    void addItem(ItemRec* r);
    // Moves every member of other to the end of this group's list.
    void mergeIn(Group* other);

    ItemRec* head = nullptr;
    ItemRec* tail = nullptr;
    Group* nextGroup = nullptr;
    long id;
    long size = 0;
};

class GroupTable {
public:
    // The groups of every itemset of the array, numbered by size.
    GroupTable(StringArr* strings, const char* title);
    ~GroupTable();
    GroupTable(const GroupTable&) = delete;
    GroupTable& operator=(const GroupTable&) = delete;

    void processString(const String* s);
    ItemRec* insert(long item);
    ItemRec* find(long item) const;
    // The number of the item's group; the item occurs in the table.
    long group_id(long item) const;
    // Traces the summary and, with listMembers, the multi-item groups.
    void display(unsigned char listMembers, const Names* names) const;

    static constexpr long kBuckets = 35491;
    static long bucketOf(long item);

    std::string title;
    std::vector<ItemRec*> buckets;
    long nrecs = 0;
    Group* groupList = nullptr;
    long nextId = 1;

private:
    std::vector<std::unique_ptr<ItemRec>> records_;
    std::vector<std::unique_ptr<Group>> groups_;
};

// Size of the first group minus size of the second.
int cmpsize(const void* a, const void* b);

#endif
