// ZYRDataSourceInput: state, record number, computed fields, record filter
// and the maximum number of records around the cursors' raw read steps.
#include "kernel/input/ZYRDataSourceInput.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRMultiField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/fields/ZYRTerm.h"
#include "kernel/input/ZYRRecordFilter.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A null descriptor, or one that is not a term over doubles or strings, fails both casts and
// counts as not order dependent. The answer decides in addComputedField whether the whole input
// has to work record by record.
int termIsOrderDependent(ZYRFieldDescr* d) {
    if (auto* t = dynamic_cast<ZYRTerm<double>*>(d)) {
        return t->isOrderDependent();
    }
    if (auto* t = dynamic_cast<ZYRTerm<char*>*>(d)) {
        return t->isOrderDependent();
    }
    return 0;
}

} // namespace

ZYRDataSourceInput::ZYRDataSourceInput()
    : pivComputedFields(new ZYRArray<ZYRField*>(nullptr, 2)),
      pivMultiFields(new ZYRArray<ZYRMultiField*>(nullptr, 2)) {}

ZYRDataSourceInput::~ZYRDataSourceInput() {
    delete pivRecordFilter;
    delete pivComputedFields;
    delete pivMultiFields;
}

void ZYRDataSourceInput::setRecordFilter(ZYRRecordFilter* filter) {
    // Setting the filter that is already in place must not delete it, or the member would point to
    // a freed object.
    if (filter != pivRecordFilter) {
        delete pivRecordFilter;
    }
    pivRecordFilter = filter;
}

long ZYRDataSourceInput::cvReadErrors = 0;

short ZYRDataSourceInput::open() {
    ivRecordNumber = 0;
    // The computed fields hear of the opening before the cursor does. ivState is not touched here:
    // open2 has to set it to 0, or getNextRecord gives 0 at once.
    updateComputedFields(ZYR_CS_OPEN);
    return open2();
}

int ZYRDataSourceInput::getNextRecord() {
    for (;;) {
        if (ivState != 0) {
            return 0;
        }
        // The limit counts delivered records, not raw ones, and is tested before the raw read, so
        // a limit of 0 reads nothing. A negative limit means none.
        if (ivMaxNbRecords >= 0 && ivRecordNumber >= ivMaxNbRecords) {
            ivState = 1;
            return 0;
        }
        if (getNextRecord2() == 0) {
            // getNextRecord2 sets the state itself; the plain end of data (1) is not counted as an
            // error.
            if (ivState == 2) {
                ++cvReadErrors;
            }
            return 0;
        }
        // This has to come before the filter, so that a literal over a computed field sees the
        // value of this record and not of the one before.
        updateComputedFields(ZYR_CS_RECORD_READ);
        if (pivRecordFilter == nullptr || pivRecordFilter->eval()) {
            ++ivRecordNumber;
            return 1;
        }
        // The state goes to all computed fields, since the flag is kept per input and not per
        // field.
        if (ivOrderDependent) {
            updateComputedFields(ZYR_CS_RECORD_REJECTED);
        }
    }
}

int ZYRDataSourceInput::skipRecord(long n) {
    if (ivState != 0) {
        return 0;
    }
    if (n < 1) {
        return 1;
    }
    if (ivMaxNbRecords >= 0 && ivRecordNumber >= ivMaxNbRecords) {
        ivState = 1;
        return 0;
    }
    // The raw skip passes over records without filter or computed fields seeing them, so it is
    // allowed only when neither could change the outcome.
    if (pivRecordFilter == nullptr && !ivOrderDependent) {
        if (skipRecord2(n) == 0) {
            if (ivState == 2) {
                ++cvReadErrors;
            }
            return 0;
        }
        ivRecordNumber += n;
        return 1;
    }
    int result = 0;
    // Here n counts records that pass the filter: with rows 1 to 4 and 3 rejected, skipping 3
    // leaves nothing to read. Records passed before an early end stay consumed.
    for (long i = 0; i < n; ++i) {
        result = getNextRecord();
        if (result == 0) {
            break;
        }
    }
    return result;
}

