// ZYRRImport: the record import of the neural agents and the operations on
// their class field.
#include "mining/neural/ZYRRImport.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"

#include <charconv>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Turns the current values of a set of fields into one row of doubles for a network, and converts
// class fields between values, texts and class indexes. setSourceFields() must run first: it
// counts the units of each field and sizes OutputBuffer, and process() then fills that buffer for
// each record with the same layout. The row holds the inputs in field order, followed by the class
// units if there is a class field. Class indexes count from 0, and -2 stands for no class or value
// throughout.
constexpr ZYR_Component kKernel = 2;

bool isCategoricalType(ZYR_FieldType t) {
    return t == 0 || t == 5;
}

// Frees the array and each text in it, since the lists from getAllStringValues() are handed over
// to the caller.
void freeTexts(ZYRArray<char*>* texts) {
    if (texts == nullptr) {
        return;
    }
    for (long i = 0; i < texts->numberOfElements(); ++i) {
        delete[] texts->get(i);
    }
    delete texts;
}

long countStrings(const ZYRField* f) {
    ZYRArray<char*>* v = f->getAllStringValues();
    long n = v != nullptr ? v->numberOfElements() : 0;
    freeTexts(v);
    return n;
}

long countReals(const ZYRField* f) {
    std::unique_ptr<ZYRArray<double>> v(f->getAllRealValues());
    return v != nullptr ? v->numberOfElements() : 0;
}

ZYRContinuousStatistics* contStats(const ZYRField* f) {
    return f->isNumeric() ? f->castNumeric()->getContinuousStatistics() : nullptr;
}

// Six significant digits, so 1234567 becomes 1.23457e+06. The caller owns the text and frees it
// with delete[]. One byte of buf is held back for the terminator, which to_chars does not write.
char* realText(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::general, 6);
    *r.ptr = '\0';
    char* out = new char[std::strlen(buf) + 1];
    std::strcpy(out, buf);
    return out;
}

// Index of the field's current value; -2 when it has none.
long valueIndex(const ZYRField* f) {
    long i = -2;
    return f->getIndexValue(i) ? i : -2;
}

} // namespace

ZYRRImport::ZYRRImport(const char* name)
    : KQRObject(name, 1120),
      SourceFileName("SourceFileName", "", KQR_READ_WRITE, 1210, KQR_NOT_SAVED),
      NumFieldsPerRecord("NumFieldsPerRecord", 0, 0, 2147483647, KQR_READ_WRITE, 1211, KQR_SAVED),
      Delimiters("Delimiters", "", KQR_READ_WRITE, 1212, KQR_NOT_SAVED),
      OutputBuffer(KQR_NOT_SAVED, "OutputBuffer", KQR_READ_ONLY, 0) {
    addAttribute(&SourceFileName);
    addAttribute(&NumFieldsPerRecord);
    addAttribute(&Delimiters);
}

// Keeps the array and the class field by pointer, so both must stay alive while process() is used.
// Call it again after fields are added or value ranges change, because the unit counts are taken
// only here. Example with expand on: a numeric field, a categorical one with 3 values and one with
// 2 need 1 + 3 + 1 = 5 inputs; a class field with 4 classes under ivClassifier adds 4 outputs,
// giving a buffer of 9.
long ZYRRImport::setSourceFields(ZYRArray<ZYRField*>* sourceFields, long expand,
                                 ZYRField* classField) {
    pivSourceFields = sourceFields;
    pivClassField = classField;
    ivExpand = expand;
    const long nFields = sourceFields != nullptr ? sourceFields->numberOfElements() : 0;
    NumFieldsPerRecord.value = nFields + (classField != nullptr ? 1 : 0);
    ivUnitCounts.clear();
    ivInputSize = 0;
    for (long k = 0; k < nFields; ++k) {
        ZYRField* f = sourceFields->get(k);
        long units = 1;
        long adds = 1;
        if (expand != 0 && isCategoricalType(f->getFieldType())) {
            units = countReals(f);
            // Two values fit in one unit as 0 or 1, so only fields with more than two get a unit
            // per value. process() repeats this test and must stay in step with it.
            adds = units > 2 ? units : 1;
        }
        ivUnitCounts.push_back(units);
        ivInputSize += adds;
    }
    ivOutputSize = 0;
    if (classField != nullptr) {
        // ivClassifier has to be set before this call: process() tests it again, but the output
        // size is fixed here.
        if (ivClassifier == 0) {
            ivOutputSize = 1;
        } else {
            ivOutputSize = nbOfClasses(classField);
        }
        ivUnitCounts.push_back(ivOutputSize);
    }
    OutputBuffer.setSize(ivInputSize + ivOutputSize);
    const std::string text = " Input size = " + std::to_string(ivInputSize) +
                             "  Output size = " + std::to_string(ivOutputSize);
    ZYRMsg::trace(kKernel, 1, 4403, text.c_str());
    return 1;
}

