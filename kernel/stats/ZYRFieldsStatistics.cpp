// ZYRFieldsStatistics: field statistics taken out of live fields, merged
// between tasks (with the switch of numeric fields to continuous treatment),
// copied back, and exchanged between the tasks of a run as result-body texts
// through the task network. The serial build has no exchanges: they answer
// as stubs, without a message.
#include "kernel/stats/ZYRFieldsStatistics.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/results/ZYRDBasicDescrStatsResult.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Holds the statistics of a set of fields in one owned result, whose continuous and discrete lists
// are paired by position when merging and by name when copied into live fields. A first-pass merge
// aligns both sides, moving numeric fields to continuous where the other side has done so, and
// then merges pair by pair. For the exchanges a result travels as text, lengths first, and is
// rebuilt by the buffer constructor. The exchanges are collective: root and other tasks must enter
// matching methods, and make the same network calls in the same order even after a local failure,
// or the remaining tasks would wait.
const char* text(const char* s) {
    return s != nullptr ? s : "";
}

// The returned string is a temporary: asD(x).c_str() stays valid until the end of the full
// expression, long enough for a message call but not for storing the pointer.
std::string asD(long value) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%d", static_cast<int>(value));
    return buf;
}

// A null name matches nothing, not even another null name.
bool sameName(const char* a, const char* b) {
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// A null list counts as empty, so loops bounded by this need no check of their own.
template <class T> long countOf(const ZYRArray<T>* list) {
    return list != nullptr ? list->numberOfElements() : 0;
}

int firstPassFlag(const ZYRNumericField* field) {
    const ZYRContinuousStatistics* s =
        field != nullptr ? field->getContinuousStatistics() : nullptr;
    return s != nullptr ? s->isFreqInFirstPass() : 0;
}

// The statistics of continuous field j take flag j of the flag list.
void restoreFirstPassFlag(const ZYRNumericField* field, const ZYRArray<long>* flags, long j) {
    ZYRContinuousStatistics* s = field != nullptr ? field->getContinuousStatistics() : nullptr;
    // A missing or shorter flag list leaves the flag of the field as it is.
    if (s != nullptr && flags != nullptr && j < flags->numberOfElements()) {
        s->setFreqInFirstPass(static_cast<int>(flags->get(j)));
    }
}

} // namespace

ZYRFieldsStatistics::ZYRFieldsStatistics() = default;

// Takes the statistics out of live fields. If initialize fails, the result is dropped and the code
// is kept in ivBuildRc, so the reason outlives the result.
ZYRFieldsStatistics::ZYRFieldsStatistics(short& rc, const ZYRArray<ZYRNumericField*>* numericFields,
                                         const ZYRArray<ZYRField*>* fields) {
    pivResult = new ZYRDBasicDescrStatsResult();
    ZYRArray<long> flags(0, countOf(numericFields));
    for (long k = 0; k < countOf(numericFields); ++k) {
        // Parallel to the list that initialize keeps, which drops null entries.
        if (numericFields->get(k) != nullptr) {
            // For the fields A, null, B the list gets two flags, A's and B's. A slot for the null
            // would shift B's flag by one.
            flags.addAsLast(firstPassFlag(numericFields->get(k)));
        }
    }
    rc = pivResult->initialize(numericFields, fields, &flags, nullptr);
    if (rc < 0) {
        delete pivResult;
        pivResult = nullptr;
        ivBuildRc = rc;
    }
}

ZYRFieldsStatistics::ZYRFieldsStatistics(short& rc, const char* buffer) {
    rc = loadFromBuffer(buffer);
    // The flags arrive as a list of their own beside the continuous fields and are put back into
    // each field's statistics. The lists are read only after a successful load.
    if (rc >= 0) {
        for (long j = 0; j < numberOfContinuousFields(); ++j) {
            restoreFirstPassFlag(getContinuousFields()->get(j), getContinuousFlags(), j);
        }
    }
    // A result that stopped half-way is no statistics.
    if (rc < 0) {
        delete pivResult;
        pivResult = nullptr;
        ivBuildRc = rc;
    }
}

ZYRFieldsStatistics::~ZYRFieldsStatistics() {
    delete pivResult;
}

