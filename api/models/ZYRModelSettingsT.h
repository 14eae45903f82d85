// ZYRModelSettingsT: the object operations and run steps that the
// classification and the prediction settings share line for line, written
// once for the class T that derives from it: the frame of the mining-base
// text and its readers, the frames of creating, updating and setting a
// parameter set, the adoption of an object of the old form, the start of
// the run preparation and of its field checks, the kernel variant, the
// kernel parameter file with the files of the run, the input result's file
// and the objects a run carries along in its text.
//
// T declares ZYRModelSettingsT<T> a friend and supplies its members
// ivUseMode and ivInputResultName, its lines of the mining-base text
// (saveValues(std::ostream&) const, a reading constructor
// T(short& rc, ZYRMiningBase*, std::istream&, const std::string& version)
// and the old form's reader loadV1), its checks checkWords() and
// checkLineBreaks(), and the function parts of its parameter file:
//   short writeFunctionParts(ZYROFStream&, ZYROutputInfoSet&);
// and, where it has them, the sort order of its input (sortOrder()) and
// the further objects of its settings text (addRunObjects(sets)).
#ifndef ZYR_API_MODELS_ZYRMODELSETTINGST_H
#define ZYR_API_MODELS_ZYRMODELSETTINGST_H

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYROFStream.h"
#include "api/core/ZYROutputInfo.h"
#include "api/core/ZYRSettings.h"
#include "api/core/ZYRUseRel.h"
#include "api/data/ZYRData.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/models/ZYRClusSettingsInternal.h"
#include "api/models/ZYRModelSettingsSupport.h"
#include "api/results/ZYRResult.h"
#include "api/rules/ZYRRegisteredSettingsT.h"
#include "kernel/params/ZYRUseMode.h"

#include <exception>
#include <istream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

