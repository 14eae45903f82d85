// ZYRSequence: construction, the element checks, update, deletion, the
// mining-base text in two passes and the diagnostic dump.
#include "api/sequence/ZYRSequence.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRUseRelT.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rpc/ZYRRemoteJob.h"

#include <algorithm>
#include <exception>
#include <istream>
#include <new>
#include <ostream>

namespace {
constexpr long cvEmptyName = 1001;
constexpr long cvNotFound = 1002;
constexpr long cvNoMemory = 1003;
constexpr long cvNoMiningBase = 1102;
constexpr long cvInRun = 1554;
constexpr long cvHasJob = 1574;
constexpr long cvNoElements = 3902;
constexpr long cvTwice = 3905;
constexpr long cvNotForSequences = 3910;
constexpr long cvNullElement = 3911;

long number(const std::string& line) {
    return std::atol(line.c_str());
}

ZYR_PortState portOf(ZYRMiningBase* base) {
    ZYR_PortState port = ZYR_PortNormal;
    if (base != nullptr)
        ZYRQueryPortState(base, port);
    return port;
}

// Which sequences of the section being read were left out, by position.
std::vector<bool>& droppedInLoad() {
    static std::vector<bool> dropped;
    return dropped;
}
} // namespace

ZYRSequence* ZYRSequence::pcvOriginalPtr = nullptr;

ZYRSequence::ZYRSequence() {
    ivClassType = cvMiningClass;
}

ZYRSequence::ZYRSequence(short& rc, const std::string& name, ZYRMiningBase* base,
                         const std::vector<SeqElement>& elements, int stopOnFailure) {
    ivClassType = cvMiningClass;
    ivStopOnFailure = stopOnFailure;
    short largest = checkParameters(name, elements, stopOnFailure);
    if (largest < 0) {
        rc = ivRc = largest;
        return;
    }
    short step = replaceElements(elements);
    if (step < 0) {
        rc = ivRc = step;
        return;
    }
    ivName = name;
    pivMiningBase = base;
    ivResult.setMiningBase(base);
    const ZYR_PortState port = portOf(base);
    if (port == ZYR_PortImport) {
        ivImported = 1;
        ivImportName = ivName;
    }
    ivRc = 0;
    step = base == nullptr ? assignException(pcvException, -2, cvNoMiningBase)
                           : ZYRCreateElementWithName(base, *this, port);
    if (step < 0) {
        dropElements();
        pivMiningBase = nullptr;
        ivResult.setMiningBase(nullptr);
        ivName.clear();
        rc = ivRc = step;
        return;
    }
    largest = std::max(largest, step);
    step = ZYRSetChangeBit(base);
    rc = ivRc = step < 0 ? step : std::max(largest, step);
}

ZYRSequence::ZYRSequence(short& rc, ZYRMiningBase* base, std::istream& in) {
    ivClassType = cvMiningClass;
    ZYRData* input = nullptr;
    ZYRData* output = nullptr;
    short largest = loadCommon(in, base, input, output);
    if (largest < 0) {
        rc = ivRc = largest;
        return;
    }
    std::string line;
    std::getline(in, line);
    ivStopOnFailure = static_cast<int>(number(line));
    const ZYR_PortState port = portOf(base);
    if (port == ZYR_PortImport) {
        ivImported = 1;
        ivImportName = ivName;
    }
    ivRc = 0;
    const short step = base == nullptr ? assignException(pcvException, -2, cvNoMiningBase)
                                       : ZYRCreateElementWithName(base, *this, port);
    if (step < 0) {
        pivMiningBase = nullptr;
        ivResult.setMiningBase(nullptr);
        ivName.clear();
        rc = ivRc = step;
        return;
    }
    rc = ivRc = std::max(largest, step);
}

ZYRSequence::~ZYRSequence() {
    Pattern::destroy(*this);
    dropElements();
}

void ZYRSequence::deleteUseRelations() {
    dropElements();
}

void ZYRSequence::dropElements() {
    for (InternalSeqElement& element : ivElements)
        delete element.useRel;
    ivElements.clear();
}

ZYRSettings* ZYRSequence::settingsOf(const InternalSeqElement& element) {
    if (element.useRel == nullptr)
        return nullptr;
    return static_cast<ZYRSettings*>(element.useRel->getObject());
}

short ZYRSequence::createObject(const std::string& name, ZYRMiningBase* base,
                                const std::vector<SeqElement>& elements, int stopOnFailure,
                                ZYRSequence*& sequence) {
    return Pattern::createObject(sequence, name, base, elements, stopOnFailure);
}

short ZYRSequence::get(std::string& name, ZYRMiningBase*& base, std::vector<SeqElement>& elements,
                       int& stopOnFailure) const {
    name = ivName;
    base = pivMiningBase;
    stopOnFailure = ivStopOnFailure;
    return getSeqElements(elements);
}