// Creates the result when there is none and otherwise loads into the present one. After a failure
// the result stays in place; the buffer constructor is the caller that discards it.
short ZYRFieldsStatistics::loadFromBuffer(const char* buffer) {
    if (pivResult == nullptr) {
        pivResult = new ZYRDBasicDescrStatsResult();
    }
    return pivResult->loadFromBuffer(buffer);
}

// Without a result this succeeds with a null buffer and length 0. Otherwise the caller takes over
// the buffer and releases it with delete[], as OwnText does.
short ZYRFieldsStatistics::saveToBuffer(char*& buffer, long& length) const {
    buffer = nullptr;
    length = 0;
    if (pivResult == nullptr) {
        return 0;
    }
    return pivResult->saveToBuffer(buffer, length);
}

// This and the accessors below answer 0 or null without a result, so callers can loop over the
// counts without testing for one.
long ZYRFieldsStatistics::numberOfContinuousFields() const {
    return pivResult != nullptr ? pivResult->numberOfContinuousFields() : 0;
}

long ZYRFieldsStatistics::numberOfDiscreteFields() const {
    return pivResult != nullptr ? pivResult->numberOfDiscreteFields() : 0;
}

const ZYRArray<ZYRNumericField*>* ZYRFieldsStatistics::getContinuousFields() const {
    return pivResult != nullptr ? pivResult->getContinuousFields() : nullptr;
}

const ZYRArray<ZYRField*>* ZYRFieldsStatistics::getDiscreteFields() const {
    return pivResult != nullptr ? pivResult->getDiscreteFields() : nullptr;
}

const ZYRArray<long>* ZYRFieldsStatistics::getContinuousFlags() const {
    return pivResult != nullptr ? pivResult->getContinuousIndicators() : nullptr;
}

// --- Merging -----------------------------------------------------------------

void ZYRFieldsStatistics::moveToContinuous(ZYRFieldsStatistics& other) {
    if (pivResult == nullptr || pivResult->getDiscreteFields() == nullptr ||
        other.getContinuousFields() == nullptr) {
        return;
    }
    ZYRArray<ZYRField*>& discrete = pivResult->discreteFieldsForMerge();
    const ZYRArray<ZYRNumericField*>* theirs = other.getContinuousFields();
    for (long k = 0; k < discrete.numberOfElements(); ++k) {
        ZYRField* d = discrete.get(k);
        // Only numeric kinds can be treated as continuous; other fields stay discrete even if a
        // name matches.
        if (d == nullptr ||
            (d->getFieldType() != ZYR_FT_NUMERIC && d->getFieldType() != ZYR_FT_DISCRETE_NUMERIC)) {
            continue;
        }
        long j = -1;
        for (long i = 0; i < theirs->numberOfElements(); ++i) {
            if (theirs->get(i) != nullptr && sameName(theirs->get(i)->getName(), d->getName())) {
                j = i;
                break;
            }
        }
        if (j < 0) {
            continue;
        }
        ZYRNumericField* numeric = d->castNumeric();
        numeric->forceContinuous();
        ZYRMsg::exception(0, 0, 2092, text(d->getName()));
        // The slot is set to null rather than removed, so that k still addresses the right entry;
        // the gaps are closed after the loop.
        discrete.replaceAtPosition(k, nullptr);
        // mergeWith pairs continuous fields by position, so the field goes where the other side
        // has it, and its flag goes to the same place in the parallel list. The flag is read after
        // forceContinuous, so it describes the continuous statistics.
        pivResult->continuousFieldsForMerge().addAtPosition(j, numeric);
        pivResult->continuousIndicatorsForMerge().addAtPosition(j, firstPassFlag(numeric));
    }
    discrete.removeInitValues();
}

