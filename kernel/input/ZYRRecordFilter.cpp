// ZYRRecordFilter: the owned form and constants of a record selection.
#include "kernel/input/ZYRRecordFilter.h"

#include "kernel/fields/ZYRField.h"
#include "kernel/input/ZYRDisjunctiveNF.h"

// Builds the normal form of the selection from the stream, keeps it with the constants and answers
// for the current record through eval.
ZYRRecordFilter::ZYRRecordFilter(short& rc, long disjunctions, std::istream& in,
                                 ZYRDataInput* input) {
    pivForm = new ZYRDisjunctiveNF(rc, disjunctions, in, input, pivConstants);
    if (rc < 0) {
        release();
    }
}

ZYRRecordFilter::~ZYRRecordFilter() {
    release();
}

// The form goes before the constants made for its literals. Both pointers end null, so the
// destructor can run this again after a failed construction.
void ZYRRecordFilter::release() {
    delete pivForm;
    pivForm = nullptr;
    if (pivConstants != nullptr) {
        for (long i = 0; i < pivConstants->numberOfElements(); ++i) {
            delete pivConstants->get(i);
        }
        delete pivConstants;
        pivConstants = nullptr;
    }
}

// Without a form every record is selected.
int ZYRRecordFilter::eval() const {
    return pivForm != nullptr ? pivForm->eval() : 1;
}
