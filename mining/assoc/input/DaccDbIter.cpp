// Transactions from the records of the kernel's data cursor.
#include "mining/assoc/input/DaccDbIter.h"

#include "mining/assoc/input/AssocDataCursor.h"
#include "mining/assoc/input/ItemHash.h"
#include "mining/assoc/input/TaskIds.h"
#include "mining/assoc/input/Transaction.h"

#include <cstring>
#include <iostream>

namespace {

// FNV-1a: the item table's own hash is weak on short numeric texts.
std::size_t textHash(const char* text, std::size_t len) {
    uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < len; ++i) {
        h = (h ^ static_cast<unsigned char>(text[i])) * 1099511628211ull;
    }
    // The slot is taken from the low bits alone, so the high bits are folded down into them.
    return static_cast<std::size_t>(h ^ (h >> 29));
}

} // namespace

// seen starts with 64 slots and its size must stay a power of two, because size - 1 serves as the
// bit mask. The key prefix puts the category before the text: category -1 and item b give "-1@b".
DaccDbIter::DaccDbIter(AssocDataCursor* cursor_, ItemHash* ht_, DateFormat format, int32_t itemCat,
                       bool checkOrder)
    : cursor(cursor_), has_cust(cursor_->hasCustomerField()), ht(ht_), seen(64),
      key_prefix(std::to_string(itemCat) + "@"), date_format(format), item_cat(itemCat),
      check_order(checkOrder) {
    if (cursor->open() != 0) {
        ZYRKabort(-2);
    }
    cursor->allValuesAreValid(0);
    cursor->getNextRecord();
    skipInvalid();
    long state = cursor->getState();
    // State 1 is the end of the data. With no valid record at all the counters stay 0, and the
    // first get_trans closes the cursor and returns -1.
    if (state == 1) {
        return;
    }
    if (state != 0) {
        std::cerr << "DaccDbIter::DaccDbIter cursor->getState: " << state << std::endl;
        ZYRKabort(-2);
    }
    const char* text = nullptr;
    cursor->getStringValue(AssocDataCursor::TransactionId, text);
    cur_time = text;
    if (has_cust) {
        cursor->getStringValue(AssocDataCursor::CustomerId, text);
        cur_cust = text;
        seen_customers.insert(cur_cust);
    }
    cust_no = 1;
    time_no = date_format == DateNone ? 1 : timeOf(cur_time);
}

bool DaccDbIter::recordValid() {
    const char* text = nullptr;
    return cursor->getStringValue(AssocDataCursor::Item, text) != 0 &&
           cursor->getStringValue(AssocDataCursor::TransactionId, text) != 0 &&
           (!has_cust || cursor->getStringValue(AssocDataCursor::CustomerId, text) != 0);
}

void DaccDbIter::skipInvalid() {
    // Also stops at the end or on an error, so callers must look at the state again before they
    // read a value.
    while (cursor->getState() == 0 && !recordValid()) {
        cursor->getNextRecord();
    }
}

// Formats other than the three listed get a running number, one above the current time_no. For
// those three, a text that cannot be converted ends the run with 8097.
int32_t DaccDbIter::timeOf(const std::string& text) {
    int32_t time = 0;
    if (date_format != DateSimpleInteger && date_format != DateYymmdd && date_format != DateYyddd) {
        return time_no + 1;
    }
    if (!transactionTime(text.c_str(), date_format, time)) {
        assocFatal(-1, 8097, text.c_str(), dateFormatName(date_format));
    }
    return time;
}

void DaccDbIter::addItem(Transaction& t) {
    const char* text = nullptr;
    // Records after a transaction's first one have not passed recordValid, so a blank item is
    // caught here and the record adds nothing.
    if (cursor->getStringValue(AssocDataCursor::Item, text) == 0 || text == nullptr ||
        *text == '\0') {
        return;
    }
    t.append(numberOf(text));
}

