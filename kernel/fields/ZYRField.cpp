// ZYRField: dictionaries, stable index map, descriptions, discrete statistics
// and the text forms common to every kind of field.
#include "kernel/fields/ZYRField.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/fields/ZYRNumericField.h"

#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

long ZYRField::cvMaxNbOfNumericValues = 50;

namespace {

const char* formatLong(long value, char* out, std::size_t size) {
    std::snprintf(out, size, "%ld", value);
    return out;
}

bool sameName(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    return std::strcmp(a, b) == 0;
}

} // namespace

ZYRField::ZYRField() {
    ivAlwaysValid = 1;
}

ZYRField::ZYRField(const char* name, ZYR_FieldType type, ZYRFieldDescr* descriptor)
    : ZYRField(name, type, descriptor, nullptr) {}

ZYRField::ZYRField(const char* name, ZYR_FieldType type, ZYRFieldDescr* descriptor,
                   char* nameMappingName)
    : pivDescriptor(descriptor), pivNameMappingName(nameMappingName) {
    pivName = zyrNewStr(name);
    ivFieldType = type;
    ivAlwaysValid = 1;
}

ZYRField::~ZYRField() {
    delete pivDescriptor;
    delete pivHashTable;
    delete pivStableHashTable;
    delete[] pivNameMappingName;
    dropDescriptions();
    delete pivDiscreteStatistics;
    ivDebugStamp = 0;
}

short ZYRField::readReal(std::istream& in, double& value) {
    char* token = nullptr;
    ZYRBuffer::readToken(in, token);
    const char* end = token + std::strlen(token);
    double parsed = 0.0;
    short rc = 0;
    if (!zyrParseReal(token, end, parsed)) {
        rc = ZYRMsg::exception(-2, 0, 2002, token, "a number");
    } else {
        value = parsed;
    }
    delete[] token;
    return rc;
}

short ZYRField::readWhole(std::istream& in, long& value) {
    char* token = nullptr;
    ZYRBuffer::readToken(in, token);
    const char* end = token + std::strlen(token);
    long parsed = 0;
    short rc = 0;
    if (!zyrParseInteger(token, end, parsed)) {
        rc = ZYRMsg::exception(-2, 0, 2002, token, "a whole number");
    } else {
        value = parsed;
    }
    delete[] token;
    return rc;
}

long ZYRField::getNbValues() const {
    return pivHashTable ? pivHashTable->getCount() : -1;
}

long ZYRField::getFieldWidth() const {
    return pivDescriptor ? pivDescriptor->getFieldWidth() : 0;
}

long ZYRField::getIndexMapEntry(long s) const {
    return (s >= 0 && s < getIndexMapSize()) ? ivIndexMap[s] : -2;
}

void ZYRField::dropDescriptions() {
    if (pivDescriptions != nullptr) {
        for (long i = 0; i < pivDescriptions->numberOfElements(); ++i) {
            delete[] pivDescriptions->get(i);
        }
        delete pivDescriptions;
        pivDescriptions = nullptr;
    }
}

void ZYRField::setDescriptions(const ZYRArray<char*>* descriptions) {
    ZYRArray<char*>* copy = nullptr;
    if (descriptions != nullptr) {
        copy = new ZYRArray<char*>(nullptr, descriptions->numberOfElements());
        for (long i = 0; i < descriptions->numberOfElements(); ++i) {
            copy->addAsLast(zyrNewStr(descriptions->get(i)));
        }
    }
    dropDescriptions();
    pivDescriptions = copy;
}

ZYRArray<char*>* ZYRField::getAllDescriptionsOnly() const {
    if (pivDescriptions == nullptr) {
        return nullptr;
    }
    std::string locale = std::setlocale(LC_NUMERIC, nullptr);
    long n = pivHashTable ? pivHashTable->getCount() : 0;
    ZYRArray<char*>* out = new ZYRArray<char*>(nullptr, n);
    for (long i = 0; i < n; ++i) {
        const char* d = pivDescriptions->get(i);
        out->addAsLast(zyrNewStr(d != nullptr ? d : pivHashTable->original(i)));
    }
    std::setlocale(LC_NUMERIC, locale.c_str());
    return out;
}

