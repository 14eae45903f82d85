// ZYRStatSettingsT: the object operations that the six statistics settings
// classes share word for word, written once for the class T that derives
// from it: deletion with the running-job refusal, the state check, loading
// from the mining-base text, the section loader and the registration of
// the loader and the deleter.
//
// T supplies what ZYRObjectPatternT asks for (its Pattern type), its class
// number cvMiningClass, the message cvCheckRcMsg of an invalid object and a
// loading constructor T(short& rc, ZYRMiningBase*, std::istream&).
#ifndef ZYR_API_STATISTICS_ZYRSTATSETTINGST_H
#define ZYR_API_STATISTICS_ZYRSTATSETTINGST_H

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRObjectPatternT.h"
#include "api/statistics/ZYRStatisticsSettings.h"

#include <istream>
#include <new>
#include <string>

template <class T> class ZYRStatSettingsT : public ZYRStatisticsSettings {
public:
    short deleteObject() override {
        if (ivRc < 0)
            return assignException(pcvException, -2, ZYR_STAT_INVALID);
        if (pivJob != nullptr)
            return assignException(pcvException, -2, ZYR_STAT_RUNNING_JOB, ivName);
        return T::Pattern::deleteObject(self());
    }

    short checkRc() override {
        if (ivRc >= 0)
            return 0;
        return assignException(pcvException, -2, T::cvCheckRcMsg, ivName);
    }

    // A section of the mining-base text; the object registers itself, a
    // failed one is dropped.
    static short load(std::istream& in, ZYRMiningBase* base) {
        short rc = 0;
        T* object = new (std::nothrow) T(rc, base, in);
        if (object == nullptr)
            return assignException(pcvException, -3, ZYR_STAT_NO_MEMORY);
        if (rc < 0)
            delete object;
        return rc;
    }

    short originalPtr(T*& original, ZYRException*& exc, int mustExist) const {
        return T::Pattern::originalPtr(self(), original, exc, mustExist);
    }
    short getElement(ZYRMiningBase* base, T*& object) const {
        return T::Pattern::getElement(base, ivName, object);
    }

    void deleteUseRelations() {
        delete pivInputData;
        pivInputData = nullptr;
        delete pivOutputData;
        pivOutputData = nullptr;
    }

    static void registerLoaders() {
        ZYRRegisterSectionLoader(T::cvMiningClass,
                                 [](std::istream& in, ZYRMiningBase* base, const std::string&, long,
                                    long) { return T::load(in, base); });
    }

private:
    T& self() { return static_cast<T&>(*this); }
    const T& self() const { return static_cast<const T&>(*this); }
};

// A static object of this type in T's source registers T's loader and its
// deleter of typed pointers when the library loads.
template <class T> struct ZYRStatRegistration {
    ZYRStatRegistration() {
        T::registerLoaders();
        ZYRTypedPointer::registerDeleter(ZYRTypedPointerType<T>::value,
                                         [](void* object) { ZYRDelete(static_cast<T*>(object)); });
    }
};

#endif
