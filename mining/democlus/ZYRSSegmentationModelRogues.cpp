// The rogue store of a parallel clustering run: the master keeps each rogue
// record it placed in a segment, so that the next pass can take the record
// out of that segment before the record is placed anew.
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "mining/democlus/ZYRSSegmentationModel.h"

#include <cstdio>

namespace {

// Flattens the current values of the model's fields into a rogue record and later writes them back
// into the same fields. putRogueInList fills three vectors of indexes, texts and reals, and
// getRogueFromList walks them with one cursor each, so both have to visit the field lists in the
// same order. The segment number passes through ivBestIndex, which is read on storing and
// overwritten on restoring.
constexpr double cvValid = 1.0;
constexpr double cvMissing = -1.0;
constexpr long cvOutOfRange = -1;

// The field's own index: -2 missing, -1 outside a closed dictionary.
void putCategorical(const ZYRArray<ZYRCategoricalField*>& l,
                    ZYRSSegmentationModel::RogueRecord& r) {
    for (long i = 0; i < l.numberOfElements(); ++i) {
        ZYRCategoricalField* f = l.get(i);
        const long index = f->getIndexValue();
        r.indexes.push_back(index);
        // Only an out-of-range value needs its text; the other fields still push an empty one, so
        // that the text cursor moves one step per categorical field.
        const char* text = index == cvOutOfRange ? f->getStringValue() : nullptr;
        r.texts.push_back(text != nullptr ? text : "");
    }
}

// The restore never reads these entries, but they occupy places between the categorical ones.
void putIndexes(const ZYRArray<ZYRNumericField*>& l, ZYRSSegmentationModel::RogueRecord& r) {
    for (long i = 0; i < l.numberOfElements(); ++i) {
        r.indexes.push_back(l.get(i)->getIndexValue());
    }
}

void putReals(const ZYRArray<ZYRNumericField*>& l, ZYRSSegmentationModel::RogueRecord& r) {
    for (long i = 0; i < l.numberOfElements(); ++i) {
        // Each field takes two places, a flag and a value: a valid 3.5 is stored as 1.0, 3.5 and a
        // missing value as -1.0, -1.0.
        double v = 0.0;
        if (l.get(i)->getRealValue(v)) {
            r.reals.push_back(cvValid);
            r.reals.push_back(v);
        } else {
            r.reals.push_back(cvMissing);
            r.reals.push_back(cvMissing);
        }
    }
}

void getCategorical(const ZYRArray<ZYRCategoricalField*>& l,
                    const ZYRSSegmentationModel::RogueRecord& r, size_t& at, size_t& text) {
    for (long i = 0; i < l.numberOfElements(); ++i, ++at, ++text) {
        ZYRCategoricalField* f = l.get(i);
        const long index = r.indexes[at];
        if (index >= 0) {
            f->setValueByIndex(index);
        } else if (index == cvOutOfRange) {
            f->setValue(r.texts[text].c_str());
        } else {
            f->setValue(nullptr);
        }
    }
}

void getReals(const ZYRArray<ZYRNumericField*>& l, const ZYRSSegmentationModel::RogueRecord& r,
              size_t& at) {
    for (long i = 0; i < l.numberOfElements(); ++i, at += 2) {
        if (r.reals[at] > 0.0) {
            l.get(i)->setValue(r.reals[at + 1], 1);
        } else {
            l.get(i)->setValue(0.0, 0);
        }
    }
}

} // namespace

void ZYRSSegmentationModel::putRogueInList(RogueRecord& rogue) const {
    std::printf("MDL:putRogueInList started\n");
    rogue.segment = ivBestIndex;
    // A record may be used again. Without the clearing, new values would land behind the old ones,
    // and the restore, which starts at 0, would read the old.
    rogue.indexes.clear();
    rogue.reals.clear();
    rogue.texts.clear();
    putCategorical(ivActDiscNonFields, rogue);
    putIndexes(ivActDiscNumFields, rogue);
    putCategorical(ivSupplDiscNonFields, rogue);
    putIndexes(ivSupplDiscNumFields, rogue);
    putReals(ivActContFields, rogue);
    putReals(ivSupplContFields, rogue);
    // The value itself: an index alone cannot bring back a discrete numeric
    // value outside the field's range.
    putReals(ivActDiscNumFields, rogue);
    putReals(ivSupplDiscNumFields, rogue);
}

long ZYRSSegmentationModel::getRogueFromList(const RogueRecord& rogue) {
    ivBestIndex = rogue.segment;
    size_t at = 0;
    size_t text = 0;
    getCategorical(ivActDiscNonFields, rogue, at, text);
    // Steps over the active numeric indexes. With 2 active categorical and 3 active numeric
    // fields, at goes from 2 to 5, while text stays at 2 because numeric fields store no text.
    at += static_cast<size_t>(ivActDiscNumFields.numberOfElements());
    getCategorical(ivSupplDiscNonFields, rogue, at, text);
    size_t real = 0;
    getReals(ivActContFields, rogue, real);
    getReals(ivSupplContFields, rogue, real);
    getReals(ivActDiscNumFields, rogue, real);
    getReals(ivSupplDiscNumFields, rogue, real);
    return rogue.segment;
}
