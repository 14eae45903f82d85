// KQRAgent: an object with the objects it holds.
#include "mining/neural/KQRAgent.h"

#include "mining/neural/KQRFactory.h"

// Chains records in one stream: save, restore and the lookup by name all work on ivObjects, so the
// order of adding decides both the order of the stream and which of two objects with equal names
// is found.
KQRAgent::KQRAgent(const char* name, long typeId)
    : KQRObject(name, typeId),
      ProcessListDummy("ProcessListDummy", KQR_READ_WRITE, 1210, KQR_NOT_SAVED) {
    addAttribute(&ProcessListDummy);
}

KQRAgent::~KQRAgent() = default;

long KQRAgent::save(std::ostream& out) {
    KQRObject::save(out);
    for (long i = 0; i < ivObjects.count(); ++i) {
        ivObjects.get(i)->save(out);
    }
    return 1;
}

long KQRAgent::restore(std::istream& in) {
    KQRObject::restore(in);
    // Skipping blanks first lets a trailing newline count as the end of the data instead of the
    // start of another record.
    while (in >> std::ws, in.good()) {
        long rc = 0;
        KQRObject* object = CreateKQRObject(in, rc);
        if (rc < 0) {
            break;
        }
        // A dropped connection gives rc 0 and a null object, which add ignores.
        ivObjects.add(object);
    }
    return 1;
}

KQRObject* KQRAgent::getKQRObject(const char* name, int) const {
    // Comparing a std::string with a null pointer is undefined, hence the early return.
    if (name == nullptr) {
        return nullptr;
    }
    for (long i = 0; i < ivObjects.count(); ++i) {
        KQRObject* o = ivObjects.get(i);
        if (o->getName() == name) {
            return o;
        }
    }
    return nullptr;
}