// The first pass merges continuous and discrete fields, the second only continuous ones whose flag
// is 0. The other object may be changed too, because its fields can be moved. An error can leave
// this object partly merged, so callers such as merge and mergeRegions then discard the result.
short ZYRFieldsStatistics::mergeWith(ZYRFieldsStatistics* other, int secondPass) {
    if (pivResult == nullptr) {
        return ZYRMsg::exception(-2, 0, 2057);
    }
    // Nothing to add counts as success, so null entries in a list of others do no harm.
    if (other == nullptr || other->pivResult == nullptr) {
        return 0;
    }
    if (!secondPass) {
        // Both directions are needed, as each side may have switched different fields. With A
        // discrete and B continuous here, and the reverse there, the first call makes this side A,
        // B; the second then inserts B at position 1 there, giving A, B as well.
        moveToContinuous(*other);
        other->moveToContinuous(*this);
        // Counted after the moves, which shorten the discrete lists; before them, sides that can
        // be merged could differ.
        long mine = numberOfDiscreteFields();
        long theirs = other->numberOfDiscreteFields();
        if (mine != theirs) {
            return ZYRMsg::exception(-2, 0, 2058, asD(mine).c_str(), asD(theirs).c_str());
        }
    }
    long mine = numberOfContinuousFields();
    long theirs = other->numberOfContinuousFields();
    if (mine != theirs) {
        return ZYRMsg::exception(-2, 0, 2059, asD(mine).c_str(), asD(theirs).c_str());
    }
    short rc = 0;
    const ZYRArray<long>* flags = pivResult->getContinuousIndicators();
    for (long k = 0; k < mine; ++k) {
        ZYRNumericField* here = pivResult->getContinuousFields()->get(k);
        const ZYRNumericField* there = other->getContinuousFields()->get(k);
        if (here == nullptr || there == nullptr) {
            continue;
        }
        // In the second pass only the buckets that it collected are merged.
        if (secondPass && flags != nullptr && flags->get(k) != 0) {
            continue;
        }
        rc = here->mergeWith(*there, secondPass ? 1 : 0);
        if (rc < 0) {
            return rc;
        }
    }
    // Discrete fields were merged in full in the first pass; merging them again would count them
    // twice.
    if (secondPass) {
        return rc;
    }

    ZYRArray<ZYRField*>& discrete = pivResult->discreteFieldsForMerge();
    const ZYRArray<ZYRField*>* otherDiscrete = other->getDiscreteFields();
    // Number of fields taken out of this side's discrete list so far; the other list keeps its
    // length. With A, B, C on both sides and B switched at j = 1, C is at j = 2 there and at 2 - 1
    // = 1 here.
    long moved = 0;
    for (long j = 0; j < countOf(otherDiscrete); ++j) {
        ZYRField* here = discrete.get(j - moved);
        const ZYRField* there = otherDiscrete->get(j);
        if (here == nullptr || there == nullptr) {
            continue;
        }
        rc = here->mergeWith(*there);
        if (rc < 0) {
            return rc;
        }
        // Each side may be within the limit while the union of their values exceeds it. Fields of
        // type ZYR_FT_DISCRETE_NUMERIC stay discrete however many values they have.
        if (here->getFieldType() == ZYR_FT_NUMERIC &&
            here->getNbValues() > ZYRField::cvMaxNbOfNumericValues) {
            ZYRNumericField* numeric = here->castNumeric();
            numeric->forceContinuous();
            ZYRMsg::exception(0, 0, 2089, text(here->getName()),
                              asD(ZYRField::cvMaxNbOfNumericValues).c_str());
            discrete.removeAtPosition(j - moved);
            // Appended after the continuous loop has run, so the field is not merged twice. A
            // later mergeWith finds it here by name and moves the other side's field to the same
            // position.
            pivResult->continuousFieldsForMerge().addAsLast(numeric);
            pivResult->continuousIndicatorsForMerge().addAsLast(firstPassFlag(numeric));
            ++moved;
        }
    }
    return rc;
}

short ZYRFieldsStatistics::merge(const ZYRArray<ZYRFieldsStatistics*>* others, int secondPass) {
    if (pivResult == nullptr) {
        return ZYRMsg::exception(-2, 0, 2057);
    }
    short rc = 0;
    for (long k = 0; k < countOf(others); ++k) {
        rc = mergeWith(others->get(k), secondPass);
        if (rc < 0) {
            // Some fields may already contain the other task's counts, so the whole result is
            // given up. Later calls then report 2057.
            delete pivResult;
            pivResult = nullptr;
            return rc;
        }
    }
    return rc;
}

// --- Copy into the live fields -------------------------------------------

short ZYRFieldsStatistics::updateFields(const ZYRArray<ZYRField*>* fields) {
    // updateFields2 removes each field it has matched, so it works on a copy of the pointer list
    // and the caller's list stays whole.
    ZYRArray<ZYRField*> copy(nullptr, countOf(fields));
    copy.append(fields);
    return updateFields2(&copy);
}