short ZYRSequence::getSeqElements(std::vector<SeqElement>& elements) const {
    try {
        elements.clear();
        for (const InternalSeqElement& element : ivElements)
            elements.push_back(SeqElement{settingsOf(element), element.enabled});
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -3, &e);
    }
}

short ZYRSequence::replaceElements(const std::vector<SeqElement>& elements) {
    std::vector<InternalSeqElement> made;
    try {
        made.reserve(elements.size());
        for (const SeqElement& element : elements) {
            ZYRUseRel* relation =
                ZYRUseRelT<ZYRSequence>::create(this, static_cast<void*>(element.settings));
            if (relation == nullptr)
                throw std::bad_alloc();
            made.push_back(InternalSeqElement{relation, element.enabled});
        }
    } catch (const std::exception& e) {
        for (InternalSeqElement& element : made)
            delete element.useRel;
        return assignException(pcvException, -3, &e);
    }
    dropElements();
    ivElements = std::move(made);
    return 0;
}

short ZYRSequence::checkRc() {
    return Pattern::checkRc(*this);
}

short ZYRSequence::checkParameters(const std::string& name, const std::vector<SeqElement>& elements,
                                   int) {
    if (name.empty())
        return assignException(pcvException, -1, cvEmptyName);
    if (elements.empty())
        return assignException(pcvException, 1, cvNoElements, name);
    std::vector<const ZYRSettings*> seen{this};
    short rc = 0;
    for (size_t i = 0; i < elements.size(); ++i) {
        const ZYRSettings* settings = elements[i].settings;
        if (settings == nullptr)
            return assignException(pcvException, -1, cvNullElement, std::to_string(i + 1), name);
        if (std::find(seen.begin(), seen.end(), settings) != seen.end())
            return assignException(pcvException, -1, cvTwice, settings->getName(), name);
        seen.push_back(settings);
        if (settings->getClassType() == cvMiningClass) {
            rc = checkInternalSeqElements(static_cast<const ZYRSequence*>(settings), seen);
            if (rc < 0)
                return rc;
        }
    }
    return rc;
}

short ZYRSequence::checkInternalSeqElements(const ZYRSequence* sequence,
                                            std::vector<const ZYRSettings*>& seen) const {
    if (sequence->ivElements.empty())
        return assignException(pcvException, 1, cvNoElements, sequence->getName());
    short rc = 0;
    for (size_t i = 0; i < sequence->ivElements.size(); ++i) {
        const ZYRSettings* settings = settingsOf(sequence->ivElements[i]);
        if (settings == nullptr)
            return assignException(pcvException, -1, cvNullElement, std::to_string(i + 1),
                                   sequence->getName());
        if (std::find(seen.begin(), seen.end(), settings) != seen.end())
            return assignException(pcvException, -1, cvTwice, settings->getName(),
                                   sequence->getName());
        seen.push_back(settings);
        if (settings->getClassType() == cvMiningClass) {
            rc = checkInternalSeqElements(static_cast<const ZYRSequence*>(settings), seen);
            if (rc < 0)
                return rc;
        }
    }
    return rc;
}

short ZYRSequence::update(const std::string& name, const std::vector<SeqElement>& elements,
                          int stopOnFailure) {
    short largest = checkParameters(name, elements, stopOnFailure);
    if (largest < 0)
        return largest;
    const std::string oldName = ivName;
    const bool renamed = name != oldName;
    if (renamed) {
        ZYRSequence* registered = nullptr;
        short rc = Pattern::getElement(pivMiningBase, oldName, registered);
        if (rc < 0)
            return rc;
        if (registered != nullptr && (rc = Pattern::deleteElement(pivMiningBase, this)) < 0)
            return rc;
        ivName = name;
        rc = Pattern::createElement(pivMiningBase, this);
        if (rc < 0) {
            // The refusal stays the session's exception.
            ZYRException* failure = pcvException;
            pcvException = nullptr;
            ivName = oldName;
            const short back = Pattern::createElement(pivMiningBase, this);
            ZYRException::clear(pcvException);
            pcvException = failure;
            return back < 0 ? -3 : rc;
        }
        largest = std::max(largest, rc);
    }
    const short rc = replaceElements(elements);
    if (rc < 0) {
        if (renamed) {
            ZYRException* failure = pcvException;
            pcvException = nullptr;
            const short out = Pattern::deleteElement(pivMiningBase, this);
            ivName = oldName;
            const short back = Pattern::createElement(pivMiningBase, this);
            ZYRException::clear(pcvException);
            pcvException = failure;
            if (out < 0 || back < 0)
                return -3;
        }
        return rc;
    }
    ivStopOnFailure = stopOnFailure;
    ivRc = largest;
    setUpdateMarks();
    return largest;
}

