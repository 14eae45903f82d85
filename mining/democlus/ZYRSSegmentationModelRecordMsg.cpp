// The record message of a parallel clustering run: how a task packs its
// current record for the master and how the master sets its fields from one.
#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRHashTable.h"
#include "kernel/fields/ZYRNumericField.h"
#include "mining/democlus/ZYRSSegmentationModel.h"
#include "mining/pmsg/ZYRPWire.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr long cvBadPeerData = 3139;

// Without a hash table the size is 0, so readCategorical rejects whatever index arrives for such a
// field.
long dictionarySize(const ZYRCategoricalField* f) {
    return f->getHashTable() != nullptr ? f->getHashTable()->getCount() : 0;
}

// Writes 12 bytes a field: a 4-byte flag and an 8-byte value. A missing value is sent as 0.0 and
// not left out, which keeps the message length fixed.
void packNumeric(ZYRPWireWriter& w, const ZYRArray<ZYRNumericField*>& l) {
    for (long i = 0; i < l.numberOfElements(); ++i) {
        double v = 0.0;
        int flag = l.get(i)->getRealValue(v);
        w.putInt32(flag ? 1 : 0);
        w.putDouble(flag ? v : 0.0);
    }
}

// Writes 8 bytes a field, a flag and a dictionary index. The text itself is not sent, so sender
// and receiver must number the dictionary values alike.
void packCategorical(ZYRPWireWriter& w, const ZYRArray<ZYRCategoricalField*>& l) {
    for (long i = 0; i < l.numberOfElements(); ++i) {
        long index = 0;
        int flag = l.get(i)->getIndexValue(index);
        w.putInt32(flag ? 1 : 0);
        w.putInt32(flag ? static_cast<int32_t>(index) : 0);
    }
}

struct NumericEntry {
    int valid;
    double value;
};

struct CategoricalEntry {
    int valid;
    long index;
};

// Collects entries without touching the fields and returns false when the payload runs out. On
// success out has grown by one entry a field, which the setters in unpackRecordMsg rely on.
bool readNumeric(ZYRPWireReader& r, const ZYRArray<ZYRNumericField*>& l,
                 std::vector<NumericEntry>& out) {
    for (long i = 0; i < l.numberOfElements(); ++i) {
        int32_t flag = 0;
        double v = 0.0;
        if (r.getInt32(flag) < 0 || r.getDouble(v) < 0) {
            return false;
        }
        out.push_back({flag != 0, v});
    }
    return true;
}

bool readCategorical(ZYRPWireReader& r, const ZYRArray<ZYRCategoricalField*>& l,
                     std::vector<CategoricalEntry>& out) {
    for (long i = 0; i < l.numberOfElements(); ++i) {
        int32_t flag = 0;
        int32_t index = 0;
        if (r.getInt32(flag) < 0 || r.getInt32(index) < 0) {
            return false;
        }
        // With two values in the dictionary, 0 and 1 pass and 2 is refused. The index of a missing
        // value is not checked because it is not used.
        if (flag != 0 && (index < 0 || index >= dictionarySize(l.get(i)))) {
            return false;
        }
        out.push_back({flag != 0, index});
    }
    return true;
}

} // namespace

// Has to run after the field lists are set and before packing or unpacking, which both compare
// against the stored length. One numeric and one categorical field give 4 + 12 + 8 = 24 bytes.
long ZYRSSegmentationModel::computeRecordMsgLen() {
    const long numeric = ivActDiscNumFields.numberOfElements() +
                         ivSupplDiscNumFields.numberOfElements() +
                         ivActContFields.numberOfElements() + ivSupplContFields.numberOfElements();
    const long categorical =
        ivActDiscNonFields.numberOfElements() + ivSupplDiscNonFields.numberOfElements();
    ivRecordMsgLen = 4 + 12 * numeric + 8 * categorical;
    return ivRecordMsgLen;
}

// A larger buffer is accepted, but just ivRecordMsgLen bytes are written. The order of the six
// lists is the message format: unpackRecordMsg reads them in the same order, so a change here
// needs the same change there.
short ZYRSSegmentationModel::packRecordMsg(char* buffer, long capacity, long index) {
    if (buffer == nullptr || capacity < ivRecordMsgLen) {
        return -2;
    }
    ZYRPWireWriter w(buffer, ivRecordMsgLen);
    w.putInt32(static_cast<int32_t>(index));
    packNumeric(w, ivActDiscNumFields);
    packCategorical(w, ivActDiscNonFields);
    packNumeric(w, ivActContFields);
    packNumeric(w, ivSupplDiscNumFields);
    packCategorical(w, ivSupplDiscNonFields);
    packNumeric(w, ivSupplContFields);
    return w.failed() ? -2 : 0;
}

// Sets the fields from the message or, on failure, leaves them as they were. The sender's number
// serves the error text alone.
short ZYRSSegmentationModel::unpackRecordMsg(const char* data, long length, int sender) {
    std::string from = std::to_string(sender);
    if (data == nullptr || length != ivRecordMsgLen) {
        return ZYRMsg::exception(-2, 2, cvBadPeerData, "record message: length", from.c_str());
    }
    // Everything is read and checked before any field changes.
    ZYRPWireReader r(data, length);
    int32_t index = 0;
    std::vector<NumericEntry> actNum, actCont, supNum, supCont;
    std::vector<CategoricalEntry> actCat, supCat;
    // The leading index is read to step over its four bytes and is not used further. The chain
    // stops at the first entry that fails.
    bool ok = r.getInt32(index) == 0 && readNumeric(r, ivActDiscNumFields, actNum) &&
              readCategorical(r, ivActDiscNonFields, actCat) &&
              readNumeric(r, ivActContFields, actCont) &&
              readNumeric(r, ivSupplDiscNumFields, supNum) &&
              readCategorical(r, ivSupplDiscNonFields, supCat) &&
              readNumeric(r, ivSupplContFields, supCont);
    if (!ok) {
        return ZYRMsg::exception(-2, 2, cvBadPeerData, "record message: field entry", from.c_str());
    }
    // Position i in the entries belongs to field i of the list, so both setters need the very
    // lists the entries were read with.
    auto setNumeric = [](const ZYRArray<ZYRNumericField*>& l, const std::vector<NumericEntry>& e) {
        for (long i = 0; i < l.numberOfElements(); ++i) {
            l.get(i)->setValue(e[static_cast<size_t>(i)].value, e[static_cast<size_t>(i)].valid);
        }
    };
    auto setCategorical = [](const ZYRArray<ZYRCategoricalField*>& l,
                             const std::vector<CategoricalEntry>& e) {
        for (long i = 0; i < l.numberOfElements(); ++i) {
            const CategoricalEntry& c = e[static_cast<size_t>(i)];
            if (c.valid) {
                l.get(i)->setValueByIndex(c.index);
            } else {
                // A missing value has no usable index, so the field is marked invalid and
                // setValueByIndex is not called.
                l.get(i)->setValid(0);
            }
        }
    };
    setNumeric(ivActDiscNumFields, actNum);
    setCategorical(ivActDiscNonFields, actCat);
    setNumeric(ivActContFields, actCont);
    setNumeric(ivSupplDiscNumFields, supNum);
    setCategorical(ivSupplDiscNonFields, supCat);
    setNumeric(ivSupplContFields, supCont);
    return 0;
}
