// Passes over the transaction database by customer: consecutive
// transactions of one customer number form one history.
#include "mining/assoc/input/DbCustIter.h"

#include "mining/assoc/input/Customer.h"
#include "mining/assoc/input/DbIter.h"
#include "mining/assoc/input/Transaction.h"

DbCustIter::DbCustIter(Db& db, const FlatTax* ftax, const BitMap* filter)
    : iter(std::make_unique<DbIter>(db, ftax, 0, filter, false)),
      cust(std::make_unique<Customer>(64)) {
    readAhead();
}

DbCustIter::~DbCustIter() = default;

void DbCustIter::readAhead() {
    next = (*iter)();
    if (next != nullptr) {
        items_read += next->count;
        trans_read += 1;
    }
}

Customer* DbCustIter::operator()() {
    if (next == nullptr) {
        return nullptr;
    }
    if (indexed) {
        cust->index->reset_index(cust.get());
    }
    cust->reset();
    const int32_t id = next->group;
    cust->group = id;
    do {
        // A transaction without items (a binary record may hold none) adds
        // no itemset.
        if (next->count > 0) {
            cust->add_trans(next);
        }
        readAhead();
    } while (next != nullptr && next->group == id);
    if (indexed) {
        cust->index->set_index(cust.get());
    }
    ++ncust;
    return cust.get();
}

void DbCustIter::set_constraints(int32_t minGap, int32_t maxGap, int32_t slide) {
    cust->set_constraints(minGap, maxGap, slide);
}

void DbCustIter::build_index(int32_t size) {
    cust->build_index(size);
    indexed = 1;
}

double DbCustIter::trans_len() const {
    // With a filter or a taxonomy the plain pass counts the transactions it
    // read, also those it dropped for want of a kept item; otherwise every
    // transaction read reaches this iterator.
    if (iter->raw_trans > 0) {
        return static_cast<double>(iter->kept_items) / static_cast<double>(iter->raw_trans);
    }
    return trans_read == 0 ? 0.0
                           : static_cast<double>(items_read) / static_cast<double>(trans_read);
}
