// ZYRRegisteredObjectT: the typed element functions and the return-code
// check that every class of objects registered in a mining base repeats,
// written once over the class's object pattern. A class T derives from
// ZYRRegisteredObjectT<T, Base> in place of Base; the settings classes reach
// it through ZYRRegisteredSettingsT.
#ifndef ZYR_API_RULES_ZYRREGISTEREDOBJECTT_H
#define ZYR_API_RULES_ZYRREGISTEREDOBJECTT_H

#include "api/core/ZYRException.h"
#include "api/core/ZYRObjectPatternT.h"

template <class T, class Base> class ZYRRegisteredObjectT : public Base {
public:
    using Base::Base;

    short checkRc() override { return ZYRObjectPatternT<T>::checkRc(self()); }
    short originalPtr(T*& registered, ZYRException*& slot, int mustExist) const {
        return ZYRObjectPatternT<T>::originalPtr(self(), registered, slot, mustExist);
    }
    short getElement(ZYRMiningBase* base, T*& object) const {
        return ZYRObjectPatternT<T>::getElement(base, this->ivName, object);
    }
    short createElement(ZYRMiningBase* base) {
        return ZYRObjectPatternT<T>::createElement(base, &self());
    }
    short deleteElement(ZYRMiningBase* base) {
        return ZYRObjectPatternT<T>::deleteElement(base, &self());
    }

private:
    T& self() { return static_cast<T&>(*this); }
    const T& self() const { return static_cast<const T&>(*this); }
};

#endif
