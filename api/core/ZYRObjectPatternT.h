// ZYRObjectPatternT: the object operations that every class registered in a
// mining base repeats: creation, the look-up of the registered object among
// its copies, deletion with the in-use check, the destructor's part, the
// typed element functions and the C-callable delete.
//
// The registered object is the one that the mining base holds under the
// name; any other object of the class with that name and mining base is a
// copy. A class T that uses the template derives from ZYRMiningClass and
// supplies:
//   static constexpr ZYR_MiningClass cvPatternClass;  its class number
//   static constexpr long cvInvalidObjectMsg;          operation on an invalid object
//   static constexpr long cvNotFoundMsg;               registered object not found
//   static constexpr long cvCopyMsg;                   the object is a copy
//   static T* pcvOriginalPtr;    the registered object while deleteObject runs
//   void deleteUseRelations();   drops the use relations the object holds
// and calls the template's members from its own. Refusals of its own (a
// running job, a sequence's running state) and cascades stay in T and come
// before the call of deleteObject. Optionally T supplies:
//   static long usedMessage(ZYRTypedPointer::Type);  its own refusal by user type
//   static constexpr bool cvDeletesUsers = true;     destroying the registered
//       object outside deleteObject deletes its users instead of detaching them
#ifndef ZYR_API_CORE_ZYROBJECTPATTERNT_H
#define ZYR_API_CORE_ZYROBJECTPATTERNT_H

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRBase.h"
#include "api/core/ZYRMiningClass.h"
#include "api/core/ZYRTypedPointer.h"
#include "api/core/ZYRUseRel.h"
#include "api/minbase/ZYRMiningBase.h"

#include <new>
#include <string>
#include <utility>

// Refusals of a deletion while the registered object is used: by a settings
// sequence, and by any other object.
constexpr long ZYR_DELETE_USED_BY_SEQUENCE = 1556;
constexpr long ZYR_DELETE_USED_BY_OBJECT = 1557;
constexpr long ZYR_NULL_MINING_BASE = 1102;
constexpr long ZYR_OUT_OF_MEMORY = 1003;

