// ZYRStatSettingsT: the object operations that the six statistics settings
// classes share word for word, written once for the class T that derives
// from it: the object's class in every constructor, deletion with the
// running-job refusal, the state check, the frames of creating, updating,
// saving, loading and preparing a run, the section loader and the
// registration of the loader and the deleter.
//
// T supplies what ZYRObjectPatternT asks for (its Pattern type), its class
// number cvMiningClass, the message cvCheckRcMsg of an invalid object, a
// loading constructor T(short& rc, ZYRMiningBase*, std::istream&) that
// calls loadStored, and, to this class only, its own lines of the text:
//   void saveValues(std::ostream&) const;   writes them after the common part
//   void readValues(std::istream&);         reads them back
//   short checkStored(ZYRMiningBase*, ZYRData* input, ZYRData* output,
//                     ZYRData*& ownInput, ZYRData*& ownOutput);
//                                           checks the values read
// and of its runs:
//   short startRun();                       the run lists from the stored
//                                           ones, or a refusal
//   short restrictRun(const std::set<std::string>& names);
//                                           the run lists narrowed to the
//                                           input's fields
//   short writeParameters(std::string&);    the function part
//   static constexpr ZYR_ResultType cvResultType;
//   static constexpr bool cvChecksOutput;
//   static constexpr const char* cvMethod;
// and, where it has them, createsResult() and orderedByRun().
#ifndef ZYR_API_STATISTICS_ZYRSTATSETTINGST_H
#define ZYR_API_STATISTICS_ZYRSTATSETTINGST_H

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRObjectPatternT.h"
#include "api/statistics/ZYRStatisticsSettings.h"

#include <exception>
#include <istream>
#include <new>
#include <ostream>
#include <set>
#include <string>
#include <vector>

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

    // The frame of prepareRun: the common checks, T's run lists (startRun,
    // which may refuse), the field handling with T's restrictRun, then the
    // end with T's result type cvResultType, whether it checks its output
    // (cvChecksOutput), its ordered-by fields of the run and its method
    // number cvMethod.
    short prepareRun(std::string& kernelCall, std::string& copyCall, ZYROutputInfoSet& outputInfo,
                     long, long traceLevel, const std::vector<std::string>& callStack,
                     const std::string& lastMsgFile, const std::string& statusFile,
                     const std::string& settingsName, ZYR_MiningClass cls) override {
        ivCreatesResult = self().createsResult();
        ivRunWarning = 0;
        short rc = prepareRunChecks(callStack);
        if (rc < 0)
            return rc;
        rc = self().startRun();
        if (rc < 0)
            return rc;
        rc = handleFields(outputInfo, [this](const std::set<std::string>& names) {
            return self().restrictRun(names);
        });
        if (rc < 0)
            return rc;
        return finishPrepare(kernelCall, copyCall, outputInfo, traceLevel, callStack, lastMsgFile,
                             statusFile, settingsName, cls, T::cvResultType, T::cvChecksOutput,
                             self().orderedByRun(), T::cvMethod,
                             [this](std::string& text) { return self().writeParameters(text); });
    }

    short save(std::ostream& out) override {
        try {
            const ClassicNumbers classic(out);
            const short rc = saveCommon(out);
            if (rc != 0)
                return rc;
            self().saveValues(out);
            return 0;
        } catch (const std::exception& e) {
            return assignException(pcvException, -2, &e);
        }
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

protected:
    // Every constructor of T starts with the object's class.
    ZYRStatSettingsT() { ivClassType = T::cvMiningClass; }

    // The creating constructor's work: check(ownInput, ownOutput) the
    // values, store() them and register the object. The result is the
    // object's state.
    template <class Check, class Store>
    short createChecked(const std::string& name, ZYRMiningBase* base, const Selections& selections,
                        Check check, Store store) {
        try {
            ZYRData* ownInput = nullptr;
            ZYRData* ownOutput = nullptr;
            const short rc = check(ownInput, ownOutput);
            if (rc < 0)
                return rc;
            store();
            return registerCreated(name, base, ownInput, selections, ownOutput, rc);
        } catch (const std::exception& e) {
            return assignException(pcvException, -2, &e);
        }
    }

    // update's work: the check, a further refusal of the member (any
    // non-zero code of it is returned), the common part, then store() and
    // the update marks. A warning of the common part outranks the check's.
    template <class Check, class Store, class Refuse = short (*)()>
    short updateChecked(
        const std::string& name, const Selections& selections, bool hasOutput, Check check,
        Store store, Refuse refuse = [] { return short(0); }) {
        try {
            ZYRData* ownInput = nullptr;
            ZYRData* ownOutput = nullptr;
            short rc = check(ownInput, ownOutput);
            if (rc < 0)
                return rc;
            const short warning = rc;
            rc = refuse();
            if (rc != 0)
                return rc;
            rc = updateCommon(name, ownInput, selections, ownOutput, hasOutput);
            if (rc < 0)
                return rc;
            store();
            setUpdateMarks();
            ivRc = 0;
            return rc != 0 ? rc : warning;
        } catch (const std::exception& e) {
            return assignException(pcvException, -3, &e);
        }
    }

    // The loading constructor's work: the common part, the member's values,
    // their check and the registration. The result is the object's state.
    short loadStored(ZYRMiningBase* base, std::istream& in) {
        try {
            ZYRData* input = nullptr;
            ZYRData* output = nullptr;
            short rc = loadCommon(in, base, input, output);
            ivClassType = T::cvMiningClass;
            if (rc < 0)
                return rc;
            const short warning = rc;
            self().readValues(in);
            ZYRData* ownInput = nullptr;
            ZYRData* ownOutput = nullptr;
            rc = self().checkStored(base, input, output, ownInput, ownOutput);
            if (rc < 0)
                return rc;
            return registerLoaded(base, ownInput, ownOutput, rc, warning);
        } catch (const std::exception& e) {
            return assignException(pcvException, -2, &e);
        }
    }

    // What T does not name: a run that makes a result as the object says,
    // and no ordered-by fields.
    int createsResult() const { return ivCreatesResult; }
    ZYRStringList orderedByRun() const { return {}; }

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
