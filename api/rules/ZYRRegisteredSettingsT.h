// ZYRRegisteredSettingsT: what every settings class registered in a mining
// base repeats, written once over the class's object pattern: besides the
// typed element functions and the return-code check of every registered
// object (ZYRRegisteredObjectT), the deletion, the guarded rename and the
// reading from the mining-base text. A settings class T
// derives from ZYRRegisteredSettingsT<T, Base> in place of Base (ZYRSettings
// or ZYRMiningSettings) and keeps its own refusals.
#ifndef ZYR_API_RULES_ZYRREGISTEREDSETTINGST_H
#define ZYR_API_RULES_ZYRREGISTEREDSETTINGST_H

#include "api/core/ZYRException.h"
#include "api/core/ZYRObjectPatternT.h"
#include "api/rules/ZYRRegisteredObjectT.h"

#include <exception>
#include <istream>
#include <new>
#include <string>

template <class T, class Base> class ZYRRegisteredSettingsT : public ZYRRegisteredObjectT<T, Base> {
public:
    using ZYRRegisteredObjectT<T, Base>::ZYRRegisteredObjectT;

    // Refused for an invalid object and while a job runs; the registered
    // object's destructor removes the files of its result. The rule-mining
    // classes refuse with their own messages.
    short deleteObject() override {
        if (this->ivRc < 0)
            return assignException(ZYRBase::pcvException, -2, T::cvInvalidObjectMsg, this->ivName);
        if (this->pivJob != nullptr)
            return assignException(ZYRBase::pcvException, -2, cvRunningMsg, this->ivName);
        return ZYRObjectPatternT<T>::deleteObject(self());
    }

protected:
    // One object from its mining-base text (with the section's version where
    // T reads several); one that its checks refuse is not kept.
    template <class... Version>
    static short loadObject(std::istream& in, ZYRMiningBase* base, const Version&... version) {
        try {
            short rc = 0;
            T* object = new (std::nothrow) T(rc, base, in, version...);
            if (object == nullptr)
                return assignException(ZYRBase::pcvException, -3, ZYR_OUT_OF_MEMORY);
            if (rc < 0)
                delete object;
            return rc;
        } catch (const std::exception& e) {
            return assignException(ZYRBase::pcvException, -2, &e);
        }
    }

    // The end of a constructor from the mining-base text: the checked input
    // and output data, the import marks and the registration under the
    // object's name. The first failure, else the registration's result.
    short relateAndRegister(ZYRMiningBase* base, ZYRData* input, ZYRData* output) {
        short rc = this->setInputData(input);
        if (rc >= 0)
            rc = this->setOutputData(output);
        if (rc < 0)
            return rc;
        ZYR_PortState port = ZYR_PortNormal;
        if (base != nullptr)
            ZYRQueryPortState(base, port);
        if (port == ZYR_PortImport) {
            this->ivImported = 1;
            this->ivImportName = this->ivName;
        }
        this->ivRc = 0;
        return ZYRCreateElementWithName(base, self(), port);
    }

    // The new name of an update, set as if the object were valid: an update
    // also repairs an object that a refused setter made invalid.
    short renameAsValid(const std::string& name) {
        const short saved = this->ivRc;
        this->ivRc = 0;
        const short renamed = this->setName(name);
        this->ivRc = saved;
        return renamed;
    }

    // For the destructor: a registered object that a refused setter made
    // invalid still leaves the mining base, or the base keeps a dangling
    // pointer. The session's exception stays as it was.
    void leaveBaseIfInvalid() {
        if (this->ivRc >= 0 || this->pivMiningBase == nullptr || T::pcvOriginalPtr != nullptr)
            return;
        ZYRException* saved = ZYRBase::pcvException;
        ZYRBase::pcvException = nullptr;
        T* registered = nullptr;
        ZYRObjectPatternT<T>::getElement(this->pivMiningBase, this->ivName, registered);
        if (registered == &self())
            ZYRObjectPatternT<T>::deleteElement(this->pivMiningBase, &self());
        ZYRException::clear(ZYRBase::pcvException);
        ZYRBase::pcvException = saved;
    }

private:
    static constexpr long cvRunningMsg = 1574;

    T& self() { return static_cast<T&>(*this); }
    const T& self() const { return static_cast<const T&>(*this); }
};

#endif
