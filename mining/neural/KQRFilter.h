// KQRFilter: the framework's filter object. It writes nothing into a model
// stream, reads a record when one is there, and does nothing per epoch.
#ifndef ZYR_MINING_NEURAL_KQRFILTER_H
#define ZYR_MINING_NEURAL_KQRFILTER_H

#include "mining/neural/KQRObject.h"

class KQRFilter : public KQRObject {
public:
    KQRFilter(const char* name, long typeId) : KQRObject(name, typeId) {}

    long save(std::ostream&) override { return 0; }
    long restore(std::istream& in) override { return KQRObject::restore(in); }
    long beginEpoch() override { return 0; }
    long process() override { return 0; }
    long endEpoch() override { return 0; }
    long reset() override { return 0; }
};

#endif