// Numeric fields come first in the joined list and so win when a name occurs in both lists.
short ZYRFieldsStatistics::updateFields(const ZYRArray<ZYRNumericField*>* numericFields,
                                        const ZYRArray<ZYRField*>* fields) {
    ZYRArray<ZYRField*> all(nullptr, countOf(numericFields) + countOf(fields));
    for (long k = 0; k < countOf(numericFields); ++k) {
        all.addAsLast(numericFields->get(k));
    }
    all.append(fields);
    return updateFields2(&all);
}

// Matches held statistics to live fields by name. A failure returns at once, and fields handled
// before it keep their new statistics.
short ZYRFieldsStatistics::updateFields2(ZYRArray<ZYRField*>* fields) {
    if (pivResult == nullptr) {
        return ZYRMsg::exception(-2, 0, 2057);
    }
    long held = numberOfContinuousFields() + numberOfDiscreteFields();
    long live = countOf(fields);
    // Differing counts are reported but do not stop the copy. With 3 held and 5 live fields all 3
    // can still find their names; a held field without a live partner ends it with 2096.
    if (held != live) {
        ZYRMsg::exception(-2, 0, 2093, asD(held).c_str(), asD(live).c_str());
    }
    // The first live field of a name takes the statistics of that name.
    auto takeOut = [fields](const char* name) -> ZYRField* {
        for (long i = 0; i < countOf(fields); ++i) {
            ZYRField* f = fields->get(i);
            if (f != nullptr && sameName(f->getName(), name)) {
                // Taking the field out means that a second held field of the same name gets the
                // next live one, not this one again.
                fields->removeAtPosition(i);
                return f;
            }
        }
        return nullptr;
    };
    for (long k = 0; k < numberOfContinuousFields(); ++k) {
        const ZYRNumericField* c = pivResult->getContinuousFields()->get(k);
        if (c == nullptr) {
            continue;
        }
        // Must come before setStatistics below, which hands these statistics, flag included, to
        // the live field.
        restoreFirstPassFlag(c, getContinuousFlags(), k);
        ZYRField* liveField = takeOut(c->getName());
        if (liveField == nullptr) {
            return ZYRMsg::exception(-2, 0, 2096, text(c->getName()));
        }
        // A live field still open to discrete treatment is switched first, so that it can take
        // continuous statistics; a field that is not numeric is refused with 2094.
        ZYR_FieldType type = liveField->getFieldType();
        if (type == ZYR_FT_DISCRETE_NUMERIC || type == ZYR_FT_NUMERIC) {
            liveField->castNumeric()->forceContinuous();
        } else if (type != ZYR_FT_CONTINUOUS) {
            return ZYRMsg::exception(-2, 0, 2094, text(c->getName()));
        }
        if (c->getContinuousStatistics() != nullptr) {
            liveField->castNumeric()->setStatistics(*c->getContinuousStatistics());
        }
    }
    for (long k = 0; k < numberOfDiscreteFields(); ++k) {
        ZYRField* d = pivResult->getDiscreteFields()->get(k);
        if (d == nullptr) {
            continue;
        }
        ZYRField* liveField = takeOut(d->getName());
        if (liveField == nullptr) {
            return ZYRMsg::exception(-2, 0, 2096, text(d->getName()));
        }
        if (liveField->getFieldType() != ZYR_FT_CONTINUOUS) {
            // Discrete counts are kept by dictionary index, so the value table has to come from
            // the same held field as the statistics.
            if (d->getHashTable() != nullptr) {
                liveField->updateHashTable(*d->getHashTable());
            }
            if (d->getDiscreteStatistics() != nullptr) {
                short rc = liveField->setStatistics(*d->getDiscreteStatistics());
                if (rc < 0) {
                    return rc;
                }
            }
            continue;
        }
        // The live field is already continuous while the held one is discrete. The held field
        // itself is switched, and its continuous statistics are copied; a type that cannot be
        // switched is refused with 2095.
        ZYR_FieldType type = d->getFieldType();
        if (type != ZYR_FT_CONTINUOUS && type != ZYR_FT_DISCRETE_NUMERIC &&
            type != ZYR_FT_NUMERIC) {
            return ZYRMsg::exception(-2, 0, 2095, text(d->getName()));
        }
        ZYRNumericField* numeric = d->castNumeric();
        numeric->forceContinuous();
        if (numeric->getContinuousStatistics() != nullptr) {
            liveField->castNumeric()->setStatistics(*numeric->getContinuousStatistics());
        }
    }
    return 0;
}

