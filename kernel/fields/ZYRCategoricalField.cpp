// ZYRCategoricalField: text values, cached dictionary indexes, stable
// indexes, value ranges, fixed-width output and the parameter-file block.
#include "kernel/fields/ZYRCategoricalField.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/fields/ZYROutputFieldDescr.h"
#include "kernel/fields/ZYRTerm.h"
#include "kernel/fields/zyrGetNameMapping.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Holds one current text value in up to three forms: the text itself, its index in the dictionary
// and a stable index in a second table. Setters store the form they are given and reset the flags
// of the others, and getters derive a missing form on demand and cache it, even in const methods.
// An index map links stable indexes to dictionary indexes, with -3 for an entry not worked out
// yet. A getter returns -2 as the index of an invalid value. Types other than categorical and
// binary are turned into categorical.
ZYR_FieldType categoricalType(ZYR_FieldType type) {
    return (type == ZYR_FT_CATEGORICAL || type == ZYR_FT_BINARY) ? type : ZYR_FT_CATEGORICAL;
}

} // namespace

void ZYRCategoricalField::makeDictionary() {
    delete pivHashTable;
    pivHashTable = new ZYRHashTable(100, 0.6);
}

ZYRCategoricalField::ZYRCategoricalField(short& rc, std::istream& in, const char* name,
                                         ZYR_FieldType type, ZYRFieldDescr* descriptor)
    : ZYRField(name, categoricalType(type), descriptor) {
    makeDictionary();
    rc = 0;
    long count = 0;
    std::vector<char*> values;
    if (ZYRBuffer::checkOptionalToken(in, "value-range")) {
        rc = readWhole(in, count);
        if (rc != 0) {
            return;
        }
        // Without this the first whole-line read would return the empty rest of the count line as
        // a value.
        in.get(); // the line end after the count
        for (long i = 0; i < count; ++i) {
            char* line = nullptr;
            if (ZYRBuffer::getWholeLine(in, line, 0) != 0) {
                delete[] line;
                // The lines read so far are still owned here, so each early return has to free
                // them.
                for (char* v : values) {
                    delete[] v;
                }
                rc = -2;
                return;
            }
            values.push_back(line);
        }
    }
    if (ivFieldType == ZYR_FT_BINARY) {
        // A binary field needs exactly two values. Without any listed it gets "0" and "1" below,
        // at indexes that follow that order.
        if (count > 0 && count != 2) {
            for (char* v : values) {
                delete[] v;
            }
            char a[32];
            std::snprintf(a, sizeof a, "%ld", count);
            rc = ZYRMsg::exception(-2, 0, 2085, pivName, a);
            return;
        }
        if (values.empty()) {
            values.push_back(zyrNewStr("0"));
            values.push_back(zyrNewStr("1"));
        }
    }
    if (!values.empty()) {
        setValueRangeTexts(std::vector<const char*>(values.begin(), values.end()));
        for (char* v : values) {
            delete[] v;
        }
    }
    char* mapping = nullptr;
    // The name mapping comes after the value range in the stream, so it is read last, and its rc
    // becomes the result of the constructor.
    rc = zyrGetNameMapping(in, pivName, ZYR_DT_TEXT, mapping);
    pivNameMappingName = mapping;
}

ZYRCategoricalField::ZYRCategoricalField(const char* name, ZYR_FieldType type,
                                         ZYRFieldDescr* descriptor, char* nameMappingName)
    : ZYRField(name, categoricalType(type), descriptor, nameMappingName) {
    makeDictionary();
}

ZYRCategoricalField::ZYRCategoricalField(const char* name, long width, ZYR_FieldType type)
    : ZYRField(name, categoricalType(type), new ZYROutputFieldDescr(width)) {
    makeDictionary();
    // The buffer is made in full here, with a place for the NUL, so setValue need not allocate
    // while the width stays the same.
    ivValueBufferSize = getFieldWidth() + 1;
    pivValueBuffer = new char[ivValueBufferSize]();
}

ZYRCategoricalField::ZYRCategoricalField(const char* value)
    : ZYRField(nullptr, ZYR_FT_CATEGORICAL,
               new ZYRFieldDescr(value ? static_cast<long>(std::strlen(value)) : 0)) {
    // The constant's text is copied, so the caller's string may go away. The width equals its
    // length, and no dictionary is made.
    pivValueBuffer = zyrNewStr(value != nullptr ? value : "");
    ivValueBufferSize = static_cast<long>(std::strlen(pivValueBuffer)) + 1;
    pivCurrentText = pivValueBuffer;
}

ZYRCategoricalField::ZYRCategoricalField() {
    ivFieldType = ZYR_FT_CATEGORICAL;
}

ZYRCategoricalField::~ZYRCategoricalField() {
    delete[] pivValueBuffer;
    delete pivStringValues;
    ivDebugStampCF = -4;
}

void ZYRCategoricalField::setFieldType(ZYR_FieldType type) {
    ivFieldType = categoricalType(type);
}

