// KQRNetwork: the base of the framework's networks. It carries the
// attributes every network has (model type, architecture text, mode, epoch
// and record counters, activations and the input and output buffers);
// restoring ends with the network's own initialize.
#ifndef ZYR_MINING_NEURAL_KQRNETWORK_H
#define ZYR_MINING_NEURAL_KQRNETWORK_H

#include "mining/neural/KQRObject.h"

class KQRNetwork : public KQRObject {
public:
    KQRNetwork(const char* name, long typeId);

    long restore(std::istream& in) override;
    virtual long initialize() = 0;
    virtual long checkInvariant() const { return 1; }

    KQRStringParameter ModelType;
    KQRStringParameter Architecture;
    KQRDiscreteParameter Mode;
    KQRDiscreteParameter EpochCount;
    KQRDiscreteParameter RecordIndex;
    KQRDiscreteParameter RecordsPerEpoch;
    KQRFloatBuffer Activations;
    KQRFloatBuffer InputBufferDummy;
    KQRFloatBuffer InputBufferLink;
    KQRFloatBuffer OutputBuffer;
};

#endif
