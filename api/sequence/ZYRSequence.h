// ZYRSequence: a settings sequence (class 14), a named series of settings
// objects of one mining base that run one after the other. An element may
// itself be a sequence, so sequences nest; a settings object occurs at most
// once in a sequence and all its nested sequences together.
//
// A sequence runs in the client (each element prepared, started and waited
// for in turn; ZYRSequenceRun.cpp) or as one job on the server, whose
// sequence parameter file holds the prepared call of every element and
// which the sequence runner zyrseqrun works through (ZYRSequenceJob.cpp).
// ZYRSequence.cpp holds the object itself: checks, update, deletion, the
// mining-base text in two passes and the diagnostic dump.
//
// Operations return 0, 1 (warning) or a negative severity, with the message
// in the session's exception.
#ifndef ZYR_API_SEQUENCE_ZYRSEQUENCE_H
#define ZYR_API_SEQUENCE_ZYRSEQUENCE_H

#include "api/core/ZYRObjectPatternT.h"
#include "api/core/ZYRSettings.h"

#include <iosfwd>
#include <string>
#include <vector>

class ZYRSequence : public ZYRSettings {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 14;
    static constexpr ZYR_MiningClass cvPatternClass = 14;
    static constexpr long cvInvalidObjectMsg = 3904;
    static constexpr long cvNotFoundMsg = 3906;
    static constexpr long cvCopyMsg = 3907;
    static ZYRSequence* pcvOriginalPtr;
    using Pattern = ZYRObjectPatternT<ZYRSequence>;

    // An element as callers see it.
    struct SeqElement {
        ZYRSettings* settings = nullptr;
        int enabled = 1;
    };
    // An element as the sequence keeps it: the use relation keeps the
    // settings object from being deleted while the sequence lists it.
    struct InternalSeqElement {
        ZYRUseRel* useRel = nullptr;
        int enabled = 1;
    };

    // Stop on failure 1, no elements, not registered.
    ZYRSequence();
    ZYRSequence(short& rc, const std::string& name, ZYRMiningBase* base,
                const std::vector<SeqElement>& elements, int stopOnFailure);
    // The object part of a mining-base text; the elements follow later
    // (load).
    ZYRSequence(short& rc, ZYRMiningBase* base, std::istream& in);
    ~ZYRSequence() override;

    static short createObject(const std::string& name, ZYRMiningBase* base,
                              const std::vector<SeqElement>& elements, int stopOnFailure,
                              ZYRSequence*& sequence);

    short get(std::string& name, ZYRMiningBase*& base, std::vector<SeqElement>& elements,
              int& stopOnFailure) const;
    short getSeqElements(std::vector<SeqElement>& elements) const;
    int isStoppedOnFailure() const { return ivStopOnFailure; }
    std::string keySeqName() const { return ivName; }
    short update(const std::string& name, const std::vector<SeqElement>& elements,
                 int stopOnFailure);
    short setSeqElements(const std::vector<SeqElement>& elements);
    short stopOnFailure(int flag);

    short checkRc() override;
    short checkParameters(const std::string& name, const std::vector<SeqElement>& elements,
                          int stopOnFailure);
    // The element check of a built sequence with one list of seen objects
    // for the whole tree.
    short checkInternalSeqElements(const ZYRSequence* sequence,
                                   std::vector<const ZYRSettings*>& seen) const;

    short originalPtr(ZYRSequence*& registered, ZYRException*& holder, int mustExist) const;
    short getElement(ZYRMiningBase* base, ZYRSequence*& sequence) const;
    short createElement(ZYRMiningBase* base);
    short deleteElement(ZYRMiningBase* base);
    short deleteObject() override;

    // Not for sequences: 3910 (-2) and 3910 (1).
    short setResultName(const std::string& name, int replace) override;
    short optimizeForTime(int flag) override;

    // A sequence is saved only in the mining base's two passes: -2.
    short save(std::ostream& out) override;
    short saveWithoutElements(std::ostream& out);
    short saveElements(std::ostream& out);
    // Reads the object part of the sequence at position (from 1) of the
    // section's count; the last call reads the element lists of all.
    static short load(std::istream& in, ZYRMiningBase* base, long position, long count);

    // --- runs (ZYRSequenceRun.cpp) ---
    short reset(long exitCode, int finished) override;
    short startAll(int wait, long traceLevel);
    short synchronousStart(long traceLevel, const std::vector<std::string>& callStack,
                           const std::string& lastMsgFile, const std::string& statusFile);
    short getSeqResults(std::vector<std::string>& names);
    short processRunRc(short code, ZYRSettings* element);
    void processSeqException(short code, const std::vector<std::string>& callStack,
                             const std::string& settingsName);
    const std::string& getFirstFailedMsgFile() const { return ivFirstFailedMsgFile; }
    const std::string& getFirstWarningMsgFile() const { return ivFirstWarningMsgFile; }

    // --- the sequence job (ZYRSequenceJob.cpp) ---
    short prepareRun(std::string& kernelCall, std::string& copyCall, ZYROutputInfoSet& outputInfo,
                     long requested, long traceLevel, const std::vector<std::string>& callStack,
                     const std::string& lastMsgFile, const std::string& statusFile,
                     const std::string& settingsName, ZYR_MiningClass cls) override;
    virtual short createParameterFile(std::string& parameterFile, ZYROutputInfoSet& outputInfo,
                                      long traceLevel, const std::vector<std::string>& callStack,
                                      const std::string& settingsName, ZYR_MiningClass cls);
    virtual short createKernelCall(std::string& call, const std::string& parameterFile);

    // For the object pattern.
    void deleteUseRelations();
    // The mining base's reader of class 14, the typed-pointer deleter of
    // type 18 and the waiting start of the settings base (done when the
    // library loads).
    static void registerLoaders();

    friend std::ostream& operator<<(std::ostream& out, const ZYRSequence& sequence);

protected:
    ZYRTypedPointer typedSelf() override { return ZYRTypedPointer(this); }

private:
    // New use relations for the elements; the old ones go only when all
    // new ones exist.
    short replaceElements(const std::vector<SeqElement>& elements);
    void dropElements();
    // The elements that a run takes: the enabled ones, all under startAll.
    bool runsElement(const InternalSeqElement& element) const {
        return ivStartAll != 0 || element.enabled == 1;
    }
    static ZYRSettings* settingsOf(const InternalSeqElement& element);

    std::vector<InternalSeqElement> ivElements;
    int ivStopOnFailure = 1;
    int ivStartAll = 0;
    std::string ivFirstFailedMsgFile;
    std::string ivFirstWarningMsgFile;
};

std::ostream& operator<<(std::ostream& out, const ZYRSequence& sequence);
void ZYRDelete(ZYRSequence* sequence);

#endif