int32_t DaccDbIter::numberOf(const char* text) {
    const std::size_t len = std::strlen(text);
    std::size_t mask = seen.size() - 1;
    std::size_t slot = textHash(text, len) & mask;
    // Linear probing in which number 0 marks a free slot, so the item table must hand out nonzero
    // numbers. The search ends because the table is kept at most half full.
    while (seen[slot].number != 0) {
        const std::string& s = seen[slot].text;
        if (s.size() == len && std::memcmp(s.data(), text, len) == 0) {
            return seen[slot].number;
        }
        slot = (slot + 1) & mask;
    }
    key.assign(key_prefix);
    key.append(text, len);
    const int32_t number = ht->convert(key);
    seen[slot].text.assign(text, len);
    seen[slot].number = number;
    // The 33rd distinct text (66 > 64) doubles the table to 128 slots. Positions depend on the
    // mask, so all entries are placed anew; their texts are distinct and need no comparison.
    if (++seen_count * 2 > seen.size()) {
        std::vector<Seen> old(seen.size() * 2);
        old.swap(seen);
        mask = seen.size() - 1;
        for (Seen& e : old) {
            if (e.number == 0) {
                continue;
            }
            std::size_t k = textHash(e.text.data(), e.text.size()) & mask;
            while (seen[k].number != 0) {
                k = (k + 1) & mask;
            }
            seen[k] = std::move(e);
        }
    }
    return number;
}

// Between calls the cursor stands on the first record of the next transaction, and cur_cust,
// cur_time, cust_no and time_no already describe it. Each call collects that transaction, then
// reads ahead to restore this state.
int32_t DaccDbIter::get_trans(Transaction& t) {
    t.count = 0;
    long state = cursor->getState();
    if (state == 1) {
        cursor->close();
        return -1;
    }
    if (state == 3) {
        return -1;
    }
    if (state != 0) {
        std::cerr << "DaccDbIter::get_trans cursor->getState: " << state << std::endl;
        ZYRKabort(-2);
    }
    TaskIds::see(has_cust ? &cur_cust : nullptr, cur_time);
    addItem(t);
    for (;;) {
        cursor->getNextRecord();
        if (cursor->getState() != 0) {
            break;
        }
        const char* text = nullptr;
        // A missing id ends the transaction too, even if the next valid record carries the same id
        // again.
        if (cursor->getStringValue(AssocDataCursor::TransactionId, text) == 0 || text == nullptr ||
            cur_time != text) {
            break;
        }
        if (has_cust && (cursor->getStringValue(AssocDataCursor::CustomerId, text) == 0 ||
                         text == nullptr || cur_cust != text)) {
            break;
        }
        addItem(t);
    }
    // The stamp must come before the read-ahead below, which moves time_no and cust_no on to the
    // next transaction.
    t.time = time_no;
    t.group = cust_no;
    skipInvalid();
    state = cursor->getState();
    if (state == 0) {
        const char* text = nullptr;
        cursor->getStringValue(AssocDataCursor::TransactionId, text);
        cur_time = text;
        // Without a customer field this stays true, so each transaction counts as a customer of
        // its own.
        bool newCustomer = true;
        if (has_cust) {
            cursor->getStringValue(AssocDataCursor::CustomerId, text);
            newCustomer = cur_cust != text;
            if (newCustomer) {
                cur_cust = text;
            }
        }
        if (newCustomer) {
            cust_no += 1;
        }
        time_no = date_format == DateNone ? time_no + 1 : timeOf(cur_time);
        // insert reports false for a customer met before. Without the check, ann, bob, ann simply
        // become customers 1, 2 and 3.
        if (has_cust && newCustomer && check_order && !seen_customers.insert(cur_cust).second) {
            assocFatal(-1, 8047, cur_cust.c_str(), std::to_string(time_no).c_str());
        }
        return 0;
    }
    // The last transaction is still returned with 0, even when it has no items; the end is
    // reported by the next call.
    if (state == 1) {
        if (t.count == 0) {
            cursor->close();
        }
        return 0;
    }
    cursor->close();
    std::cerr << "Error reading data source" << std::endl;
    ZYRKabort(-2);
}
