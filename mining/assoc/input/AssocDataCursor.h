// AssocDataCursor: the view of the kernel's data cursor that the
// transaction input reads: the record stream and the three categorical
// fields (item, transaction id, customer id) by role. The parameter-file run
// gives the transaction input a cursor of this kind over the data source of
// its parameter file.
#ifndef ZYR_MINING_ASSOC_ASSOCDATACURSOR_H
#define ZYR_MINING_ASSOC_ASSOCDATACURSOR_H

class AssocDataCursor {
public:
    enum Field { Item, TransactionId, CustomerId };

    virtual ~AssocDataCursor() = default;

    // 0 when the input is open and positioned before its first record.
    virtual short open() = 0;
    // 1 when a record has been read, 0 when none was (getState tells why).
    virtual int getNextRecord() = 0;
    // 0 open with a current record, 1 end of data, 3 closed, other: error.
    virtual long getState() = 0;
    // Closes the input; a later open reads it again from the start.
    virtual void close() = 0;
    // With 0, a value is valid only when present and not blanks only.
    virtual void allValuesAreValid(int flag) = 0;
    // The run names a customer-id field (sequential patterns).
    virtual bool hasCustomerField() const = 0;
    // The text of the field's current value (may be null); 1 when valid.
    virtual int getStringValue(Field field, const char*& text) = 0;
    // True when reading the input again runs a command again (a pipe): its
    // records are then not kept between passes.
    virtual bool rerunsOnRewind() const { return false; }
};

#endif