short ZYRDataSourceInput::rewind() {
    if (ivState != 0 && ivState != 1) {
        return ZYRMsg::exception(-2, 0, 2049, pivName);
    }
    ivRecordNumber = 0;
    updateComputedFields(ZYR_CS_REWIND);
    return rewind2();
}

// An input that failed is closed as well: its files, the child of a pipe
// and the computed fields' buffers would otherwise stay for the rest of
// the run. The error already reported stays reported.
void ZYRDataSourceInput::close() {
    // A closed input (3) is left alone, so a second close does not send the computed fields
    // another ZYR_CS_CLOSE.
    if (ivState == 0 || ivState == 1 || ivState == 2) {
        updateComputedFields(ZYR_CS_CLOSE);
        close2();
        ivState = 3;
    }
}

void ZYRDataSourceInput::addComputedField(ZYRField* field) {
    if (field == nullptr) {
        return;
    }
    ZYR_FieldType t = field->getFieldType();
    if (t == ZYR_FT_CONTINUOUS || t == ZYR_FT_DISCRETE_NUMERIC || t == ZYR_FT_NUMERIC) {
        pivNumericFields->addAsLast(static_cast<ZYRNumericField*>(field));
    } else {
        // The cast is unchecked: a field of any other type must really be a ZYRCategoricalField.
        pivCategoricalFields->addAsLast(static_cast<ZYRCategoricalField*>(field));
    }
    pivComputedFields->addAsLast(field);
    pivFields->addAsLast(field);
    if (termIsOrderDependent(field->getDescriptor())) {
        ivOrderDependent = 1;
    }
}

ZYRField* ZYRDataSourceInput::findComputedField(const char* name) const {
    for (long i = 0; i < pivComputedFields->numberOfElements(); ++i) {
        ZYRField* f = pivComputedFields->get(i);
        if (f != nullptr && f->getName() != nullptr && name != nullptr &&
            std::strcmp(f->getName(), name) == 0) {
            return f;
        }
    }
    return nullptr;
}

int ZYRDataSourceInput::updateComputedFields(ZYR_ComputationState state) {
    // List order matters: a field may use the value of one defined before it, which is then
    // already up to date.
    for (long i = 0; i < pivComputedFields->numberOfElements(); ++i) {
        ZYRField* f = pivComputedFields->get(i);
        if (f != nullptr) {
            f->updateComputedValue(state);
        }
    }
    return 1;
}

// Only a finite decimal number is a valid value: "nan", "inf", hexadecimal
// forms and numbers beyond the range of a double take the path of a value
// that does not parse.
double ZYRDataSourceInput::stringToReal(const char* text, int& valid) {
    valid = 0;
    if (text == nullptr) {
        return 0.0;
    }
    int numberValid = 0;
    double value = zyrStringToReal(text, numberValid);
    if (!numberValid || onlyBlanks(text) || !std::isfinite(value)) {
        return 0.0;
    }
    valid = 1;
    return value;
}

long ZYRDataSourceInput::stringToInteger(const char* text, int& valid) {
    valid = 0;
    if (text == nullptr) {
        return 0;
    }
    // Any white space may lead, but only blanks are dropped at the end. The cast keeps bytes above
    // 127 from reaching isspace as negative numbers.
    while (std::isspace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    const char* end = text + std::strlen(text);
    while (end > text && end[-1] == ' ') {
        --end;
    }
    long value = 0;
    if (!zyrParseInteger(text, end, value)) {
        return 0;
    }
    valid = 1;
    return value;
}

int ZYRDataSourceInput::onlyBlanks(const char* text) {
    if (text == nullptr) {
        return 1;
    }
    while (*text == ' ') {
        ++text;
    }
    return *text == '\0' ? 1 : 0;
}