long ZYRRImport::save(std::ostream& out) {
    KQRObject::save(out);
    return 1;
}

long ZYRRImport::restore(std::istream& in) {
    return KQRObject::restore(in) != 0 ? 1 : 0;
}

long ZYRRImport::beginEpoch() {
    ZYRMsg::trace(kKernel, 2, 4403, "Import - beginEpoch()");
    return 0;
}

long ZYRRImport::reset() {
    ZYRMsg::trace(kKernel, 2, 4403, "Import - reset()");
    return 0;
}

long ZYRRImport::process() {
    OutputBuffer.initialize();
    double* out = OutputBuffer.values;
    const long nFields = pivSourceFields != nullptr ? pivSourceFields->numberOfElements() : 0;
    long pos = 0;
    for (long k = 0; k < nFields; ++k) {
        ZYRField* f = pivSourceFields->get(k);
        if (isCategoricalType(f->getFieldType())) {
            const long i = valueIndex(f);
            // Indexed by field position, so the source array must not have grown since
            // setSourceFields().
            const long units = ivUnitCounts[static_cast<size_t>(k)];
            if (ivExpand != 0 && units > 2) {
                if (i >= 0 && i < units) {
                    // Units are filled in reverse: with 3 values, index 0 sets the last unit and
                    // index 2 the first. A missing value sets none of them, yet pos still moves
                    // past the whole group so that later fields keep their places.
                    out[pos + (units - 1 - i)] = 1.0;
                }
                pos += units;
            } else if (ivExpand != 0) {
                out[pos++] = i >= 0 ? static_cast<double>(i) : 0.5;
            } else {
                // Without expansion only indexes 0 and 1 can be shown in the single unit; index 2
                // and above give 0.5, just like a missing value.
                out[pos++] = (i == 0 || i == 1) ? static_cast<double>(i) : 0.5;
            }
        } else {
            double v = 0;
            out[pos++] = f->getRealValue(v) ? v : 0.5;
        }
    }
    if (pivClassField == nullptr) {
        return 0;
    }
    if (ivClassifier != 0) {
        const long c = classValue(pivClassField);
        if (c >= 0 && c < ivOutputSize) {
            // Same reversed order as the inputs: with 4 classes, class 0 lands in the last output
            // unit. A record without a class leaves the output units unset.
            out[pos + (ivOutputSize - 1 - c)] = 1.0;
        }
    } else {
        double v = 0;
        out[pos] = pivClassField->getRealValue(v) ? v : 0.5;
    }
    return 0;
}

// A type 1 field has no list of values, so its histogram buckets serve as classes; without
// statistics the count is 0.
long ZYRRImport::nbOfClasses(ZYRField* field) {
    switch (field->getFieldType()) {
    case 2:
    case 4:
        return countReals(field);
    case 1: {
        ZYRContinuousStatistics* s = contStats(field);
        return s != nullptr ? s->getNumberOfBuckets() : 0;
    }
    default:
        return countStrings(field);
    }
}

