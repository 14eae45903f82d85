// The factories of the neural framework.
#include "mining/neural/KQRFactory.h"

#include "mining/neural/BackPropNetwork.h"
#include "mining/neural/KQRFilter.h"
#include "mining/neural/KQRObject.h"
#include "mining/neural/KohonenMapNetwork.h"
#include "mining/neural/ZYRRFilter.h"
#include "mining/neural/ZYRRImport.h"
#include "mining/neural/ZYRRTimeSeriesFilter.h"

#include <memory>
#include <string>

namespace {

// Turns the next record of a model stream into an object. The public Create functions differ only
// in the maker they pass to create, which reads type id and name, has the maker build an empty
// object and lets that object restore itself from the rest. The caller owns the object handed
// back.
constexpr long kConnection = 1005;

typedef KQRObject* (*Maker)(long typeId, const char* name);

KQRObject* makeZYRR(long typeId, const char* name) {
    switch (typeId) {
    case 1120:
        return new ZYRRImport(name);
    case 1121:
        return new ZYRRFilter(name);
    case 1123:
        return new ZYRRTimeSeriesFilter(name);
    default:
        return NewKQRObject(typeId, name);
    }
}

KQRObject* create(std::istream& in, long& rc, Maker make) {
    // Preset to failure, so the early returns below report -1 without setting it again.
    rc = -1;
    std::string word, name;
    long typeId = 0;
    if (!kqrReadWord(in, word) || !kqrParseLong(word, typeId) || typeId == 0 ||
        !kqrReadWord(in, name)) {
        return nullptr;
    }
    if (typeId == kConnection) {
        rc = KQRConnection__restore(in) != 0 ? 0 : -1;
        return nullptr;
    }
    // The unique_ptr frees a half-restored object when restore fails; release hands it over only
    // after success.
    std::unique_ptr<KQRObject> object(make(typeId, name.c_str()));
    // Type id and name are already consumed, so restore meets the version tag as its first word.
    if (object == nullptr || object->restore(in) == 0) {
        return nullptr;
    }
    rc = 1;
    return object.release();
}

} // namespace

KQRObject* NewKQRObject(long typeId, const char* name) {
    switch (typeId) {
    case 1020:
        return new KQRFilter(name, typeId);
    case 1101:
        return new BackPropNetwork(name);
    case 1103:
        return new KohonenMapNetwork(name);
    default:
        return nullptr;
    }
}

KQRObject* CreateKQRObject(std::istream& in, long& rc) {
    return create(in, rc, NewKQRObject);
}

KQRObject* CreateKQRObject(std::istream& in) {
    long rc = 0;
    return CreateKQRObject(in, rc);
}

KQRObject* CreateZYRRObject(std::istream& in, long& rc) {
    return create(in, rc, makeZYRR);
}

KQRObject* CreateZYRRObject(std::istream& in) {
    long rc = 0;
    return CreateZYRRObject(in, rc);
}

long KQRConnection__restore(std::istream& in) {
    std::string word;
    // In "1005 C a b c d" create has taken 1005 and C; a to d are the four words dropped here.
    for (int k = 0; k < 4; ++k) {
        if (!kqrReadWord(in, word)) {
            return 0;
        }
    }
    return 1;
}
