// The best records of a segment: a chain of at most five record buffers in
// descending order of score; a new record at least as good as a kept one goes
// before it, and a full store gives up its lowest record.
#include "mining/democlus/ZYRSBestRecords.h"

#include "kernel/base/ZYRMsg.h"

#include <cmath>

namespace {

constexpr long cvOutOfOrder = 3141;

} // namespace

// Head and tail are sentinels with infinite scores, so each kept record has a neighbour on both
// sides and no walk needs a null test. Records take positions from 1 to cvCapacity, which the two
// sentinels must not share.
ZYRSBestRecords::ZYRSBestRecords() {
    ivBuffers[cvHead] = std::make_unique<ZYRSRecordBuffer>();
    ivBuffers[cvHead]->ivScore = HUGE_VAL;
    ivBuffers[cvTail] = std::make_unique<ZYRSRecordBuffer>();
    ivBuffers[cvTail]->ivScore = -HUGE_VAL;
    ivBuffers[cvHead]->ivNext = cvTail;
    ivBuffers[cvTail]->ivPrevious = cvHead;
}

// Works on a buffer that may already hold a record, hence the clearing. Each value list and its
// presence list stay parallel to the field array. The links are not touched.
void ZYRSBestRecords::constructRecordBuffer(ZYRSRecordBuffer& b, double score,
                                            ZYRArray<ZYRCategoricalField*>& categorical,
                                            ZYRArray<ZYRNumericField*>& discNum,
                                            ZYRArray<ZYRNumericField*>& cont) {
    b.ivScore = score;
    b.ivCategorical.clear();
    b.ivCategoricalPresent.clear();
    for (long i = 0; i < categorical.numberOfElements(); ++i) {
        ZYRCategoricalField* f = categorical.get(i);
        const char* t = f->hasValidValue() ? f->getStringValue() : nullptr;
        // The text is copied, so the kept record does not change when the field takes its next
        // value.
        b.ivCategorical.push_back(t != nullptr ? std::make_unique<std::string>(t) : nullptr);
        b.ivCategoricalPresent.push_back(t != nullptr ? 1 : 0);
    }
    auto numbers = [](ZYRArray<ZYRNumericField*>& fields, std::vector<double>& values,
                      std::vector<int>& present) {
        values.clear();
        present.clear();
        for (long i = 0; i < fields.numberOfElements(); ++i) {
            double d = 0.0;
            int valid = fields.get(i)->getRealValue(d);
            // A missing number is stored as 0.0 with presence 0, which keeps it distinct from a
            // real 0.0 with presence 1.
            values.push_back(valid ? d : 0.0);
            present.push_back(valid ? 1 : 0);
        }
    };
    numbers(discNum, b.ivDiscNum, b.ivDiscNumPresent);
    numbers(cont, b.ivCont, b.ivContPresent);
}

std::unique_ptr<ZYRSRecordBuffer>
ZYRSBestRecords::constructRecordBuffer(double score, ZYRArray<ZYRCategoricalField*>& categorical,
                                       ZYRArray<ZYRNumericField*>& discNum,
                                       ZYRArray<ZYRNumericField*>& cont) {
    auto b = std::make_unique<ZYRSRecordBuffer>();
    constructRecordBuffer(*b, score, categorical, discNum, cont);
    return b;
}

// position must not be in the chain at this moment. With head, 2, tail, link(3, 2) gives head, 3,
// 2, tail.
void ZYRSBestRecords::link(long position, long before) {
    long prev = ivBuffers[before]->ivPrevious;
    ivBuffers[position]->ivPrevious = prev;
    ivBuffers[position]->ivNext = before;
    ivBuffers[prev]->ivNext = position;
    ivBuffers[before]->ivPrevious = position;
}

// The removed buffer keeps its old links until link() overwrites them.
void ZYRSBestRecords::unlink(long position) {
    long prev = ivBuffers[position]->ivPrevious;
    long next = ivBuffers[position]->ivNext;
    ivBuffers[prev]->ivNext = next;
    ivBuffers[next]->ivPrevious = prev;
}

void ZYRSBestRecords::addRecord(double score, ZYRArray<ZYRCategoricalField*>& categorical,
                                ZYRArray<ZYRNumericField*>& discNum,
                                ZYRArray<ZYRNumericField*>& cont) {
    long lowest = ivBuffers[cvTail]->ivPrevious;
    // Only a strictly lower score is turned away. With 9, 7, 5, 3, 1 kept, a 0 is dropped, but a
    // new 1 replaces the old one.
    if (ivCount == cvCapacity && score < ivBuffers[lowest]->ivScore) {
        return;
    }
    // The first kept record not above the new score; the tail when none.
    long place = ivBuffers[cvHead]->ivNext;
    while (place != cvTail && ivBuffers[place]->ivScore > score) {
        place = ivBuffers[place]->ivNext;
    }
    if (ivCount < cvCapacity) {
        long position = ++ivCount;
        ivBuffers[position] = constructRecordBuffer(score, categorical, discNum, cont);
        link(position, place);
    } else {
        // The lowest buffer is reused, and its place was found before its score is overwritten.
        // Adding 6 to 9, 7, 5, 3, 1 stops at the 5 and gives 9, 7, 6, 5, 3.
        constructRecordBuffer(*ivBuffers[lowest], score, categorical, discNum, cont);
        // If the new record belongs where the lowest one stood, the links are already right.
        // Relinking would put the buffer before itself and close the chain into a loop.
        if (place != lowest) {
            unlink(lowest);
            link(lowest, place);
        }
    }
    showRecords();
}

void ZYRSBestRecords::showRecords() const {
    for (long p = ivBuffers[cvHead]->ivNext; p != cvTail; p = ivBuffers[p]->ivNext) {
        // The first record is compared with the head's infinite score, so it passes. Equal
        // neighbours are in order too.
        if (ivBuffers[p]->ivScore > ivBuffers[ivBuffers[p]->ivPrevious]->ivScore) {
            ZYRMsg::exception(1, 2, cvOutOfOrder);
        }
    }
}

// The pointers still belong to the store, and a later addRecord may overwrite a buffer they point
// to.
std::vector<const ZYRSRecordBuffer*> ZYRSBestRecords::inOrder() const {
    std::vector<const ZYRSRecordBuffer*> out;
    for (long p = ivBuffers[cvHead]->ivNext; p != cvTail; p = ivBuffers[p]->ivNext) {
        out.push_back(ivBuffers[p].get());
    }
    return out;
}
