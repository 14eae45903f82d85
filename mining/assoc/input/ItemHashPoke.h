// ItemHashPoke: a walk over the slots of an item table, empty slots
// included, in slot order; the item-numbering agreement of parallel runs
// reads a table's contents with it.
#ifndef ZYR_MINING_ASSOC_ITEMHASHPOKE_H
#define ZYR_MINING_ASSOC_ITEMHASHPOKE_H

#include "mining/assoc/input/ItemHash.h"

class ItemHashPoke {
public:
    explicit ItemHashPoke(const ItemHash* table) : table_(table), pos_(table ? 0 : -1) {}
    // 1 with the slot's number and text (0 and null for an empty slot); 0
    // once every slot has been visited.
    int operator()(int32_t& number, const char*& text);

private:
    const ItemHash* table_;
    int32_t pos_;
};

#endif
