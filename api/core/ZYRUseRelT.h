// ZYRUseRelT: use relations of one user class T, typed through
// ZYRTypedPointerType<T>.
#ifndef ZYR_API_CORE_ZYRUSERELT_H
#define ZYR_API_CORE_ZYRUSERELT_H

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRUseRel.h"

#include <exception>
#include <new>
#include <set>

template <class T> class ZYRUseRelT {
public:
    // A new relation from subject to object (null allowed), registered when
    // the object is not null; null when it cannot be created. The caller
    // (the subject) owns it.
    static ZYRUseRel* create(T* subject, void* object) {
        try {
            return new ZYRUseRel(ZYRTypedPointer(subject), object);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }

    // Empties out and fills it with every subject of class T among the
    // object's use relations; subjects of other classes are skipped. 0, or
    // the severity of a standard-library failure stored in holder.
    static short getReferences(void* object, std::set<T*>& out, ZYRException*& holder) {
        try {
            out.clear();
            std::set<void*> relations;
            ZYRUseRel::getReferences(object, relations);
            for (void* r : relations) {
                T* subject = nullptr;
                static_cast<ZYRUseRel*>(r)->getSubject().cast(subject);
                if (subject != nullptr)
                    out.insert(subject);
            }
            return 0;
        } catch (const std::exception& e) {
            return assignException(holder, -2, &e);
        }
    }
};

#endif
