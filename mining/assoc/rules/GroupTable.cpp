// Item groups: union by moving the smaller member list, numbering by size
// and the group lines of the trace.
#include "mining/assoc/rules/GroupTable.h"

#include "mining/assoc/input/Names.h"
#include "mining/assoc/itemsets/StringArr.h"
#include "mining/assoc/itemsets/StringArrIter.h"

#include <algorithm>

// nextGroup takes the old list head before the body replaces it, so the list runs from the newest
// group to the oldest. The id given here is provisional; the GroupTable constructor renumbers by
// size.
Group::Group(GroupTable* table) : nextGroup(table->groupList), id(table->nextId++) {
    table->groupList = this;
}

// The record must not be in another group's list, because its nextInGroup link is overwritten.
// tail is set by the first record only and stays on it, which lets mergeIn append without walking
// the list.
void Group::addItem(ItemRec* r) {
    r->group = this;
    r->nextInGroup = head;
    head = r;
    if (tail == nullptr) {
        tail = r;
    }
    size += 1;
}

// Relabels only the members of other, so the cost follows its size and callers pass the smaller
// group. Merging (2, 1) with (4, 3) gives (2, 1, 4, 3). other must be a different group: merged
// with itself, the list would become a ring and then be emptied.
void Group::mergeIn(Group* other) {
    // Without this return the null tail of an empty group would replace this group's tail.
    if (other->head == nullptr) {
        return;
    }
    for (ItemRec* r = other->head; r != nullptr; r = r->nextInGroup) {
        r->group = this;
    }
    if (tail != nullptr) {
        tail->nextInGroup = other->head;
    } else {
        head = other->head;
    }
    tail = other->tail;
    size += other->size;
    other->head = nullptr;
    other->tail = nullptr;
    other->size = 0;
}

