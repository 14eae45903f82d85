// ZYRUseRel: the process-wide registry of use relations, keyed by the used
// object. Invariant: an object has an entry exactly while at least one
// relation points to it, and the entry lists exactly those relations.
#include "api/core/ZYRUseRel.h"

#include "api/core/ZYRObjectReferences.h"

#include <map>

namespace {
typedef std::map<void*, ZYRObjectReferences> Registry;

// Never destroyed: objects that outlive static destruction (class-level
// caches of later subsystems) may still unregister their relations.
Registry& registry() {
    static Registry* cvObjectReferences = new Registry;
    return *cvObjectReferences;
}

ZYRObjectReferences* entryOf(void* object) {
    if (object == nullptr)
        return nullptr;
    auto found = registry().find(object);
    return found == registry().end() ? nullptr : &found->second;
}
} // namespace

ZYRUseRel::ZYRUseRel() : pivObject(nullptr) {}

ZYRUseRel::ZYRUseRel(const ZYRTypedPointer& subject, void* object) : pivObject(nullptr) {
    initUseRelation(subject, object);
}

ZYRUseRel::~ZYRUseRel() {
    unregister();
}

void ZYRUseRel::initUseRelation(const ZYRTypedPointer& subject, void* object) {
    ivSubject = subject;
    pivObject = nullptr;
    if (object == nullptr)
        return;
    auto entry = registry().try_emplace(object, object).first;
    try {
        entry->second.add(this);
    } catch (...) {
        // No empty entry may stay behind.
        if (entry->second.relations().empty())
            registry().erase(entry);
        throw;
    }
    pivObject = object;
}

void ZYRUseRel::unregister() {
    ZYRObjectReferences* entry = entryOf(pivObject);
    if (entry != nullptr) {
        entry->remove(this);
        if (entry->relations().empty())
            registry().erase(pivObject);
    }
    pivObject = nullptr;
}

void ZYRUseRel::detach() {
    pivObject = nullptr;
}

void ZYRUseRel::update(void* object) {
    unregister();
    initUseRelation(ivSubject, object);
}

void ZYRUseRel::get(ZYRTypedPointer& subject, void*& object) const {
    subject = ivSubject;
    object = pivObject;
}

int ZYRUseRel::isReferenced(void* object) {
    return entryOf(object) != nullptr ? 1 : 0;
}

int ZYRUseRel::isReferenced(void* object, ZYRTypedPointer::Type& type) {
    ZYRObjectReferences* entry = entryOf(object);
    if (entry == nullptr || entry->relations().empty())
        return 0;
    type = entry->relations().front()->getSubject().getType();
    return 1;
}

int ZYRUseRel::getReferences(void* object, std::set<void*>& relations) {
    relations.clear();
    if (ZYRObjectReferences* entry = entryOf(object))
        relations.insert(entry->relations().begin(), entry->relations().end());
    return 1;
}

void ZYRUseRel::removeReferences(void* object) {
    ZYRObjectReferences* entry = entryOf(object);
    if (entry == nullptr)
        return;
    for (ZYRUseRel* relation : entry->relations())
        relation->detach();
    registry().erase(object);
}

void ZYRUseRel::deleteReferences(void* object) {
    while (ZYRObjectReferences* entry = entryOf(object)) {
        ZYRUseRel* relation = entry->relations().front();
        const ZYRTypedPointer subject = relation->getSubject();
        if (subject.isDeletable()) {
            // The subject's destruction destroys its relations, which leave
            // the entry (and the entry goes with the last one).
            subject.deletePointer();
            entry = entryOf(object);
            if (entry == nullptr || !entry->contains(relation))
                continue;
        }
        // A subject that cannot be deleted here, or whose destruction kept
        // this relation, is detached so that the loop ends.
        entry->remove(relation);
        relation->detach();
        if (entry->relations().empty())
            registry().erase(object);
    }
}

long ZYRUseRel::numberOfReferences() {
    return static_cast<long>(registry().size());
}
