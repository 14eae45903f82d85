// Slot-by-slot walk of an item table.
#include "mining/assoc/input/ItemHashPoke.h"

// Hands out the slot at pos_, then steps on; passing the last slot drops the table pointer, so
// later calls touch no table.
int ItemHashPoke::operator()(int32_t& number, const char*& text) {
    if (table_ == nullptr || pos_ == -1) {
        number = 0;
        text = nullptr;
        return 0;
    }
    text = table_->slotKey(pos_);
    number = text != nullptr ? table_->slotValue(pos_) : 0;
    ++pos_;
    if (pos_ == table_->size) {
        pos_ = -1;
        table_ = nullptr;
    }
    return 1;
}