template <class T> class ZYRModelSettingsT : public ZYRRegisteredSettingsT<T, ZYRSettings> {
public:
    using ZYRRegisteredSettingsT<T, ZYRSettings>::ZYRRegisteredSettingsT;

    // The mining-base text: the common part, then T's own lines.
    short save(std::ostream& out) override {
        const short rc = this->saveCommon(out);
        if (rc != 0)
            return rc;
        try {
            self().saveValues(out);
            return 0;
        } catch (const std::exception& e) {
            return assignException(ZYRBase::pcvException, -2, &e);
        }
    }

    // One object of the mining-base text, with the section's version, and
    // the registration of this reader and of the old form's.
    static short load(std::istream& in, ZYRMiningBase* base, const std::string& version) {
        return ZYRModelSettingsT::loadObject(in, base, version);
    }
    static void registerLoaders() { zyrmodels::registerVersionedReaders<T>(); }

    // The whole kernel parameter file: the file names of the result, the
    // settings text, then the header (with T's sort order), the output
    // data's lines and T's function parts.
    short createParameterFile(const std::string& algorithm, long traceLevel,
                              const std::string& lastMsgFile, const std::string& statusFile,
                              const std::vector<std::string>& callStack,
                              const std::string& settingsName, ZYR_MiningClass cls,
                              ZYROutputInfoSet& outputInfo, std::string& parameterFile) {
        std::string result, out, err, lst, trc, sts;
        short rc = this->ivResult.buildFileNames(result, parameterFile, out, err, lst, trc, sts);
        this->ivLastMsgFileName = lastMsgFile.empty() ? lst : lastMsgFile;
        this->ivStatusFileName = statusFile.empty() ? sts : statusFile;
        if (rc < 0)
            return rc;
        if ((rc = saveSettingsInString()) < 0)
            return rc;

        ZYROFStream* stream = nullptr;
        if ((rc = this->openParameterFile(parameterFile, stream)) < 0)
            return rc;
        // From here on a failure leaves no parameter file behind.
        return zyrmodels::writeParameterFile(
            stream, this->getOutputData(), out, outputInfo,
            [&](ZYROFStream& file) {
                return this->writeParameterHeader(file, algorithm, result, err,
                                                  this->ivLastMsgFileName, trc, traceLevel,
                                                  this->ivStatusFileName, callStack, settingsName,
                                                  cls, outputInfo, self().sortOrder(), "", nullptr);
            },
            [&](ZYROFStream& file) { return self().writeFunctionParts(file, outputInfo); });
    }

    // The settings text a run carries along: the input and output data with
    // the objects the input uses, T's own further objects, the settings
    // themselves and the input result of a run other than training.
    short saveSettingsInString() {
        ZYRMiningBase* base = this->pivMiningBase;
        if (base == nullptr)
            return 0;
        std::vector<ZYRObjectSet> sets(ZYRMiningBase::cvNumberOfSlots);
        ZYRData* input = this->getInputData();
        if (input != nullptr) {
            const short rc = input->getVmpDisNmpObjs(sets.data());
            if (rc < 0)
                return rc;
            sets[ZYRGetMclIndex(base, ZYRData::cvMiningClass)][input->getName()] = input;
        }
        if (ZYRData* output = this->getOutputData())
            sets[ZYRGetMclIndex(base, ZYRData::cvMiningClass)][output->getName()] = output;
        self().addRunObjects(sets);
        sets[ZYRGetMclIndex(base, T::cvMiningClass)][this->ivName] = &self();
        const std::string& resultName = self().ivInputResultName;
        if (!resultName.empty() && self().ivUseMode != ZYR_USE_TRAINING) {
            ZYRResult* result = nullptr;
            if (ZYRResult::getElement(base, resultName, result) >= 0 && result != nullptr)
                sets[ZYRGetMclIndex(base, ZYRResult::cvMiningClass)][resultName] = result;
        }
        return ZYRSaveInString(base, sets.data(), ZYRTaxRelationSet(), this->ivSettingsText);
    }

    // The object pattern's hook: the relations to the input and output
    // data; T adds its own ones.
    void deleteUseRelations() {
        delete this->pivInputData;
        this->pivInputData = nullptr;
        delete this->pivOutputData;
        this->pivOutputData = nullptr;
    }

protected:
    // What T does not name: no sort order and no further objects.
    std::vector<ZYRSortSpec> sortOrder() const { return {}; }
    void addRunObjects(std::vector<ZYRObjectSet>&) {}

    // The creating constructor's work: check(input, output) the values,
    // then the name and mining base, the input data, storeInput(), the
    // output data, storeOutput() and the registration, and the update
    // marks. The result is the object's state.
    template <class Check, class StoreInput, class StoreOutput>
    short createChecked(const std::string& name, ZYRMiningBase* base, Check check,
                        StoreInput storeInput, StoreOutput storeOutput) {
        ZYRData* input = nullptr;
        ZYRData* output = nullptr;
        short rc = check(input, output);
        if (rc >= 0) {
            const short stored =
                storeAndRegister(name, base, input, output, storeInput, storeOutput);
            if (stored < 0) {
                rc = stored;
            } else {
                const short marked = this->setUpdateMarks();
                if (marked < 0)
                    rc = marked;
            }
        }
        this->ivRc = rc;
        return rc;
    }

    // update's work: the check, the result names, the rename, then the
    // values in the order of the creating constructor and the update marks
    // (whose own message does not count). A warning of the rename outranks
    // the check's.
    template <class Check, class StoreInput, class StoreOutput>
    short updateChecked(const std::string& name, const std::string& inputResultName, Check check,
                        StoreInput storeInput, StoreOutput storeOutput) {
        ZYRData* input = nullptr;
        ZYRData* output = nullptr;
        short rc = check(input, output);
        if (rc >= 0) {
            const short names =
                ZYRSettings::checkResultNames(inputResultName, this->ivResultName, name);
            if (names < 0)
                rc = names;
        }
        if (rc < 0)
            return rc;
        const short renamed = this->renameAsValid(name);
        if (renamed < 0)
            return renamed;
        const short stored = storeValues(input, output, storeInput, storeOutput);
        if (stored < 0)
            return stored;
        {
            zyrmodels::KeepException keep;
            this->setUpdateMarks();
        }
        this->ivRc = 0;
        return renamed != 0 ? renamed : rc;
    }

    // A parameter set's setter: refused for an invalid object; a set that
    // check() refuses leaves the object invalid. store() may fail (a
    // negative code); a stored set gets the update marks.
    template <class Check, class Store> short setChecked(Check check, Store store) {
        if (this->ivRc < 0)
            return assignException(ZYRBase::pcvException, -2, T::cvInvalidObjectMsg, this->ivName);
        short rc = check();
        if (rc >= 0) {
            const short stored = store();
            if (stored < 0) {
                rc = stored;
            } else {
                zyrmodels::KeepException keep;
                this->setUpdateMarks();
            }
        }
        this->ivRc = rc;
        return rc;
    }

    // An object made from the old form takes over its stored use mode, the
    // output-data mark, the result and the remote job. made is the creating
    // constructor's result; a failed object is not kept.
    static short adoptOld(T* settings, short made, zyrmodels::OldCommon& old, ZYRMiningBase* base,
                          long useMode) {
        constexpr long cvNoMemory = 1003;
        if (settings == nullptr)
            return assignException(ZYRBase::pcvException, -3, cvNoMemory);
        if (made < 0) {
            delete settings;
            return made;
        }
        settings->ivUseMode = static_cast<int>(useMode);
        settings->ivOutputDataUpdated = old.outputDataUpdated;
        if (old.result) {
            settings->ivResult = *old.result;
            settings->ivResult.setMiningBase(base);
        }
        settings->pivJob = old.job.release();
        return made;
    }

    // The start of prepareRun: whether the run makes a result, the common
    // checks and T's word and line-break checks.
    short startRun(const std::vector<std::string>& callStack) {
        this->ivCreatesResult = self().ivUseMode != ZYR_USE_APPLICATION ? 1 : 0;
        short rc = this->prepareRunChecks(callStack);
        if (rc < 0)
            return rc;
        if ((rc = self().checkWords()) < 0 || (rc = self().checkLineBreaks()) < 0)
            return rc;
        return 0;
    }

    // The start of the field checks: the selections' fields become the
    // first fields of the parameter file; tableFields gets the field names
    // of the input table.
    short startParamFields(std::set<std::string>& tableFields) {
        std::set<std::string> selected;
        short rc = this->checkSelections(selected);
        if (rc < 0)
            return rc;
        this->ivParamFields.clear();
        this->addParamFields(selected);
        if (ZYRData* input = this->getInputData())
            if ((rc = input->getDataTable().getFieldNames(tableFields)) < 0)
                return rc;
        return 0;
    }

    // The program variant (0 serial, 1 parallel, 2 the third form) and the
    // number of processes of the run.
    short kernelVariant(long requested, int& variant, long& processes) {
        ZYR_KernelType kernelType = 0;
        processes = 0;
        const short rc = this->prepareMiningExec(requested, kernelType, processes);
        variant = kernelType >= 0 && kernelType <= 2 ? kernelType : 0;
        return rc;
    }

    // The end of prepareRun: the checks of the result file and the output
    // data, then the parameter file under the settings' name unless the run
    // gives one.
    short writeRunFiles(const std::string& algorithm, long traceLevel,
                        const std::string& lastMsgFile, const std::string& statusFile,
                        const std::vector<std::string>& callStack, const std::string& settingsName,
                        ZYR_MiningClass cls, ZYROutputInfoSet& outputInfo,
                        std::string& parameterFile) {
        short rc = 0;
        if ((rc = this->checkResultFile()) < 0 || (rc = this->checkOutputData(outputInfo)) < 0)
            return rc;
        return createParameterFile(algorithm, traceLevel, lastMsgFile, statusFile, callStack,
                                   settingsName.empty() ? this->ivName : settingsName, cls,
                                   outputInfo, parameterFile);
    }

    // The file of the input result for the parameter file; missing (-2,
    // with the result's name) when the mining base lacks it.
    short inputResultFile(std::string& file, long missing) const {
        const std::string& name = self().ivInputResultName;
        ZYRResult* input = nullptr;
        const short rc = ZYRResult::getElement(this->pivMiningBase, name, input);
        if (rc < 0)
            return rc;
        if (input == nullptr)
            return assignException(ZYRBase::pcvException, -2, missing, name);
        file = input->getFileName();
        return 0;
    }

private:
    // The input data, storeInput(), the output data and storeOutput(); the
    // first failure stops.
    template <class StoreInput, class StoreOutput>
    short storeValues(ZYRData* input, ZYRData* output, StoreInput& storeInput,
                      StoreOutput& storeOutput) {
        short rc = this->setInputData(input);
        if (rc < 0)
            return rc;
        storeInput();
        if ((rc = this->setOutputData(output)) < 0)
            return rc;
        storeOutput();
        return 0;
    }

    template <class StoreInput, class StoreOutput>
    short storeAndRegister(const std::string& name, ZYRMiningBase* base, ZYRData* input,
                           ZYRData* output, StoreInput& storeInput, StoreOutput& storeOutput) {
        this->ivName = name;
        this->pivMiningBase = base;
        this->ivResult.setMiningBase(base);
        short rc = storeValues(input, output, storeInput, storeOutput);
        if (rc < 0)
            return rc;
        // Registered, a valid object leaves the mining base with its
        // destructor.
        this->ivRc = 0;
        rc = ZYRObjectPatternT<T>::createElement(base, &self());
        if (rc < 0)
            this->ivRc = rc;
        return rc;
    }

    T& self() { return static_cast<T&>(*this); }
    const T& self() const { return static_cast<const T&>(*this); }
};

#endif