// --- Exchanges between tasks ---------------------------------------------

short ZYRFieldsStatistics::exceptionMessageMPI(int rc, int step) {
    return ZYRMsg::exception(-2, 0, 2185, asD(rc).c_str(), asD(step).c_str());
}

// Rebuilds the statistics of each task from its region and merges them in task order. The caller
// owns the returned object. Null with rc 0 means that no region held a text, and each caller
// decides whether that is an error.
ZYRFieldsStatistics* ZYRFieldsStatistics::mergeRegions(const char* all, const int* lengths,
                                                       int tasks, int skip, int pass, short& rc) {
    rc = 0;
    ZYRFieldsStatistics* merged = nullptr;
    long offset = 0;
    for (int t = 0; t < tasks; ++t) {
        long start = offset;
        // Advanced before the skip test, because a skipped region still takes up space. With
        // lengths 1, 5, 7 and skip 0, the texts start at 1 and 6.
        offset += lengths[t];
        // A task without statistics leaves an empty region.
        if (t == skip || lengths[t] <= 0) {
            continue;
        }
        // The regions follow each other without a separator; the copy gives the loader a text that
        // ends where the region ends.
        std::string region(all + start, static_cast<std::size_t>(lengths[t]));
        short lrc = 0;
        auto* loaded = new ZYRFieldsStatistics(lrc, region.c_str());
        if (lrc < 0 || !loaded->hasStatistics()) {
            delete loaded;
            delete merged;
            rc = lrc < 0 ? lrc : static_cast<short>(-2);
            return nullptr;
        }
        // The first loaded object becomes the one that collects the others, so it is not deleted
        // here.
        if (merged == nullptr) {
            merged = loaded;
            continue;
        }
        short mrc = merged->mergeWith(loaded, pass == 2 ? 1 : 0);
        delete loaded;
        if (mrc < 0) {
            delete merged;
            rc = mrc;
            return nullptr;
        }
    }
    return merged;
}

namespace {

// The exchanges only run in the build whose tasks talk to each other.
bool exchanges() {
    return ZYRDMPI::isParallelBuild();
}

// This task's buffer; a task whose buffer fails sends nothing and keeps the
// code for the agreement at the end.
struct OwnText {
    char* buffer = nullptr;
    int length = 0;
    short rc = 0;

    explicit OwnText(const ZYRFieldsStatistics* stats) {
        if (stats == nullptr) {
            return;
        }
        // No object at all means an empty text with rc 0; an object without a result passes on the
        // code of its failed construction.
        if (!stats->hasStatistics()) {
            rc = stats->buildCode();
            return;
        }
        long n = 0;
        rc = stats->saveToBuffer(buffer, n);
        // The network calls take int lengths, so a longer text cannot be announced and is treated
        // as a failure with length 0.
        if (rc < 0 || n > INT_MAX) {
            delete[] buffer;
            buffer = nullptr;
            rc = rc < 0 ? rc : static_cast<short>(-2);
            return;
        }
        length = static_cast<int>(n);
    }
    ~OwnText() { delete[] buffer; }
    // A copy would delete the same buffer a second time.
    OwnText(const OwnText&) = delete;
    OwnText& operator=(const OwnText&) = delete;
};

int worldSize() {
    return ZYRTaskGroup::world().size();
}

// Displacements as running sums. Texts of more than 2 GB in all cannot be
// received in one piece: the run stops on every task.
long displacements(const std::vector<int>& lengths, std::vector<int>& displs) {
    long total = 0;
    displs.assign(lengths.size(), 0);
    for (std::size_t t = 0; t < lengths.size(); ++t) {
        // The cast fits because every earlier round ended with total at most INT_MAX - 1. Lengths
        // 3, 0, 5 give the displacements 0, 3, 3 and the total 8.
        displs[t] = static_cast<int>(total);
        total += lengths[t] > 0 ? lengths[t] : 0;
        if (total > INT_MAX - 1) {
            ZYRFieldsStatistics::exceptionMessageMPI(ZYRDMPI::countErrorCode(), 0);
            ZYRDMPI::abort();
        }
    }
    return total;
}

} // namespace