ZYRArray<char*>* ZYRField::getAllDescriptions() const {
    ZYRArray<char*>* out = getAllDescriptionsOnly();
    return out != nullptr ? out : getAllStringValues();
}

const char* ZYRField::getDescriptionOfIndex(long i) const {
    if (pivDescriptions != nullptr && pivDescriptions->get(i) != nullptr) {
        return pivDescriptions->get(i);
    }
    return pivHashTable ? pivHashTable->original(i) : nullptr;
}

void ZYRField::updateHashTable(const ZYRHashTable& table) {
    if (&table == pivHashTable) {
        return;
    }
    ZYRHashTable* copy = new ZYRHashTable(table);
    delete pivHashTable;
    pivHashTable = copy;
    if (pivStableHashTable != nullptr) {
        synchronizeIndexMap();
    }
}

short ZYRField::checkHashTable(const ZYRArray<long>* frequencies) const {
    long values = pivHashTable ? pivHashTable->getCount() : 0;
    long needed = frequencies ? frequencies->numberOfElements() : 0;
    if (values >= needed) {
        return 0;
    }
    char a[32];
    char b[32];
    return ZYRMsg::exception(-2, 0, 2050, pivName, formatLong(values, a, sizeof a),
                             formatLong(needed, b, sizeof b));
}

void ZYRField::synchronizeIndexMap() {
    if (pivStableHashTable == nullptr) {
        return;
    }
    long n = pivStableHashTable->getCount();
    for (long s = 0; s < n && s < getIndexMapSize(); ++s) {
        ivIndexMap[s] = pivHashTable ? pivHashTable->lookup(pivStableHashTable->original(s)) : -1;
    }
    dropDescriptions();
}

void ZYRField::extendIndexMap(long n) {
    long size = getIndexMapSize();
    if (n < size) {
        return;
    }
    long grown = size > 0 ? 2 * size : 100;
    if (grown < n + 1) {
        grown = n + 1;
    }
    ivIndexMap.resize(static_cast<std::size_t>(grown), -3);
}

long ZYRField::rangeIndex(const char* text) const {
    if (text == nullptr || pivHashTable == nullptr) {
        return -2;
    }
    return ivValueRangeSet ? pivHashTable->lookup(text) : pivHashTable->convert(text);
}

void ZYRField::setValueRangeTexts(const std::vector<const char*>& texts) {
    long n = static_cast<long>(texts.size());
    ZYRHashTable* table = new ZYRHashTable(n + 1, 0.6);
    if (pivDiscreteStatistics != nullptr) {
        ZYRArray<long>* moved = new ZYRArray<long>(0, n);
        for (const char* text : texts) {
            long to = table->convert(text);
            long from = pivHashTable ? pivHashTable->lookup(text) : -1;
            long f = from >= 0 ? pivDiscreteStatistics->getFrequency(from) : 0;
            if (to >= moved->numberOfElements()) {
                moved->replaceAtPosition(to, f);
            }
        }
        pivDiscreteStatistics->updateFrequencies(moved);
    } else {
        for (const char* text : texts) {
            table->convert(text);
        }
    }
    delete pivHashTable;
    pivHashTable = table;
    ivValueRangeSet = 1;
    if (pivStableHashTable != nullptr) {
        long count = pivStableHashTable->getCount();
        extendIndexMap(count > 0 ? count - 1 : 0);
        for (long s = 0; s < count; ++s) {
            ivIndexMap[s] = pivHashTable->lookup(pivStableHashTable->original(s));
        }
        dropDescriptions();
    }
}

void ZYRField::initStatistics() {
    delete pivDiscreteStatistics;
    pivDiscreteStatistics = new ZYRDiscreteStatistics();
}

void ZYRField::updateStatistics() {
    int switched = 0;
    updateDiscrStatistics(switched);
}

void ZYRField::updateDiscrStatistics(int& switched) {
    switched = 0;
    if (pivDiscreteStatistics == nullptr) {
        initStatistics();
    }
    long index = getIndexValue();
    int valid = hasValidValue();
    pivDiscreteStatistics->update(index, valid, 1);
    if (ivFieldType == ZYR_FT_NUMERIC && index >= cvMaxNbOfNumericValues) {
        castNumeric()->forceContinuous();
        char a[32];
        ZYRMsg::exception(0, 0, 2089, pivName, formatLong(cvMaxNbOfNumericValues, a, sizeof a));
        switched = 1;
    }
}