short ZYRSequence::setSeqElements(const std::vector<SeqElement>& elements) {
    short rc = checkRc();
    if (rc < 0)
        return rc;
    const short checked = checkParameters(ivName, elements, ivStopOnFailure);
    if (checked < 0)
        return checked;
    rc = replaceElements(elements);
    if (rc < 0)
        return rc;
    ivRc = std::max(rc, checked);
    setUpdateMarks();
    return ivRc;
}

short ZYRSequence::stopOnFailure(int flag) {
    const short rc = checkRc();
    if (rc < 0)
        return rc;
    ivStopOnFailure = flag;
    setUpdateMarks();
    return rc;
}

short ZYRSequence::originalPtr(ZYRSequence*& registered, ZYRException*& holder,
                               int mustExist) const {
    return Pattern::originalPtr(*this, registered, holder, mustExist);
}

short ZYRSequence::getElement(ZYRMiningBase* base, ZYRSequence*& sequence) const {
    return Pattern::getElement(base, ivName, sequence);
}

short ZYRSequence::createElement(ZYRMiningBase* base) {
    return Pattern::createElement(base, this);
}

short ZYRSequence::deleteElement(ZYRMiningBase* base) {
    return Pattern::deleteElement(base, this);
}

short ZYRSequence::deleteObject() {
    short rc = checkRc();
    if (rc < 0)
        return rc;
    if (!ivOutermostSequence.empty())
        return assignException(pcvException, -2, cvInRun, ivName, ivOutermostSequence);
    if (pivJob != nullptr)
        return assignException(pcvException, -2, cvHasJob, ivName);
    rc = originalPtr(pcvOriginalPtr, pcvException, 1);
    ZYRSequence* registered = pcvOriginalPtr;
    if (registered == nullptr) {
        pcvOriginalPtr = nullptr;
        delete this;
        return rc;
    }
    ZYRTypedPointer::Type user = ZYRTypedPointer::cvNoType;
    if (ZYRUseRel::isReferenced(static_cast<void*>(registered), user)) {
        pcvOriginalPtr = nullptr;
        return assignException(pcvException, -2, Pattern::usedMessage(user), ivName);
    }
    ZYRResult* result = registered->getResultPointer();
    const std::string file = result->getFileName();
    short removed = result->deleteAuxFiles();
    if (removed >= 0 && !file.empty())
        removed = ZYRResult::deleteResultFiles(file, 1);
    if (removed < 0) {
        pcvOriginalPtr = nullptr;
        return removed;
    }
    delete registered;
    if (registered != this)
        delete this;
    pcvOriginalPtr = nullptr;
    return rc;
}

short ZYRSequence::setResultName(const std::string&, int) {
    return assignException(pcvException, -2, cvNotForSequences);
}

short ZYRSequence::optimizeForTime(int) {
    return assignException(pcvException, 1, cvNotForSequences);
}

// --- mining-base text ---

short ZYRSequence::save(std::ostream&) {
    return -2;
}

short ZYRSequence::saveWithoutElements(std::ostream& out) {
    const short rc = saveCommon(out);
    if (rc < 0)
        return rc;
    out << ivStopOnFailure << '\n';
    return rc;
}

short ZYRSequence::saveElements(std::ostream& out) {
    out << ivName << '\n' << ivElements.size() << '\n';
    for (const InternalSeqElement& element : ivElements) {
        const ZYRSettings* settings = settingsOf(element);
        out << (settings != nullptr ? settings->getName() : std::string()) << '\n'
            << (settings != nullptr ? settings->getClassType() : 0) << '\n'
            << element.enabled << '\n';
    }
    return 0;
}