ZYRFieldsStatistics* ZYRFieldsStatistics::gatherOnRoot(int root, int pass, short& rc) {
    if (!exchanges()) {
        rc = -2;
        return nullptr;
    }
    rc = 0;
    int tasks = worldSize();
    std::vector<int> lengths(static_cast<std::size_t>(tasks), 0);
    // The root does not send its own statistics but must still contribute, so it announces and
    // sends one NUL byte; mergeRegions skips that region.
    int one = 1;
    int mpirc = ZYRDMPI::gather(&one, sizeof one, lengths.data(), root);
    if (mpirc != 0) {
        rc = exceptionMessageMPI(mpirc, pass);
    }
    std::vector<int> displs;
    long total = displacements(lengths, displs);
    std::vector<char> all(static_cast<std::size_t>(total) + 1, '\0');
    char nul = '\0';
    // Runs even if the gather of the lengths failed, because the sending tasks enter both calls.
    // The first error code is kept.
    mpirc = ZYRDMPI::gatherv(&nul, 1, all.data(), lengths.data(), displs.data(), root);
    if (mpirc != 0 && rc == 0) {
        rc = exceptionMessageMPI(mpirc, pass);
    }
    if (rc < 0) {
        return nullptr;
    }
    return mergeRegions(all.data(), lengths.data(), tasks, root, pass, rc);
}

ZYRFieldsStatistics* ZYRFieldsStatistics::gatherMergeOtherStats(int root, int, int pass) {
    if (!exchanges()) {
        return nullptr;
    }
    short rc = 0;
    ZYRFieldsStatistics* merged = gatherOnRoot(root, pass, rc);
    // Pairs with the agreeStatus call in sendStatsToMaster and is therefore reached after a
    // failure too. A negative agreed code discards a result that was fine on this task.
    rc = ZYRDMPI::agreeStatus(rc);
    if (rc < 0) {
        delete merged;
        return nullptr;
    }
    // Null here can also mean that no other task had statistics; the caller owns a result that is
    // not null.
    return merged;
}

ZYRFieldsStatistics* ZYRFieldsStatistics::gatherMergeNewStatsFromSlaves(int root, int nSlaves,
                                                                        int pass) {
    if (!exchanges()) {
        return nullptr;
    }
    // The task count passed on is not used there; the number of regions comes from the world size.
    return gatherMergeOtherStats(root, nSlaves + 1, pass);
}

short ZYRFieldsStatistics::gatherMergeStatsFromSlaves(int root, int, int pass) {
    if (!exchanges()) {
        return -2;
    }
    short rc = 0;
    std::unique_ptr<ZYRFieldsStatistics> others(gatherOnRoot(root, pass, rc));
    // mergeWith would take a null pointer as success, so the case that no other task sent
    // statistics is turned into an error first.
    if (rc == 0 && !others) {
        rc = -2;
    }
    if (rc == 0) {
        rc = mergeWith(others.get(), pass == 2 ? 1 : 0);
    }
    return ZYRDMPI::agreeStatus(rc);
}

// Counterpart of gatherOnRoot. A task whose text failed sends length 0 and still makes every call;
// its code reaches the others through agreeStatus.
short ZYRFieldsStatistics::sendStatsToMaster(int root) {
    if (!exchanges()) {
        return -2;
    }
    OwnText own(this);
    short rc = own.rc;
    int mpirc = ZYRDMPI::gather(&own.length, sizeof own.length, nullptr, root);
    if (mpirc != 0) {
        rc = exceptionMessageMPI(mpirc, 0);
    }
    char none = '\0';
    // With a length of 0 the pointer is not read, but it still points to a real byte. This task
    // receives nothing, hence the null receive arguments.
    mpirc = ZYRDMPI::gatherv(own.buffer != nullptr ? own.buffer : &none, own.length, nullptr,
                             nullptr, nullptr, root);
    if (mpirc != 0 && rc == 0) {
        rc = exceptionMessageMPI(mpirc, 0);
    }
    return ZYRDMPI::agreeStatus(rc);
}

