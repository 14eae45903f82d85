// Stand-in for the mining base's element functions: every base is a keyed
// map of (class, key) to object, as the real collections are keyed.
#include "api/minbase/ZYRMiningBase.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRMiningClass.h"
#include "tests/support/api/ZYRApiTestSupport.h"

#include <map>
#include <utility>

namespace {
// Keeps the elements of each mining base in a map keyed by the base's address, so the handle
// itself carries no data. Every function finds its entry through find(), which yields null for an
// unknown address; creating and deleting then return 0, while setting the change bit raises 1102.
// The maps hold plain pointers and do not own the objects.
struct StandInBase {
    std::map<std::pair<ZYR_MiningClass, std::string>, ZYRMiningClass*> elements;
    bool changed = false;
    bool failNextCreate = false;
};

std::map<ZYRMiningBase*, StandInBase>& bases() {
    static std::map<ZYRMiningBase*, StandInBase> all;
    return all;
}

StandInBase* find(ZYRMiningBase* base) {
    auto found = bases().find(base);
    return found == bases().end() ? nullptr : &found->second;
}
} // namespace

ZYRMiningBase* zyrTestNewMiningBase() {
    // The handle is one heap char that only lends a unique address, so it must be freed as a char
    // and not be used as a real base.
    ZYRMiningBase* base = reinterpret_cast<ZYRMiningBase*>(new char);
    bases()[base];
    return base;
}

void zyrTestDeleteMiningBase(ZYRMiningBase* base) {
    if (bases().erase(base) != 0)
        delete reinterpret_cast<char*>(base);
}

long zyrTestNumberOfElements(ZYRMiningBase* base) {
    StandInBase* b = find(base);
    return b != nullptr ? static_cast<long>(b->elements.size()) : 0;
}

int zyrTestTakeChangeBit(ZYRMiningBase* base) {
    StandInBase* b = find(base);
    if (b == nullptr || !b->changed)
        return 0;
    b->changed = false;
    return 1;
}

void zyrTestFailNextCreate(ZYRMiningBase* base) {
    if (StandInBase* b = find(base))
        b->failNextCreate = true;
}

short ZYRGetElement(ZYRMiningBase* base, std::string name, ZYR_MiningClass cls,
                    ZYRMiningClass*& object) {
    object = nullptr;
    if (StandInBase* b = find(base)) {
        auto found = b->elements.find({cls, name});
        if (found != b->elements.end())
            object = found->second;
    }
    return 0;
}

short createElement(ZYRMiningBase* base, ZYRMiningClass* object) {
    StandInBase* b = find(base);
    if (b == nullptr || object == nullptr)
        return 0;
    const std::string key = object->keyName();
    // A key collides only within its class. The forced failure serves one call, because the flag
    // is cleared whenever this branch is taken.
    if (b->failNextCreate || b->elements.count({object->getClassType(), key}) != 0) {
        b->failNextCreate = false;
        return assignException(ZYRBase::pcvException, -1, 1000, key);
    }
    b->elements[{object->getClassType(), key}] = object;
    return 0;
}

short deleteElement(ZYRMiningBase* base, ZYRMiningClass* object) {
    StandInBase* b = find(base);
    if (b == nullptr || object == nullptr)
        return 0;
    auto found = b->elements.find({object->getClassType(), object->keyName()});
    // The pointer must match too, so that an object cannot remove another one stored under its
    // key. The key is asked for again here and must therefore not change while the object is
    // registered.
    if (found == b->elements.end() || found->second != object)
        return assignException(ZYRBase::pcvException, 1, 1002, object->keyName());
    b->elements.erase(found);
    return 0;
}

short ZYRSetChangeBit(ZYRMiningBase* base) {
    StandInBase* b = find(base);
    if (b == nullptr)
        return assignException(ZYRBase::pcvException, -2, 1102);
    b->changed = true;
    return 0;
}