template <class T> class ZYRObjectPatternT {
public:
    // Typed-pointer type of the settings sequence, whose use refuses a
    // deletion with its own message.
    static constexpr ZYRTypedPointer::Type cvSequenceType = 18;

    // A new object from the main constructor T(short& rc, args...). A
    // failed allocation gives 1003 (-3); a negative construction result
    // deletes the object again. object is null on every failure.
    template <class... A> static short createObject(T*& object, A&&... args) {
        object = nullptr;
        short rc = 0;
        T* made = new (std::nothrow) T(rc, std::forward<A>(args)...);
        if (made == nullptr)
            return assignException(ZYRBase::pcvException, -3, ZYR_OUT_OF_MEMORY);
        if (rc < 0) {
            delete made;
            return rc;
        }
        object = made;
        return rc;
    }

    // The registered object of self's name, or null. An empty name gives
    // null and 0. Not found: with mustExist the class's not-found message
    // (-2, the name) in slot, else 0. Found another object than self: the
    // class's copy message as information (severity 0) in slot, result 0.
    static short originalPtr(const T& self, T*& original, ZYRException*& slot, int mustExist) {
        original = nullptr;
        const std::string name = self.getName();
        if (name.empty())
            return 0;
        const short rc = getElement(self.getMiningBase(), name, original);
        if (rc < 0)
            return rc;
        if (original == nullptr) {
            if (mustExist)
                return assignException(slot, -2, T::cvNotFoundMsg, name);
            return 0;
        }
        if (original != &self)
            assignException(slot, 0, T::cvCopyMsg, name);
        return 0;
    }

    // Deletes the registered object and self (when self is a copy), unless
    // another object uses the registered one. Self may be gone afterwards:
    // the caller returns at once with the result.
    static short deleteObject(T& self) {
        if (self.getRc() < 0)
            return assignException(ZYRBase::pcvException, -2, T::cvInvalidObjectMsg);
        const short rc = originalPtr(self, T::pcvOriginalPtr, ZYRBase::pcvException, 1);
        T* registered = T::pcvOriginalPtr;
        if (registered == nullptr) {
            T::pcvOriginalPtr = nullptr;
            delete &self;
            return rc;
        }
        ZYRTypedPointer::Type user = ZYRTypedPointer::cvNoType;
        if (ZYRUseRel::isReferenced(static_cast<void*>(registered), user)) {
            const std::string name = registered->getName();
            T::pcvOriginalPtr = nullptr;
            return assignException(ZYRBase::pcvException, -2, usedMessage(user), name);
        }
        delete registered;
        if (registered != &self)
            delete &self;
        T::pcvOriginalPtr = nullptr;
        return rc;
    }

    // The destructor's part. Only the registered object (or one without a
    // mining base or with a negative return code) drops its use relations;
    // a valid registered one also leaves the mining base and sets the update
    // marks, and, unless deleteObject is running, detaches the relations
    // that other objects hold on it. A copy changes nothing. A registered
    // object made invalid later (a refused setter) leaves the mining base
    // too, or the base would keep a pointer to a destroyed object.
    static void destroy(T& self) {
        ZYRMiningBase* base = self.getMiningBase();
        T* found = T::pcvOriginalPtr;
        if (base != nullptr && found == nullptr)
            getElement(base, self.getName(), found);
        T* registered = (base != nullptr && self.getRc() >= 0) ? found : &self;
        if (registered != &self)
            return;
        self.deleteUseRelations();
        if (base != nullptr && self.getRc() >= 0) {
            deleteElement(base, &self);
            self.setUpdateMarks();
        } else if (base != nullptr && found == &self) {
            deleteElement(base, &self);
        }
        if (T::pcvOriginalPtr == nullptr) {
            if constexpr (requires { requires T::cvDeletesUsers; })
                ZYRUseRel::deleteReferences(static_cast<void*>(&self));
            else
                ZYRUseRel::removeReferences(static_cast<void*>(&self));
        }
    }

    // The refusal of a deletion while an object of the given type uses the
    // registered object.
    static long usedMessage(ZYRTypedPointer::Type user) {
        if constexpr (requires { T::usedMessage(ZYRTypedPointer::Type{}); })
            return T::usedMessage(user);
        else
            return user == cvSequenceType ? ZYR_DELETE_USED_BY_SEQUENCE : ZYR_DELETE_USED_BY_OBJECT;
    }

    // 0 for a usable object, else the class's invalid-object message (-2,
    // the name).
    static short checkRc(const T& self) {
        if (self.getRc() >= 0)
            return 0;
        return assignException(ZYRBase::pcvException, -2, T::cvInvalidObjectMsg, self.getName());
    }

    // The mining base's typed look-up, registration and removal; 1102 (-2)
    // for a null mining base.
    static short getElement(ZYRMiningBase* base, const std::string& name, T*& object) {
        object = nullptr;
        if (base == nullptr)
            return assignException(ZYRBase::pcvException, -2, ZYR_NULL_MINING_BASE);
        ZYRMiningClass* found = nullptr;
        const short rc = ZYRGetElement(base, name, T::cvPatternClass, found);
        object = dynamic_cast<T*>(found);
        return rc;
    }
    static short createElement(ZYRMiningBase* base, T* object) {
        if (base == nullptr)
            return assignException(ZYRBase::pcvException, -2, ZYR_NULL_MINING_BASE);
        return ::createElement(base, object);
    }
    static short deleteElement(ZYRMiningBase* base, T* object) {
        if (base == nullptr)
            return assignException(ZYRBase::pcvException, -2, ZYR_NULL_MINING_BASE);
        return ::deleteElement(base, object);
    }

    // The C-callable delete: through the virtual destructor; null is
    // ignored.
    static void zyrDelete(T* object) { delete object; }
};

#endif
