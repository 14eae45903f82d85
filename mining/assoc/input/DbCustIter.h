// DbCustIter: one pass over the transaction database by customer. Each call
// gathers the consecutive transactions of one customer into a history (the
// iterator's own Customer, refilled by the next call), with the customer's
// index and time constraints when the pass asks for them. One transaction
// is read ahead: the first of the next customer.
#ifndef ZYR_MINING_ASSOC_DBCUSTITER_H
#define ZYR_MINING_ASSOC_DBCUSTITER_H

#include "mining/assoc/AssocUtil.h"

#include <memory>

class BitMap;
class Customer;
class Db;
class DbIter;
class FlatTax;
class Transaction;

class DbCustIter {
public:
    // ftax and filter are not owned and may be null; they shape the
    // transactions as in a plain pass.
    DbCustIter(Db& db, const FlatTax* ftax, const BitMap* filter);
    virtual ~DbCustIter();
    DbCustIter(const DbCustIter&) = delete;
    DbCustIter& operator=(const DbCustIter&) = delete;

    // The next customer, or null at the end of the data.
    Customer* operator()();
    void set_constraints(int32_t minGap, int32_t maxGap, int32_t slide);
    // Gives the customer an index of item numbers below size.
    virtual void build_index(int32_t size);

    // Items kept over transactions read; 0.0 when none was read.
    double trans_len() const;
    // Customers handed out so far.
    long customers() const { return ncust; }

    std::unique_ptr<DbIter> iter;
    std::unique_ptr<Customer> cust;
    unsigned char indexed = 0;
    Transaction* next = nullptr;

private:
    // Reads the next transaction into next, counting it.
    void readAhead();

    long ncust = 0;
    Count items_read = 0;
    Count trans_read = 0;
};

#endif
