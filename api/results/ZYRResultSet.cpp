// Result sets: creation, renaming, deletion with their results, moving and
// copying results between sets, and the mining-base text in the current
// and the old format.
#include "api/results/ZYRResultSet.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/results/ZYRResult.h"
#include "api/results/ZYRResultInternal.h"

#include <cstdlib>
#include <exception>
#include <istream>
#include <new>
#include <ostream>
#include <vector>

using namespace zyrres;

// Groups results under names that are unique within the group, keeps the group registered in a
// mining base, and reads and writes it as text. The static functions build a set through a
// constructor that reports by rc, and delete it again when rc is negative. ivRc keeps that
// outcome: get, deleteObject and checkRc refuse a set where it is negative, and the destructor
// then leaves the mining base alone. A rename takes the set out of the mining base, changes ivName
// and registers it again. Results die with their set unless they were moved elsewhere first.
ZYRResultSet::ZYRResultSet() {
    ivRc = 0;
    ivClassType = cvMiningClass;
}

// rc and ivRc end with the same value. A refused name leaves ivName empty and nothing registered,
// so the failed object can be deleted without touching a set that is already listed.
ZYRResultSet::ZYRResultSet(short& rc, std::string name, ZYRMiningBase* miningBase)
    : ZYRResultSet() {
    pivMiningBase = miningBase;
    rc = checkNewName(name);
    if (rc >= 0) {
        ivName = name;
        rc = createElement(miningBase);
    }
    if (rc >= 0)
        setUpdateMarks();
    ivRc = rc;
}

// Reads the head, a line with the number of results, then that many result texts. Registration
// comes last, so a text that breaks off halfway leaves no partly filled set in the mining base.
ZYRResultSet::ZYRResultSet(short& rc, ZYRMiningBase* miningBase, std::istream& in)
    : ZYRResultSet() {
    pivMiningBase = miningBase;
    loadBasic(in);
    std::string line;
    std::getline(in, line);
    // A stream that failed while the head was read makes getline fail too, so this one test covers
    // the head and the count line.
    if (in.fail()) {
        rc = assignException(pcvException, -2, cvUnreadableSection, std::to_string(cvMiningClass),
                             ZYRMiningBaseName(miningBase));
        ivRc = rc;
        return;
    }
    const long count = std::strtol(line.c_str(), nullptr, 10);
    short last = 0;
    rc = 0;
    for (long i = 0; i < count; ++i) {
        ZYRResult* result = nullptr;
        last = ZYRResult::readOne(in, miningBase, 1, result);
        if (last < 0) {
            rc = last;
            break;
        }
        // A placeholder text reads without error but yields no result. It still uses up one of the
        // counted entries: a count of 2 followed by two placeholders gives an empty set.
        if (result == nullptr)
            continue;
        const std::string name = result->getName();
        // emplace leaves the map unchanged when the name is already there. The second result then
        // belongs to nobody, so it is deleted here, after giving up its stored file, and the whole
        // reading fails with -1.
        if (!ivResults.emplace(name, result).second) {
            result->disownStoredFile();
            delete result;
            rc = assignException(pcvException, -1, cvNameInSet, name);
            break;
        }
        result->pivResultSet = this;
    }
    if (rc >= 0) {
        ZYR_PortState port = ZYR_PortNormal;
        ZYRQueryPortState(miningBase, port);
        // The name read from the text is recorded before the set is passed on for registration.
        if (port == ZYR_PortImport) {
            ivImported = 1;
            ivImportName = ivName;
        }
        rc = ZYRCreateElementWithName(miningBase, *this, port);
        if (rc == 0)
            rc = last;
    }
    // Covers a failed result text, a duplicate name and a failed registration alike. It has to run
    // before the caller deletes the set, because the destructor deletes results without disowning
    // their files.
    if (rc < 0)
        dropResults();
    ivRc = rc;
}

ZYRResultSet::~ZYRResultSet() {
    KeepException keep;
    // Destroying a result takes it out of its set, which would invalidate an iterator running over
    // ivResults. The deletes therefore work from a copy of the pointers.
    std::vector<ZYRResult*> snapshot;
    for (const auto& [name, result] : ivResults)
        snapshot.push_back(result);
    for (ZYRResult* result : snapshot)
        delete result;
    ivResults.clear();
    // A set destroyed outside deleteObject leaves the mining base too.
    if (pivMiningBase != nullptr && ivRc >= 0 && !ivName.empty()) {
        ZYRResultSet* registered = nullptr;
        ZYRGetElement(pivMiningBase, ivName, registered);
        // Another set may be registered under the same name, so the pointer is compared and not
        // just the name. After deleteObject has already unregistered this set, the lookup no
        // longer finds it and nothing is removed twice.
        if (registered == this)
            ::deleteElement(pivMiningBase, this);
    }
}