// The arguments point to Group pointers, as in a qsort comparison. The long difference is reduced
// to its sign, so narrowing to int cannot change the order.
int cmpsize(const void* a, const void* b) {
    long d = (*static_cast<Group* const*>(a))->size - (*static_cast<Group* const*>(b))->size;
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// Unsigned arithmetic wraps at 32 bits and keeps the result within 0 to kBuckets - 1 even for a
// negative item. Item 3 gives 37035 + 6789 = 43824, which modulo 35491 is bucket 8333.
long GroupTable::bucketOf(long item) {
    uint32_t h = static_cast<uint32_t>(12345u * static_cast<uint32_t>(item) + 6789u);
    return static_cast<long>(h % static_cast<uint32_t>(kBuckets));
}

GroupTable::GroupTable(StringArr* strings, const char* title_)
    : title(std::string(title_).substr(0, 19)), buckets(static_cast<std::size_t>(kBuckets)) {
    StringArrIter it(strings);
    while (const String* s = it()) {
        processString(s);
    }
    // Creation order is the reverse of the list; a stable sort keeps groups
    // of one size in it, so the numbers are reproducible.
    std::vector<Group*> order;
    for (Group* g = groupList; g != nullptr; g = g->nextGroup) {
        order.push_back(g);
    }
    std::reverse(order.begin(), order.end());
    std::stable_sort(order.begin(), order.end(),
                     [](const Group* a, const Group* b) { return cmpsize(&a, &b) < 0; });
    // Groups emptied by merging are still in the list. With size 0 they sort first and use up the
    // lowest numbers, so the numbers of groups with members need not start at 1.
    long id = 1;
    for (Group* g : order) {
        g->id = id++;
    }
}

GroupTable::~GroupTable() {
    for (auto& g : groups_) {
        g->id = -1;
        g->size = 0;
        g->head = nullptr;
        g->tail = nullptr;
    }
}

// Does not look for an existing record, so call find first. The new record has no group until
// addItem. Growing records_ moves only the owning pointers, so the bare pointers in chains and
// groups stay valid.
ItemRec* GroupTable::insert(long item) {
    records_.push_back(std::make_unique<ItemRec>());
    ItemRec* r = records_.back().get();
    r->item = item;
    ItemRec*& chain = buckets[static_cast<std::size_t>(bucketOf(item))];
    r->chain = chain;
    chain = r;
    nrecs += 1;
    return r;
}

ItemRec* GroupTable::find(long item) const {
    for (ItemRec* r = buckets[static_cast<std::size_t>(bucketOf(item))]; r != nullptr;
         r = r->chain) {
        if (r->item == item) {
            return r;
        }
    }
    return nullptr;
}

// Returns 0 for an item not in the table, which cannot be mistaken for a group since numbering
// starts at 1.
long GroupTable::group_id(long item) const {
    const ItemRec* r = find(item);
    return r != nullptr && r->group != nullptr ? r->group->id : 0;
}

// current is the group that holds all items of the string seen so far. After {1, 2}, the string
// {8, 2} first makes a group for 8; then the larger group of 2 absorbs it and becomes current,
// leaving the new group empty.
void GroupTable::processString(const String* s) {
    Group* current = nullptr;
    for (int32_t i = 0; i < s->count; ++i) {
        long item = s->items[static_cast<std::size_t>(i)];
        ItemRec* r = find(item);
        if (r == nullptr) {
            r = insert(item);
            if (current == nullptr) {
                groups_.push_back(std::make_unique<Group>(this));
                current = groups_.back().get();
            }
            current->addItem(r);
        } else if (r->group == current) {
        } else if (current == nullptr) {
            current = r->group;
        } else {
            Group* g = r->group;
            // On equal sizes the item's group survives. current must then follow it, or later
            // items would be added to the emptied group.
            if (g->size >= current->size) {
                g->mergeIn(current);
                current = g;
            } else {
                current->mergeIn(g);
            }
        }
    }
}

void GroupTable::display(unsigned char listMembers, const Names* names) const {
    long multi = 0;
    long members = 0;
    long single = 0;
    long smallest = 0;
    long largest = 0;
    for (const Group* g = groupList; g != nullptr; g = g->nextGroup) {
        if (g->size == 1) {
            single += 1;
        } else if (g->size >= 2) {
            // The first multi-item group sets the minimum, since the initial 0 would otherwise win
            // every comparison. Emptied groups of size 0 match neither branch and are not counted.
            smallest = multi == 0 ? g->size : std::min(smallest, g->size);
            largest = std::max(largest, g->size);
            multi += 1;
            members += g->size;
        }
    }
    assocTracef("/*------------------------- Grouping Info for %s -------------------------",
                title.c_str());
    assocTracef("Number of multi-item groups is %ld with average size of %f", multi,
                multi > 0 ? static_cast<double>(members) / static_cast<double>(multi) : 0.0);
    if (single > 0) {
        assocTracef("Number ofsingle-item groups is %ld", single);
    }
    if (multi > 0) {
        assocTracef("Multi-item group sizes range from %ld to %ld items", smallest, largest);
    }
    if (listMembers) {
        assocTrace(">>> ACTUAL MULTI-ITEM PARTITIONS <<<");
        // Lists groups from newest to oldest, not by number.
        for (const Group* g = groupList; g != nullptr; g = g->nextGroup) {
            if (g->size <= 1) {
                continue;
            }
            assocTracef("   Group %ld  (size= %ld): {", g->id, g->size);
            for (const ItemRec* r = g->head; r != nullptr; r = r->nextInGroup) {
                if (names != nullptr) {
                    const std::string* name = names->get(static_cast<int32_t>(r->item));
                    assocTracef("\t%s%s%s", String::startDelimiter.c_str(),
                                name != nullptr ? name->c_str() : "", String::endDelimiter.c_str());
                } else {
                    assocTracef("\t%s%d%s", String::startDelimiter.c_str(),
                                static_cast<int>(r->item), String::endDelimiter.c_str());
                }
            }
            assocTrace("}");
        }
    }
    assocTrace("-----------------------------------------------------------------------------*/");
}