void ZYRCategoricalField::setValue(const char* text) {
    long width = getFieldWidth();
    // The buffer only grows: it is replaced when the width has increased since it was made.
    if (pivValueBuffer == nullptr || ivValueBufferSize < width + 1) {
        delete[] pivValueBuffer;
        ivValueBufferSize = width + 1;
        pivValueBuffer = new char[ivValueBufferSize]();
    }
    if (text != nullptr) {
        std::strncpy(pivValueBuffer, text, static_cast<std::size_t>(width));
        // strncpy writes no NUL when the text fills the width. With width 3, "abcd" is stored as
        // "abc".
        pivValueBuffer[width] = '\0';
        pivCurrentText = pivValueBuffer;
    } else {
        pivCurrentText = nullptr;
    }
    // Both cached indexes belong to the former value; left set, they would make getIndexValue
    // answer for the old text.
    ivIndexKnown = 0;
    ivByStableIndex = 0;
    // A field marked as always valid keeps its validity even for a null or blank text.
    if (!ivAlwaysValid) {
        ivValid = !zyrIsNullOrOnlyBlanks(text);
    }
}

void ZYRCategoricalField::setCurrentText(const char* text) {
    // Keeps the pointer without copying or cutting, so the caller's text must live until the next
    // value is set.
    pivCurrentText = text;
    ivIndexKnown = 0;
    ivByStableIndex = 0;
    ivValid = !zyrIsNullOrOnlyBlanks(text);
}

void ZYRCategoricalField::setValueByIndex(long i) {
    ivCachedIndex = i;
    ivIndexKnown = 1;
    ivByStableIndex = 0;
    // The text is dropped, and getStringValue fetches it from the dictionary only when somebody
    // asks.
    pivCurrentText = nullptr;
    ivValid = i >= 0;
}

void ZYRCategoricalField::setValueByStableIndex(long s) {
    // A stable index counts only when the table exists and the map has a slot for it, which
    // getStableIndex provides. Anything else makes the field invalid with index -2.
    if (pivStableHashTable != nullptr && s >= 0 && s < getIndexMapSize()) {
        ivStableIndex = s;
        ivValid = 1;
        ivByStableIndex = 1;
        long entry = ivIndexMap[s];
        // With an entry of -3 the dictionary index stays unknown, and getIndexValue works it out
        // on first use.
        if (entry != -3) {
            ivCachedIndex = entry;
            ivIndexKnown = 1;
        } else {
            ivIndexKnown = 0;
        }
        // For -1 the dictionary has no entry to read the text from, so it is taken from the stable
        // table.
        pivCurrentText = entry == -1 ? pivStableHashTable->original(s) : nullptr;
        return;
    }
    ivByStableIndex = 0;
    ivCachedIndex = -2;
    ivIndexKnown = 1;
    ivValid = 0;
    pivCurrentText = nullptr;
}

long ZYRCategoricalField::getStableIndex() {
    if (pivStableHashTable == nullptr) {
        // Made before the validity test, so even a call on an invalid field leaves a table behind.
        pivStableHashTable = new ZYRHashTable(100, 0.6);
    }
    if (ivValid == 0) {
        return -2;
    }
    const char* text = getStringValue();
    if (text == nullptr) {
        return -2;
    }
    long s = pivStableHashTable->convert(text);
    // The map must have a slot for every stable index handed out, or setValueByStableIndex would
    // refuse it.
    if (s >= getIndexMapSize()) {
        extendIndexMap(s);
    }
    ivStableIndex = s;
    ivByStableIndex = 1;
    return s;
}

void ZYRCategoricalField::updateComputedValue(ZYR_ComputationState state) {
    ivIndexKnown = 0;
    ivByStableIndex = 0;
    ZYRTerm<char*>* term = dynamic_cast<ZYRTerm<char*>*>(pivDescriptor);
    // The term owns the text it returns, so the current text is only borrowed. A descriptor that
    // is not a string term gives an invalid null value.
    char* value = nullptr;
    ivValid = term != nullptr ? term->eval(value, state) : 0;
    pivCurrentText = value;
}

const char* ZYRCategoricalField::getStringValue() const {
    if (pivCurrentText != nullptr) {
        return pivCurrentText;
    }
    const char* text = nullptr;
    // The dictionary is asked first; the stable table serves values whose dictionary index is
    // unknown or negative.
    if (ivIndexKnown && ivCachedIndex >= 0 && pivHashTable != nullptr) {
        text = pivHashTable->original(ivCachedIndex);
    } else if (ivByStableIndex && pivStableHashTable != nullptr) {
        text = pivStableHashTable->original(ivStableIndex);
    }
    pivCurrentText = text;
    return text;
}

int ZYRCategoricalField::getStringValue(const char*& text) const {
    text = getStringValue();
    return hasValidValue();
}

double ZYRCategoricalField::getRealValue() const {
    const char* text = getStringValue();
    return zyrLeadingReal(text);
}

int ZYRCategoricalField::getRealValue(double& value) const {
    value = getRealValue();
    return hasValidValue();
}