void ZYRField::completeStatistics() {
    completeDiscrStatistics();
}

void ZYRField::completeDiscrStatistics() {
    if (pivDiscreteStatistics != nullptr) {
        pivDiscreteStatistics->setComplete(1);
    }
    if (ivFieldType == ZYR_FT_NUMERIC) {
        ivFieldType = ZYR_FT_DISCRETE_NUMERIC;
        char a[32];
        ZYRMsg::exception(0, 0, 2090, pivName, formatLong(cvMaxNbOfNumericValues, a, sizeof a));
    }
}

short ZYRField::setStatistics(const ZYRDiscreteStatistics& statistics) {
    if (&statistics == pivDiscreteStatistics) {
        return 0;
    }
    short rc = checkHashTable(statistics.getFrequencies());
    if (rc != 0) {
        return rc;
    }
    ZYRDiscreteStatistics* copy = new ZYRDiscreteStatistics(statistics);
    delete pivDiscreteStatistics;
    pivDiscreteStatistics = copy;
    return 0;
}

short ZYRField::setStatistics(const ZYRArray<long>* frequencies, long invalid, long total) {
    short rc = checkHashTable(frequencies);
    if (rc != 0) {
        return rc;
    }
    ZYRDiscreteStatistics* fresh =
        new ZYRDiscreteStatistics(rc, frequencies, invalid, total, pivName);
    delete pivDiscreteStatistics;
    pivDiscreteStatistics = fresh;
    return rc;
}

short ZYRField::mergeWith(const ZYRField& other) {
    if (!sameName(pivName, other.pivName)) {
        return ZYRMsg::exception(-2, 0, 2060, pivName, other.pivName);
    }
    if (pivDiscreteStatistics == nullptr) {
        initStatistics();
    }
    if (pivHashTable == nullptr) {
        pivHashTable = new ZYRHashTable(100, 0.6);
    }
    const ZYRDiscreteStatistics* theirs = other.pivDiscreteStatistics;
    long n = other.pivHashTable ? other.pivHashTable->getCount() : 0;
    for (long i = 0; i < n; ++i) {
        long here = pivHashTable->convert(other.pivHashTable->original(i));
        pivDiscreteStatistics->update(here, 1, theirs ? theirs->getFrequency(i) : 0);
    }
    if (theirs != nullptr) {
        long outOfRange = theirs->getOutOfRangeFrequency();
        pivDiscreteStatistics->update(-1, 1, outOfRange);
        pivDiscreteStatistics->update(
            -1, 0, theirs->getTotalFrequency() - theirs->getSumOfFrequencies() - outOfRange);
    }
    return 0;
}

void ZYRField::writeCommonParFormat(std::ostream& os, int noNameMapping) const {
    if (ivFieldType == ZYR_FT_CONTINUOUS) {
        return;
    }
    if (ivValueRangeSet && pivHashTable != nullptr) {
        os << "value-range"
           << " " << pivHashTable->getCount() << "\n";
        for (long i = 0; i < pivHashTable->getCount(); ++i) {
            os << pivHashTable->original(i) << "\n";
        }
    }
    if (pivNameMappingName != nullptr && noNameMapping == 0) {
        os << "name-mapping"
           << " " << pivNameMappingName << "\n";
    }
}

void ZYRField::writeFieldMnbFormat(std::ostream& os) const {
    os << static_cast<long>(ivFieldType) << " ";
    writeSpecificMnbFormat(os);
    if (ivValueRangeSet && pivHashTable != nullptr) {
        os << pivHashTable->getCount() << "\n";
        for (long i = 0; i < pivHashTable->getCount(); ++i) {
            os << pivHashTable->original(i) << "\n";
        }
    } else {
        os << 0 << "\n";
    }
    if (pivNameMappingName != nullptr) {
        os << "1"
           << "\n"
           << pivNameMappingName << "\n";
    } else {
        os << "0"
           << "\n";
    }
}
