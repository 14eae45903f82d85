// ZYRObjectReferences: the entry of the use-relation registry for one used
// object: the object (the key) and the use relations that point to it, in
// the order they were registered. The relations belong to their subjects.
#ifndef ZYR_API_CORE_ZYROBJECTREFERENCES_H
#define ZYR_API_CORE_ZYROBJECTREFERENCES_H

#include <vector>

class ZYRUseRel;

class ZYRObjectReferences {
public:
    ZYRObjectReferences() = default;
    explicit ZYRObjectReferences(void* object) : pivObject(object) {}
    ZYRObjectReferences(const ZYRObjectReferences&) = default;
    ZYRObjectReferences& operator=(const ZYRObjectReferences&) = default;
    ~ZYRObjectReferences() = default;

    void* getObject() const { return pivObject; }
    std::vector<ZYRUseRel*>& relations() { return ivRelations; }
    const std::vector<ZYRUseRel*>& relations() const { return ivRelations; }

    void add(ZYRUseRel* relation);
    // Removes the relation; true when it was there.
    bool remove(ZYRUseRel* relation);
    bool contains(const ZYRUseRel* relation) const;

private:
    void* pivObject = nullptr;
    std::vector<ZYRUseRel*> ivRelations;
};

#endif