long ZYRCategoricalField::getIndexValue() const {
    if (ivIndexKnown) {
        return ivCachedIndex;
    }
    if (ivByStableIndex) {
        long entry = getIndexMapEntry(ivStableIndex);
        // The range lookup is made once for each stable index and its result stored in the map, so
        // later records with the same text skip it.
        if (entry == -3) {
            const char* text =
                pivStableHashTable ? pivStableHashTable->original(ivStableIndex) : nullptr;
            entry = rangeIndex(text);
            if (ivStableIndex >= 0 && ivStableIndex < getIndexMapSize()) {
                ivIndexMap[ivStableIndex] = entry;
            }
        }
        ivCachedIndex = entry;
        ivIndexKnown = 1;
        return entry;
    }
    if (!hasValidValue()) {
        return -2;
    }
    long index = rangeIndex(getStringValue());
    ivCachedIndex = index;
    ivIndexKnown = 1;
    return index;
}

int ZYRCategoricalField::getIndexValue(long& index) const {
    index = getIndexValue();
    return (index >= 0 && hasValidValue()) ? 1 : 0;
}

long ZYRCategoricalField::getIndexValue(ZYRField* other) {
    if (other == nullptr || pivHashTable == nullptr) {
        return -2;
    }
    const char* text = nullptr;
    if (!other->getStringValue(text) || text == nullptr) {
        return -2;
    }
    // Looks up the other field's text in this field's dictionary; the current value of this field
    // stays untouched.
    return pivHashTable->lookup(text);
}

long ZYRCategoricalField::getRangeIndexValue(const char* text) const {
    return rangeIndex(text);
}

ZYRArray<char*>* ZYRCategoricalField::getAllStringValues() const {
    if (pivHashTable == nullptr) {
        return nullptr;
    }
    long n = pivHashTable->getCount();
    ZYRArray<char*>* out = new ZYRArray<char*>(nullptr, n);
    for (long i = 0; i < n; ++i) {
        // Each text is a new copy at its dictionary index, and nothing here keeps the array, so
        // both pass to the caller.
        out->addAsLast(zyrNewStr(pivHashTable->original(i)));
    }
    return out;
}

ZYRArray<double>* ZYRCategoricalField::getAllRealValues() const {
    if (pivHashTable == nullptr) {
        return nullptr;
    }
    long n = pivHashTable->getCount();
    ZYRArray<double>* out = new ZYRArray<double>(0.0, n);
    for (long i = 0; i < n; ++i) {
        // The numbers are the indexes, not the texts read as numbers: "red" and "blue" give 0.0
        // and 1.0.
        out->addAsLast(static_cast<double>(i));
    }
    return out;
}

ZYRArray<char*>* ZYRCategoricalField::getStringValues() {
    if (pivStringValues == nullptr) {
        pivStringValues = new ZYRArray<char*>(nullptr, 2);
    } else {
        pivStringValues->removeAll();
    }
    // The array is reused by each call and holds the borrowed current text, so callers must
    // neither change nor free it.
    pivStringValues->addAsLast(const_cast<char*>(getStringValue()));
    return pivStringValues;
}

void ZYRCategoricalField::setValueRange(const ZYRArray<char*>* values) {
    std::vector<const char*> texts;
    if (values != nullptr) {
        for (long i = 0; i < values->numberOfElements(); ++i) {
            // Null entries are skipped and later values move up: "a", null, "b" passes on "a" and
            // "b".
            if (values->get(i) != nullptr) {
                texts.push_back(values->get(i));
            }
        }
    }
    setValueRangeTexts(texts);
}

const char* ZYRCategoricalField::getDescriptionOfValue(const char* text) const {
    if (text == nullptr) {
        return nullptr;
    }
    long i = pivHashTable ? pivHashTable->lookup(text) : -1;
    if (i >= 0) {
        return getDescriptionOfIndex(i);
    }
    return text;
}

int ZYRCategoricalField::putValue(char* buffer, unsigned int size, int) const {
    if (size == 0) {
        return -1;
    }
    long width = getFieldWidth();
    // One byte is kept for the NUL: width 8 in a buffer of 6 gives 5 characters, and the return is
    // then 5.
    if (width > static_cast<long>(size) - 1) {
        width = static_cast<long>(size) - 1;
    }
    const char* text = hasValidValue() ? getStringValue() : nullptr;
    int n = 0;
    if (text != nullptr && static_cast<long>(std::strlen(text)) <= width) {
        // Left-aligned and padded with blanks: "ab" in width 5 gives "ab" and three blanks.
        n = std::snprintf(buffer, size, "%-*s", static_cast<int>(width), text);
    } else {
        // A text that does not fit is never cut: the width stays blank.
        n = std::snprintf(buffer, size, "%*s", static_cast<int>(width), "");
    }
    return n == width ? n : -1;
}

void ZYRCategoricalField::writeFieldParFormat(std::ostream& os, int noNameMapping) const {
    os << "\n";
    writeCommonParFormat(os, noNameMapping);
}

void ZYRCategoricalField::writeSpecificMnbFormat(std::ostream& os) const {
    // Only the cardinality comes from the field; the other numbers are constants.
    os << "0 0 0 0 0 0 0 0 " << ivCardinality << "\n";
    os << "0"
       << "\n";
}