short ZYRSequence::load(std::istream& in, ZYRMiningBase* base, long position, long count) {
    std::vector<bool>& dropped = droppedInLoad();
    if (position == 1)
        dropped.assign(static_cast<size_t>(std::max(count, 0L)), false);
    short largest = 0;
    short rc = 0;
    auto* made = new (std::nothrow) ZYRSequence(rc, base, in);
    if (made == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    if (rc < 0) {
        // Left out: the load goes on and warns, so that the next save does
        // not lose it without a word.
        delete made;
        if (position >= 1 && position <= static_cast<long>(dropped.size()))
            dropped[static_cast<size_t>(position - 1)] = true;
        largest = 1;
    } else {
        largest = rc;
    }
    if (position != count)
        return largest;

    // The element lists of every sequence of the section, in the order of
    // their object parts.
    std::string line;
    for (long list = 1; list <= count; ++list) {
        std::string name;
        std::getline(in, name);
        std::getline(in, line);
        const long elements = number(line);
        const bool skip =
            list <= static_cast<long>(dropped.size()) && dropped[static_cast<size_t>(list - 1)];
        if (skip) {
            // Three lines an element, up to the end of the file: a damaged
            // count cannot make the skip run on past it.
            for (long e = 0; e < elements && in; ++e)
                for (int part = 0; part < 3; ++part)
                    std::getline(in, line);
            continue;
        }
        ZYRSequence* sequence = nullptr;
        rc = Pattern::getElement(base, name, sequence);
        if (rc < 0)
            return rc;
        if (sequence == nullptr)
            return assignException(pcvException, -2, cvNotFound, name);
        std::vector<InternalSeqElement> read;
        auto discard = [&read]() {
            for (InternalSeqElement& element : read)
                delete element.useRel;
        };
        for (long e = 0; e < elements; ++e) {
            std::string elementName;
            std::getline(in, elementName);
            std::getline(in, line);
            const auto cls = static_cast<ZYR_MiningClass>(number(line));
            std::getline(in, line);
            const int enabled = static_cast<int>(number(line));
            ZYRMiningClass* found = nullptr;
            rc = ZYRGetElement(base, elementName, cls, found);
            auto* settings = dynamic_cast<ZYRSettings*>(found);
            if (rc >= 0 && settings == nullptr)
                rc = assignException(pcvException, -2, cvNotFound, elementName);
            ZYRUseRel* relation = nullptr;
            if (rc >= 0) {
                relation = ZYRUseRelT<ZYRSequence>::create(sequence, static_cast<void*>(settings));
                if (relation == nullptr)
                    rc = assignException(pcvException, -3, cvNoMemory);
            }
            if (rc < 0) {
                discard();
                return rc;
            }
            try {
                read.push_back(InternalSeqElement{relation, enabled});
            } catch (const std::exception& ex) {
                delete relation;
                discard();
                return assignException(pcvException, -3, &ex);
            }
        }
        sequence->dropElements();
        sequence->ivElements = std::move(read);
    }
    dropped.clear();
    return largest;
}

// --- diagnostic dump ---

std::ostream& operator<<(std::ostream& out, const ZYRSequence& s) {
    out << "object validity (ivRc)        : " << s.ivRc << '\n'
        << "object name                   : " << s.ivName << '\n'
        << "comment on object             : " << s.ivComment.getText() << '\n'
        << "imported (1=y, 0=n)           : " << s.ivImported << '\n'
        << "imported from original name   : " << s.ivImportName << '\n'
        << "created                       : " << s.ivCreated.asString() << '\n'
        << "last updated                  : " << s.ivModified.asString() << '\n'
        << "class type                    : " << s.ivClassType << '\n'
        << "remote job? (1=y, 0=n)        : " << (s.pivJob != nullptr ? 1 : 0) << '\n'
        << "output data updated           : " << s.ivOutputDataUpdated << '\n'
        << "settings options              : " << s.ivOptions.getText() << '\n';
    for (int i = 0; i < 3; ++i)
        out << "reserved                      : " << '\n';
    out << "last exit code                : " << s.ivLastExitCode << '\n'
        << "last message file name        : " << s.ivLastMsgFileName << '\n'
        << "status file name              : " << s.ivStatusFileName << '\n'
        << "number of processes to start  : " << s.ivNbProcessesToStart << '\n'
        << "outermost sequence object     : " << s.ivOutermostSequence << '\n';
    for (int i = 0; i < 2; ++i)
        out << "reserved                      : " << '\n';
    out << "stop on failure? (1=y, 0=n)   : " << s.ivStopOnFailure << '\n'
        << "# of seq elements             : " << s.ivElements.size() << '\n';
    for (const ZYRSequence::InternalSeqElement& element : s.ivElements) {
        const ZYRSettings* settings = ZYRSequence::settingsOf(element);
        out << "  Settings name               : "
            << (settings != nullptr ? settings->getName() : std::string()) << '\n'
            << "  Enable for start? (1=y, 0=n): " << element.enabled << '\n';
    }
    out << '\n';
    return out;
}

// --- registration ---

void ZYRDelete(ZYRSequence* sequence) {
    delete sequence;
}

namespace {
short synchronousStartHook(ZYRSettings& settings, long traceLevel) {
    return static_cast<ZYRSequence&>(settings).synchronousStart(traceLevel, {}, "", "");
}
} // namespace

void ZYRSequence::registerLoaders() {
    ZYRRegisterSectionLoader(
        cvMiningClass, [](std::istream& in, ZYRMiningBase* base, const std::string&, long position,
                          long count) { return load(in, base, position, count); });
    ZYRTypedPointer::registerDeleter(ZYRTypedPointerType<ZYRSequence>::value, [](void* object) {
        ZYRDelete(static_cast<ZYRSequence*>(object));
    });
    ZYRSettings::registerSynchronousStart(synchronousStartHook);
}

namespace {
struct Registration {
    Registration() { ZYRSequence::registerLoaders(); }
};
const Registration cvRegistration;
} // namespace
