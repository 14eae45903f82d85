// StringArrIter: walks the occupied slots of an itemset array in order.
#ifndef ZYR_MINING_ASSOC_STRINGARRITER_H
#define ZYR_MINING_ASSOC_STRINGARRITER_H

#include "mining/assoc/itemsets/StringArr.h"

class StringArrIter {
public:
    explicit StringArrIter(StringArr* arr) : arr_(arr) {}
    // The next non-null itemset, or null when no occupied slot is left.
    String* operator()() {
        while (pos_ < arr_->last) {
            String* s = (*arr_)[pos_++];
            if (s != nullptr) {
                return s;
            }
        }
        return nullptr;
    }

private:
    StringArr* arr_;
    int32_t pos_ = 0;
};

#endif
