// KQRAgent: a framework object that holds other objects and writes them
// behind its own record; an agent's stream ends with the end of the data.
#ifndef ZYR_MINING_NEURAL_KQRAGENT_H
#define ZYR_MINING_NEURAL_KQRAGENT_H

#include "mining/neural/KQRObject.h"
#include "mining/neural/KQRObjectList.h"

class KQRAgent : public KQRObject {
public:
    KQRAgent(const char* name, long typeId);
    // The held objects are not deleted here.
    ~KQRAgent() override;

    // Its own record, then every held object's, in list order. 1.
    long save(std::ostream& out) override;
    // Its own record (whatever the result), then objects made by the
    // framework's factory until the end of the data. 1.
    long restore(std::istream& in) override;
    long beginEpoch() override { return 1; }
    long process() override { return 1; }
    long endEpoch() override { return 1; }
    long reset() override { return 1; }

    // The first held object of that name, or null.
    KQRObject* getKQRObject(const char* name, int unused = 0) const;
    KQRObjectList& objectList() { return ivObjects; }

protected:
    KQRObjectList ivObjects;
    KQRStringBuffer ProcessListDummy;
};

#endif