// The caller owns the array and its texts. For type 1 the labels are bucket limits, not classes:
// without a limits list, 3 buckets from 0 with width 10 give the four labels 0, 10, 20 and 30.
ZYRArray<char*>* ZYRRImport::classLabels(ZYRField* field) {
    if (field->getFieldType() != 1) {
        ZYRArray<char*>* values = field->getAllStringValues();
        return values != nullptr ? values : new ZYRArray<char*>(nullptr, 2);
    }
    ZYRContinuousStatistics* s = contStats(field);
    const long n = s != nullptr ? s->getNumberOfBuckets() : 0;
    ZYRArray<char*>* labels = new ZYRArray<char*>(nullptr, n + 1);
    if (s == nullptr) {
        return labels;
    }
    const ZYRArray<double>* limits = s->getBucketLimitsList();
    if (limits != nullptr && limits->numberOfElements() > 0) {
        for (long i = 0; i < limits->numberOfElements(); ++i) {
            labels->addAsLast(realText(limits->get(i)));
        }
    } else {
        for (long i = 0; i <= n; ++i) {
            labels->addAsLast(realText(s->getLowestLimit() + i * s->getBucketWidth()));
        }
    }
    return labels;
}

// Changes the field's current value as a side effect. A null or unreadable text for a numeric
// field is stored as not valid, as from_chars reports an error for an empty range.
long ZYRRImport::classValue(ZYRField* field, const char* text) {
    switch (field->getFieldType()) {
    case 2:
    case 4: {
        double v = 0;
        const char* end = text != nullptr ? text + std::strlen(text) : nullptr;
        auto r = std::from_chars(text, end, v);
        field->castNumeric()->setValue(v, r.ec == std::errc() ? 1 : 0);
        return field->getIndexValue();
    }
    case 0:
    case 5:
        field->castCategorical()->setValue(text);
        return field->getIndexValue();
    default:
        return -2;
    }
}

long ZYRRImport::classValue(ZYRField* field) {
    switch (field->getFieldType()) {
    case 0:
    case 2:
    case 4:
    case 5:
        return valueIndex(field);
    default: {
        ZYRContinuousStatistics* s = contStats(field);
        double v = 0;
        long bucket = -2;
        // The order matters: v is filled by getRealValue() before getHistoBucket() looks it up.
        if (s == nullptr || !field->getRealValue(v) || !s->getHistoBucket(v, bucket)) {
            return -2;
        }
        return bucket;
    }
    }
}

void ZYRRImport::setClassValue(ZYRField* field, long present, long classIndex) {
    const long index = present != 0 ? classIndex : -2;
    switch (field->getFieldType()) {
    case 0:
    case 5:
        field->castCategorical()->setValueByIndex(index);
        break;
    case 2:
    case 4:
        field->castNumeric()->setValueByIndex(index);
        break;
    default:
        if (field->isNumeric()) {
            field->castNumeric()->setValue(static_cast<double>(classIndex), 1);
        }
        break;
    }
}

// The caller owns the new field, which starts without a valid value. Only types other than 1 take
// over the value range.
ZYRField* ZYRRImport::cloneClassField(ZYRField* field, const char* name) {
    const ZYR_FieldType type = field->getFieldType();
    long width = field->getFieldWidth();
    if (type == 1 || type == 2 || type == 4) {
        ZYRNumericField* f = new ZYRNumericField(name, width < 3 ? 10 : width, type);
        if (type != 1) {
            std::unique_ptr<ZYRArray<double>> values(field->getAllRealValues());
            f->setValueRange(values.get());
        }
        f->setAlwaysValid(0);
        f->setValid(0);
        return f;
    }
    ZYRArray<char*>* values = field->getAllStringValues();
    long longest = 0;
    for (long i = 0; values != nullptr && i < values->numberOfElements(); ++i) {
        if (values->get(i) != nullptr) {
            longest = std::max<long>(longest, static_cast<long>(std::strlen(values->get(i))));
        }
    }
    // Leaves room for the longest value plus one: width 5 with a longest value of 7 characters
    // becomes 8. Widths still below 3 are replaced by 10 afterwards.
    if (longest + 1 >= width) {
        width = longest + 1;
    }
    ZYRCategoricalField* f = new ZYRCategoricalField(name, width < 3 ? 10 : width, type);
    f->setValueRange(values);
    freeTexts(values);
    f->setAlwaysValid(0);
    f->setValid(0);
    return f;
}