short ZYRFieldsStatistics::broadcastMergedStats(int root) {
    if (!exchanges()) {
        return -2;
    }
    OwnText own(this);
    short rc = own.rc;
    // A length of -1 tells the other tasks that this one failed.
    int length = rc < 0 ? -1 : own.length;
    int mpirc = ZYRDMPI::broadcast(&length, sizeof length, root);
    if (mpirc != 0) {
        rc = exceptionMessageMPI(mpirc, 0);
    }
    // receiveMergedStats makes the same test on the same length, so both sides agree on whether a
    // second broadcast follows.
    if (length > 0) {
        mpirc = ZYRDMPI::broadcast(own.buffer, length, root);
        if (mpirc != 0 && rc == 0) {
            rc = exceptionMessageMPI(mpirc, 0);
        }
    } else if (rc == 0) {
        // Nothing to send: the other tasks cannot go on with merged statistics.
        rc = -2;
    }
    return ZYRDMPI::agreeStatus(rc);
}

ZYRFieldsStatistics* ZYRFieldsStatistics::receiveMergedStats(int root) {
    if (!exchanges()) {
        return nullptr;
    }
    short rc = 0;
    int length = 0;
    int mpirc = ZYRDMPI::broadcast(&length, sizeof length, root);
    if (mpirc != 0) {
        rc = exceptionMessageMPI(mpirc, 0);
        length = 0;
    }
    ZYRFieldsStatistics* received = nullptr;
    if (length > 0) {
        // The text is sent without relying on a closing NUL; the extra zero byte ends it for the
        // loader.
        std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
        mpirc = ZYRDMPI::broadcast(text.data(), length, root);
        if (mpirc != 0 && rc == 0) {
            rc = exceptionMessageMPI(mpirc, 0);
        }
        if (rc == 0) {
            received = new ZYRFieldsStatistics(rc, text.data());
        }
    } else if (rc == 0) {
        // Length 0 means that the root had no statistics, which is an error here as it is on the
        // root, but only -1 is reported with a message.
        rc = -2;
        if (length < 0) {
            // The root failed and says why in its own files; these say
            // that this task stops for it.
            std::string task = std::to_string(ZYRDMPI::myTaskId());
            ZYRMsg::exception(-2, 0, 2243, "-2", task.c_str());
        }
    }
    rc = ZYRDMPI::agreeStatus(rc);
    // Another task's failure also lands here, so an object that loaded well is deleted when the
    // agreed code is negative.
    if (rc < 0) {
        delete received;
        return nullptr;
    }
    return received;
}

// Every task receives all texts, its own included, and merges them itself in the same order. The
// result is a new object, and own is only read.
ZYRFieldsStatistics* ZYRFieldsStatistics::allgatherMergeStatsNew(ZYRFieldsStatistics* own, int, int,
                                                                 int pass) {
    if (!exchanges()) {
        return nullptr;
    }
    OwnText mine(own);
    short rc = mine.rc;
    int tasks = worldSize();
    std::vector<int> lengths(static_cast<std::size_t>(tasks), 0);
    int mpirc = ZYRDMPI::allgather(&mine.length, sizeof mine.length, lengths.data());
    if (mpirc != 0) {
        rc = exceptionMessageMPI(mpirc, pass);
    }
    std::vector<int> displs;
    long total = displacements(lengths, displs);
    std::vector<char> all(static_cast<std::size_t>(total) + 1, '\0');
    char none = '\0';
    mpirc = ZYRDMPI::allgatherv(mine.buffer != nullptr ? mine.buffer : &none, mine.length,
                                all.data(), lengths.data(), displs.data());
    if (mpirc != 0 && rc == 0) {
        rc = exceptionMessageMPI(mpirc, pass);
    }
    ZYRFieldsStatistics* merged = nullptr;
    if (rc == 0) {
        // A skip of -1 matches no task, so this task's own region is merged like the others.
        merged = mergeRegions(all.data(), lengths.data(), tasks, -1, pass, rc);
        // Unlike in gatherMergeOtherStats, it is an error here if no task had statistics.
        if (rc == 0 && merged == nullptr) {
            rc = -2;
        }
    }
    rc = ZYRDMPI::agreeStatus(rc);
    if (rc < 0) {
        delete merged;
        return nullptr;
    }
    return merged;
}
