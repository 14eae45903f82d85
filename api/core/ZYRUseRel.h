// ZYRUseRel: a use relation, by which a subject (the user, a typed pointer)
// uses an object (untyped). A used object must not disappear under its
// users: every relation with an object is registered in one process-wide
// registry keyed by the used object, which deletions ask before they go
// ahead. A relation belongs to its subject, which creates it when it starts
// to use an object (ZYRUseRelT::create) and destroys it when it stops.
//
// Relations are registered by identity and are therefore not copyable.
// Registering may raise std::bad_alloc to the caller when memory runs out.
#ifndef ZYR_API_CORE_ZYRUSEREL_H
#define ZYR_API_CORE_ZYRUSEREL_H

#include "api/core/ZYRTypedPointer.h"

#include <set>

class ZYRUseRel {
public:
    // Empty subject, no object, not registered.
    ZYRUseRel();
    // Copies the subject and registers the relation for the object (a null
    // object is not registered).
    ZYRUseRel(const ZYRTypedPointer& subject, void* object);
    ZYRUseRel(const ZYRUseRel&) = delete;
    ZYRUseRel& operator=(const ZYRUseRel&) = delete;
    // Unregisters the relation.
    ~ZYRUseRel();

    // Unregisters the relation and registers it again for object (null:
    // stays unregistered).
    void update(void* object);

    // The used object, or null.
    void*& getObject() { return pivObject; }
    void* getObject() const { return pivObject; }
    const ZYRTypedPointer& getSubject() const { return ivSubject; }
    void get(ZYRTypedPointer& subject) const { subject = ivSubject; }
    void get(ZYRTypedPointer& subject, void*& object) const;

    // 1 when some relation points to the object.
    static int isReferenced(void* object);
    // 0 when the object is not used; else 1 and the subject type of its
    // first relation.
    static int isReferenced(void* object, ZYRTypedPointer::Type& type);
    // Empties relations and fills it with the object's use relations
    // (ZYRUseRel pointers); 1.
    static int getReferences(void* object, std::set<void*>& relations);
    // Detaches every relation from the object (their subjects keep them,
    // pointing to nothing) and drops its entry.
    static void removeReferences(void* object);
    // Deletes the users of the object; a user without a deleter has its
    // relation detached instead, so that the loop ends.
    static void deleteReferences(void* object);
    // Number of used objects in the registry.
    static long numberOfReferences();

private:
    void initUseRelation(const ZYRTypedPointer& subject, void* object);
    void unregister();
    void detach();

    ZYRTypedPointer ivSubject;
    void* pivObject;
};

#endif