// The pointer must match as well as the name, so a result that merely shares its name with a
// listed one cannot push that one out. An unknown name changes nothing.
void ZYRResultSet::eraseResult(const std::string& name, const ZYRResult* result) {
    auto found = ivResults.find(name);
    if (found != ivResults.end() && found->second == result)
        ivResults.erase(found);
}

void ZYRResultSet::dropResults() {
    // All results are disowned before the first one is deleted, since it is their destruction that
    // could otherwise hand a stored file over for removal.
    for (const auto& [name, result] : ivResults)
        result->disownStoredFile();
    std::vector<ZYRResult*> snapshot;
    for (const auto& [name, result] : ivResults)
        snapshot.push_back(result);
    for (ZYRResult* result : snapshot)
        delete result;
    ivResults.clear();
}

// set is null on each failing path, even if the caller passed in a pointer to another set. With no
// memory the constructor does not run and rc is still 0, so the null test has to come before the
// test of rc.
short ZYRResultSet::createObject(std::string name, ZYRMiningBase* miningBase, ZYRResultSet*& set) {
    set = nullptr;
    short rc = 0;
    auto* made = new (std::nothrow) ZYRResultSet(rc, name, miningBase);
    if (made == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    if (rc < 0) {
        delete made;
        return rc;
    }
    set = made;
    return rc;
}

short ZYRResultSet::load(std::istream& in, ZYRMiningBase* miningBase) {
    short rc = 0;
    auto* set = new (std::nothrow) ZYRResultSet(rc, miningBase, in);
    if (set == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    // On success the pointer is dropped on purpose: the set is registered by then and is reached
    // through getElement.
    if (rc < 0)
        delete set;
    return rc;
}

// The text starts with the number of sets; each set follows as its name, its number of results and
// the results. The first negative rc ends the loop, and sets made before it stay in the mining
// base.
short ZYRResultSet::loadV1(ZYRIFStream& in, ZYRMiningBase* miningBase) {
    std::string line;
    std::getline(in, line);
    const long sets = std::strtol(line.c_str(), nullptr, 10);
    short rc = 0;
    for (long s = 0; s < sets && rc >= 0; ++s) {
        std::string name;
        std::getline(in, name);
        std::getline(in, line);
        const long count = std::strtol(line.c_str(), nullptr, 10);
        // Results are read before their set exists and wait here. If one of them cannot be read,
        // no set is created and those already read are discarded below.
        std::vector<ZYRResult*> waiting;
        short read = 0;
        for (long i = 0; i < count; ++i) {
            ZYRResult* result = nullptr;
            read = ZYRResult::loadV1(in, miningBase, result);
            if (read < 0)
                break;
            waiting.push_back(result);
        }
        ZYRResultSet* set = nullptr;
        if (read >= 0)
            rc = createObject(name, miningBase, set);
        else
            rc = read;
        for (ZYRResult* result : waiting) {
            if (rc == 0 && set != nullptr &&
                set->ivResults.emplace(result->getName(), result).second) {
                result->pivResultSet = set;
                continue;
            }
            // The set could not take it: its data file is left alone.
            result->disownStoredFile();
            delete result;
        }
    }
    return rc;
}

short ZYRResultSet::getElement(ZYRMiningBase* miningBase, std::string name, ZYRResultSet*& set) {
    set = nullptr;
    if (miningBase == nullptr)
        return assignException(pcvException, -2, cvNoMiningBase);
    return ZYRGetElement(miningBase, name, set);
}

// The caller gets a copy of the map, but the pointers in it still belong to the set and end with
// it. Copying the name and the map can throw, hence the try.
short ZYRResultSet::get(std::string& name, std::map<std::string, ZYRResult*>& results,
                        ZYRMiningBase*& miningBase) {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidSet);
    try {
        name = ivName;
        results = ivResults;
        miningBase = pivMiningBase;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
    return ivRc;
}

short ZYRResultSet::update(std::string newName) {
    short rc = checkNewName(newName);
    if (rc < 0)
        return rc;
    if (newName == ivName) {
        setUpdateMarks();
        ivRc = 0;
        return 0;
    }
    // The old registration goes before ivName changes, as the set is listed under its old name
    // until then.
    const short removed = deleteElement(pivMiningBase);
    if (removed < 0)
        return removed;
    const std::string old = ivName;
    ivName = newName;
    rc = createElement(pivMiningBase);
    if (rc < 0) {
        // The new name was refused, for instance because another set has it. The old name is put
        // back and registered again, and the caller gets the first failure; -3 means that even
        // this did not work and the set is listed nowhere.
        ivName = old;
        KeepException keep;
        if (createElement(pivMiningBase) < 0)
            return -3;
        return rc;
    }
    setUpdateMarks();
    // A warning from either step survives: removed 1 and rc 0 give 1.
    ivRc = rc != 0 ? rc : removed;
    return ivRc;
}

// Once past the first test the object is gone when this returns, even with a negative rc, so the
// caller must not use the pointer again. A set refused by that test stays alive.
short ZYRResultSet::deleteObject() {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidSet);
    if (pivMiningBase != nullptr) {
        ZYR_PortState port = ZYR_PortNormal;
        ZYRQueryPortState(pivMiningBase, port);
        // Files are queued while the results still exist, because their names come from them.
        // Pending results, those not yet saved, are left out: their files go when the results are
        // destroyed.
        if (port != ZYR_PortSaveAsWithoutResults)
            for (const auto& [name, result] : ivResults)
                if (result->getPending() == 0)
                    ZYRAddDeletedResultFile(*pivMiningBase, result->getName().empty() ? 1 : 0,
                                            result->getFileName());
    }
    const short rc = deleteElement(pivMiningBase);
    if (rc >= 0)
        setUpdateMarks();
    delete this;
    return rc;
}

short ZYRResultSet::checkRc() {
    if (ivRc >= 0)
        return 0;
    return assignException(pcvException, -2, cvInvalidSet, ivName);
}

short ZYRResultSet::save(std::ostream& out) {
    saveBasic(out);
    out << ivResults.size() << '\n';
    // The map is ordered, so results are written by name, whatever order they were added in. The
    // first result that does not return 0, a warning included, stops the writing.
    for (const auto& [name, result] : ivResults) {
        const short rc = result->save(out);
        if (rc != 0)
            return rc;
    }
    return 0;
}

// The order of the checks decides the message: unknown target set, then new name taken there, then
// source missing here. target stays null until all three have passed.
short ZYRResultSet::checkParameters(std::string resultName, std::string newName,
                                    std::string targetSetName, ZYRResultSet*& target) {
    target = nullptr;
    ZYRResultSet* found = nullptr;
    const short rc = getElement(pivMiningBase, targetSetName, found);
    if (rc < 0)
        return rc;
    if (found == nullptr)
        return assignException(pcvException, -1, cvNoSuchSet, targetSetName);
    if (found->ivResults.count(newName) != 0)
        return assignException(pcvException, -1, cvNameInSet, newName);
    if (ivResults.count(resultName) == 0)
        return assignException(pcvException, -1, cvNotInSet, resultName);
    target = found;
    return rc;
}

short ZYRResultSet::moveResult(std::string resultName, std::string newName,
                               std::string targetSetName) {
    short rc = checkNewName(newName);
    if (rc < 0)
        return rc;
    ZYRResultSet* target = nullptr;
    rc = checkParameters(resultName, newName, targetSetName, target);
    if (rc < 0)
        return rc;
    // checkParameters has shown that the name is listed; otherwise operator[] would insert a null
    // entry.
    ZYRResult* result = ivResults[resultName];
    // All or nothing: the result goes into the target under its new name,
    // then leaves this set.
    try {
        target->ivResults.emplace(newName, result);
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
    ivResults.erase(resultName);
    // Only the name changes; the data file keeps its path.
    result->ivName = newName;
    result->setResultSetPointer(target);
    setUpdateMarks();
    return rc;
}

short ZYRResultSet::copyResult(std::string resultName, std::string newName,
                               std::string targetSetName) {
    ZYRResultSet* target = nullptr;
    short rc = checkParameters(resultName, newName, targetSetName, target);
    if (rc < 0)
        return rc;
    ZYRResult* source = ivResults[resultName];
    // The constructor gets the target by name and enters the copy there itself, so there is no
    // emplace here. A copy that failed is deleted and the target stays as it was.
    auto* copy = new (std::nothrow) ZYRResult(rc, newName, *source, targetSetName);
    if (copy == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    if (rc < 0) {
        delete copy;
        return rc;
    }
    setUpdateMarks();
    return rc;
}

short ZYRResultSet::createElement(ZYRMiningBase* miningBase) {
    if (miningBase == nullptr)
        return assignException(pcvException, -2, cvNoMiningBase);
    // The leading :: is needed: inside the class the plain name finds this member function and
    // hides the global one.
    return ::createElement(miningBase, this);
}

short ZYRResultSet::deleteElement(ZYRMiningBase* miningBase) {
    if (miningBase == nullptr)
        return assignException(pcvException, -2, cvNoMiningBase);
    return ::deleteElement(miningBase, this);
}
