// ZYRInputFilter: forwarding of the record operations to the wrapped input.
#include "kernel/filters/ZYRInputFilter.h"

// Hands each record operation to the lower input and passes the result back. A filter built on
// null is allowed: its calls then return fixed codes, such as -2 for open and rewind, -1 for the
// input size and 0 for no record.
ZYRInputFilter::ZYRInputFilter(ZYRDataInput* lower) : pivLowerInput(lower) {
    if (lower == nullptr) {
        return;
    }
    // The lists are protected members of the lower input; pointers to
    // members named through this class reach them on another input.
    auto numeric = &ZYRInputFilter::pivNumericFields;
    auto categorical = &ZYRInputFilter::pivCategoricalFields;
    auto multiNumeric = &ZYRInputFilter::pivMultiNumericFields;
    auto multiCategorical = &ZYRInputFilter::pivMultiCategoricalFields;
    // C++ lets this class name a protected member only through itself, yet the pointer keeps the
    // type of the class that declares the list, so it can be applied to a lower input that is no
    // filter.
    pivNumericFields->append(lower->*numeric);
    pivCategoricalFields->append(lower->*categorical);
    pivMultiNumericFields->append(lower->*multiNumeric);
    pivMultiCategoricalFields->append(lower->*multiCategorical);
}

ZYRInputFilter::~ZYRInputFilter() {
    if (ivOwnsLowerInput) {
        // A lower input that is itself an owning filter deletes its own lower input in turn, so
        // one delete can end a whole chain.
        delete pivLowerInput;
    }
    pivLowerInput = nullptr;
}

long ZYRInputFilter::getBaseTableType() const {
    return pivLowerInput != nullptr ? pivLowerInput->getBaseTableType() : 0;
}

short ZYRInputFilter::open() {
    return pivLowerInput != nullptr ? pivLowerInput->open() : -2;
}

long ZYRInputFilter::getInputSize() {
    return pivLowerInput != nullptr ? pivLowerInput->getInputSize() : -1;
}

int ZYRInputFilter::getNextRecord() {
    return pivLowerInput != nullptr ? pivLowerInput->getNextRecord() : 0;
}

int ZYRInputFilter::skipRecord(long n) {
    return pivLowerInput != nullptr ? pivLowerInput->skipRecord(n) : 0;
}

long ZYRInputFilter::getState() const {
    return pivLowerInput != nullptr ? pivLowerInput->getState() : 2;
}

short ZYRInputFilter::rewind() {
    return pivLowerInput != nullptr ? pivLowerInput->rewind() : -2;
}

void ZYRInputFilter::close() {
    if (pivLowerInput != nullptr) {
        pivLowerInput->close();
    }
}

long ZYRInputFilter::getRecordNumber() const {
    return pivLowerInput != nullptr ? pivLowerInput->getRecordNumber() : 0;
}
