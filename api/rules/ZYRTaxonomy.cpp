// ZYRTaxonomy: the records, the maintenance of the relation graph (add,
// remove, replace), import translation, the object operations, the
// parameter-file lines and the mining-base texts.
#include "api/rules/ZYRTaxonomy.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRUseRelT.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rules/ZYRItemCategory.h"
#include "api/rules/ZYRNameMapping.h"
#include "api/rules/ZYRRulesInternal.h"
#include "api/rules/ZYRTaxonomyRelation.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <vector>

using namespace zyrrules;

// Keeps a graph of child-to-parent category relations that has one bottom category, from which all
// relations are reached. Two sets describe it: ivIntTaxRels holds the relations under the child's
// number, and ivCatOccs counts for each category how often it is child and how often parent.
// addRelation and removeRelation change both sets and ivBottomCatNumber together, while
// updateTaxRelations replaces the whole graph through addRelation. A stored text goes through
// readStored, which builds the sets apart, has checkStoredStructure compare them, and then hands
// them to initTaxonomy.
ZYRTaxonomy* ZYRTaxonomy::pcvOriginalPtr = nullptr;

// --- Records ---

ZYRIntTaxRel::ZYRIntTaxRel(short& rc, ZYRTaxonomyRelation* relation, ZYRTaxonomy* taxonomy) {
    // The taxonomy is entered as the user of the relation, and the record owns this entry:
    // deleting the record ends the use but leaves the relation object alone. On failure rc is -3
    // and pivTaxRel stays null, which relation() allows for.
    pivTaxRel = ZYRUseRelT<ZYRTaxonomy>::create(taxonomy, relation);
    rc = pivTaxRel == nullptr ? assignException(ZYRBase::pcvException, -3, cvNoMemory) : 0;
}

ZYRIntTaxRel::~ZYRIntTaxRel() {
    delete pivTaxRel;
}

ZYRTaxonomyRelation* ZYRIntTaxRel::relation() const {
    return pivTaxRel == nullptr ? nullptr
                                : static_cast<ZYRTaxonomyRelation*>(pivTaxRel->getObject());
}

// This number is the key of ivIntTaxRels, so all parents of a category are found with one
// equal_range. A missing relation or category gives 0.
unsigned long ZYRIntTaxRel::keyChildNumber() const {
    const ZYRTaxonomyRelation* r = relation();
    const ZYRItemCategory* child = r == nullptr ? nullptr : r->getChildCategory();
    return child == nullptr ? 0 : child->getNumber();
}

unsigned long ZYRIntTaxRel::parentNumber() const {
    const ZYRTaxonomyRelation* r = relation();
    const ZYRItemCategory* parent = r == nullptr ? nullptr : r->getParentCategory();
    return parent == nullptr ? 0 : parent->getNumber();
}

// There is no rc here, so a caller has to test category() for null after construction to learn
// that the use relation could not be made.
ZYRCatOccs::ZYRCatOccs(ZYRItemCategory* category, long childOccs, long parentOccs,
                       ZYRTaxonomy* taxonomy)
    : ivChildOccs(childOccs), ivParentOccs(parentOccs) {
    pivItemCat = ZYRUseRelT<ZYRTaxonomy>::create(taxonomy, category);
}

ZYRCatOccs::~ZYRCatOccs() {
    delete pivItemCat;
}

ZYRItemCategory* ZYRCatOccs::category() const {
    return pivItemCat == nullptr ? nullptr : static_cast<ZYRItemCategory*>(pivItemCat->getObject());
}

unsigned long ZYRCatOccs::keyCatOccNumber() const {
    const ZYRItemCategory* c = category();
    return c == nullptr ? 0 : c->getNumber();
}

namespace {

ZYRItemCategory* childOf(const ZYRTaxonomyRelation* relation) {
    return relation->getChildCategory();
}

ZYRItemCategory* parentOf(const ZYRTaxonomyRelation* relation) {
    return relation->getParentCategory();
}

unsigned long numberOf(const ZYRItemCategory* category) {
    return category == nullptr ? 0 : category->getNumber();
}

// A new internal record for the relation; null (message set) on failure.
ZYRIntTaxRel* newRecord(ZYRTaxonomyRelation* relation, ZYRTaxonomy* taxonomy) {
    short rc = 0;
    auto* record = new (std::nothrow) ZYRIntTaxRel(rc, relation, taxonomy);
    if (record == nullptr) {
        assignException(ZYRBase::pcvException, -3, cvNoMemory);
        return nullptr;
    }
    // The constructor has already set the message, so the half-made record is just dropped and the
    // caller sees null.
    if (rc < 0) {
        delete record;
        return nullptr;
    }
    return record;
}

} // namespace

// --- Construction and the object operations ---

ZYRTaxonomy::ZYRTaxonomy() {
    ivClassType = cvMiningClass;
    ivRc = 0;
}

ZYRTaxonomy::ZYRTaxonomy(short& rc, std::string name, ZYRMiningBase* base,
                         ZYRTaxRelationList relations) {
    ivClassType = cvMiningClass;
    rc = initTaxonomy(std::move(name), base, relations);
}

// The relation and occurrence records are not copied. Each is a raw pointer owned by one taxonomy,
// and sharing them would make both destructors delete the same records. A copy therefore has the
// bottom number but empty sets.
ZYRTaxonomy::ZYRTaxonomy(const ZYRTaxonomy& other)
    : ZYRRegisteredObjectT(other), ivBottomCatNumber(other.ivBottomCatNumber) {}

ZYRTaxonomy::~ZYRTaxonomy() {
    // Pattern::destroy runs while the records still exist; they are deleted after it.
    Pattern::destroy(*this);
    deleteUseRelations();
}

// Static and working on the sets it is given, because readStored must also clear sets that no
// taxonomy owns yet. The sets are emptied after the deletes, so a second call finds nothing to
// delete.
void ZYRTaxonomy::clearRecords(ZYRCatOccsSet& occurrences, ZYRIntTaxRelSet& records) {
    for (auto& [key, record] : records)
        delete record;
    records.clear();
    for (auto& [key, record] : occurrences)
        delete record;
    occurrences.clear();
}

void ZYRTaxonomy::deleteUseRelations() {
    clearRecords(ivCatOccs, ivIntTaxRels);
}

short ZYRTaxonomy::createObject(std::string name, ZYRMiningBase* base, ZYRTaxRelationList relations,
                                ZYRTaxonomy*& taxonomy) {
    return Pattern::createObject(taxonomy, std::move(name), base, std::move(relations));
}

short ZYRTaxonomy::initTaxonomy(std::string name, ZYRMiningBase* base,
                                ZYRTaxRelationList& relations) {
    // With a null base, addRelation skips setUpdateMarks, so nothing is marked while the graph is
    // built for an object that is not registered yet. ivRc must be 0 as well, since addRelation
    // refuses a taxonomy with a negative code.
    pivMiningBase = nullptr;
    ivRc = 0;
    if (name.empty())
        return ivRc = assignException(pcvException, -1, cvEmptyName);
    if (hasLineBreak(name))
        return ivRc = assignException(pcvException, -1, cvLineBreak);
    // The graph is arranged before registration, so a refused relation list never leaves an
    // element in the mining base.
    const short arranged = updateTaxRelations(relations);
    if (arranged < 0)
        return ivRc = arranged;
    ivName = name;
    pivMiningBase = base;
    const short registered = Pattern::createElement(base, this);
    if (registered < 0)
        return ivRc = registered;
    setUpdateMarks();
    ivRc = 0;
    // A positive code from either step is passed on as a warning, while ivRc stays 0 and the
    // object counts as valid. With registered 0 and arranged 1, for example, the caller gets 1.
    return std::max(registered, arranged);
}

// Used for a taxonomy read from a text: the sets are complete and checked, so addRelation is not
// involved.
short ZYRTaxonomy::initTaxonomy(std::string name, ZYRMiningBase* base, unsigned long bottom,
                                ZYRCatOccsSet& occurrences, ZYRIntTaxRelSet& records) {
    ivName = std::move(name);
    pivMiningBase = base;
    ivBottomCatNumber = bottom;
    // The swap hands the records over without copying. The caller gets this object's former sets
    // back, which are empty for a newly made taxonomy, so its clean-up has nothing left to delete.
    ivCatOccs.swap(occurrences);
    ivIntTaxRels.swap(records);
    const ZYR_PortState port = portStateOf(base);
    // The import name is noted before the element is created, so it is the name as it stood in the
    // text.
    if (port == ZYR_PortImport) {
        ivImported = 1;
        ivImportName = ivName;
    }
    ivRc = 0;
    ivRc = ZYRCreateElementWithName(base, *this, port);
    return ivRc;
}

short ZYRTaxonomy::get(std::string& name, ZYRMiningBase*& base,
                       ZYRTaxRelationList& relations) const {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvTaxInvalid);
    try {
        name = ivName;
        base = pivMiningBase;
        relations.clear();
        // The result is keyed by child name, not by number as the internal set is. A record whose
        // relation is gone is left out.
        for (const auto& [key, record] : ivIntTaxRels)
            if (ZYRTaxonomyRelation* relation = record->relation())
                relations.emplace(relation->keyTaxRelName(), relation);
        return ivRc;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRTaxonomy::update(std::string name, ZYRTaxRelationList& relations) {
    if (name.empty())
        return assignException(pcvException, -1, cvEmptyName);
    // The held code is set aside for the rename alone and put back at once, so a refused name
    // leaves the object's own state as it was.
    const short held = ivRc;
    ivRc = 0;
    const short renamed = setName(name);
    ivRc = held;
    if (renamed < 0)
        return renamed;
    const short arranged = updateTaxRelations(relations);
    if (arranged < 0)
        return arranged;
    setUpdateMarks();
    ivRc = 0;
    return std::max(renamed, arranged);
}

short ZYRTaxonomy::deleteObject() {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvTaxInvalid);
    ZYRTaxonomy* stored = nullptr;
    // The use is asked of the stored object that originalPtr finds, not of this one, which may be
    // a different object.
    const short found = originalPtr(stored, pcvException, 1);
    if (found < 0)
        return found;
    ZYRTypedPointer::Type user = ZYRTypedPointer::cvNoType;
    if (ZYRUseRel::isReferenced(static_cast<void*>(stored), user)) {
        // One user is enough to refuse the deletion. Its type only selects the message:
        // association settings, sequential-pattern settings, or any other object.
        const long message = user == ZYRTypedPointerType<ZYRAssocSettings>::value ? cvTaxUsedByAssoc
                             : user == ZYRTypedPointerType<ZYRSeqPatternSettings>::value
                                 ? cvTaxUsedBySeqPat
                                 : cvTaxUsedByObject;
        return assignException(pcvException, -2, message, stored->getName());
    }
    return Pattern::deleteObject(*this);
}

short ZYRTaxonomy::getReferences(std::set<ZYRAssocSettings*>& users) {
    return ZYRUseRelT<ZYRAssocSettings>::getReferences(this, users, pcvException);
}

short ZYRTaxonomy::getReferences(std::set<ZYRSeqPatternSettings*>& users) {
    return ZYRUseRelT<ZYRSeqPatternSettings>::getReferences(this, users, pcvException);
}

// --- The graph ---

bool ZYRTaxonomy::containsPath(unsigned long from, unsigned long to,
                               const ZYRIntTaxRelSet& records) {
    // Each category is expanded once, so a graph of many shared paths, or a
    // damaged one with a cycle, cannot make the search run away.
    std::set<unsigned long> visited{from};
    std::vector<unsigned long> stack{from};
    while (!stack.empty()) {
        const unsigned long at = stack.back();
        stack.pop_back();
        const auto [begin, end] = records.equal_range(at);
        for (auto it = begin; it != end; ++it) {
            const unsigned long parent = it->second->parentNumber();
            // Only parents are compared with the target, so the start itself does not count as
            // reached. With relations 3 to 5 and 5 to 9, a search from 3 to 9 expands 3, pushes 5
            // and finds 9 there, while a search from 9 to 3 ends with an empty stack.
            if (parent == to)
                return true;
            if (visited.insert(parent).second)
                stack.push_back(parent);
        }
    }
    return false;
}

// Finds the counts of a category or makes a record with both counts 0. Such a zero record is not a
// lasting state: addRelation must raise a count or take the record out again. Null means that the
// record or its use relation could not be made.
ZYRCatOccs* ZYRTaxonomy::occurrencesOf(ZYRItemCategory* category) {
    const unsigned long number = numberOf(category);
    auto found = ivCatOccs.find(number);
    if (found != ivCatOccs.end())
        return found->second;
    auto* record = new (std::nothrow) ZYRCatOccs(category, 0, 0, this);
    if (record == nullptr || record->category() == nullptr) {
        delete record;
        return nullptr;
    }
    ivCatOccs.emplace(number, record);
    return record;
}

// Adds one relation if the graph keeps a single bottom and stays free of cycles. Returns 0 when it
// is added, 1 when it already follows from the others and is not stored, and a negative code when
// it is refused. The checks come before any change to the sets.
short ZYRTaxonomy::addRelation(ZYRTaxonomyRelation* relation) {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvTaxInvalid);
    if (relation == nullptr || relation->getRc() < 0)
        return assignException(pcvException, -2, cvRelInvalid);
    try {
        ZYRItemCategory* c = childOf(relation);
        ZYRItemCategory* p = parentOf(relation);
        const unsigned long cn = numberOf(c);
        const unsigned long pn = numberOf(p);
        const std::string display = relation->taxRelName();
        // The first relation has nothing to attach to, so it sets the bottom itself: its child
        // becomes the bottom with counts 1 and 0, its parent gets 0 and 1. The three records sit
        // in unique pointers until all of them exist, so a failure leaves the taxonomy empty.
        if (ivIntTaxRels.empty()) {
            if (c == nullptr || p == nullptr || cn == pn || ivCatOccs.count(cn) != 0 ||
                ivCatOccs.count(pn) != 0)
                return assignException(pcvException, -2, cvTaxFirst, display);
            std::unique_ptr<ZYRIntTaxRel> record(newRecord(relation, this));
            std::unique_ptr<ZYRCatOccs> childOccs(new ZYRCatOccs(c, 1, 0, this));
            std::unique_ptr<ZYRCatOccs> parentOccs(new ZYRCatOccs(p, 0, 1, this));
            if (!record || childOccs->category() == nullptr || parentOccs->category() == nullptr)
                return assignException(pcvException, -3, cvNoMemory);
            ivIntTaxRels.emplace(cn, record.release());
            ivCatOccs.emplace(cn, childOccs.release());
            ivCatOccs.emplace(pn, parentOccs.release());
            ivBottomCatNumber = cn;
            return 0;
        }
        // A path from child to parent already says what the new relation says. With milk to dairy
        // and dairy to food held, milk to food is left out with the warning 1.
        if (containsPath(cn, pn, ivIntTaxRels))
            return assignException(pcvException, 1, cvTaxImplied, display);
        // A path the other way would be closed into a ring by the new relation.
        if (containsPath(pn, cn, ivIntTaxRels))
            return assignException(pcvException, -2, cvTaxCycle, display);
        const bool hasChild = ivCatOccs.count(cn) != 0;
        const bool hasParent = ivCatOccs.count(pn) != 0;
        if (!hasChild && !hasParent)
            return assignException(pcvException, -2, cvTaxApart, display);
        // A category that is new as a child has nothing below it and so would be a bottom. That is
        // allowed only directly under the present bottom, which it then replaces; anywhere else
        // there would be two.
        if (!hasChild && pn != ivBottomCatNumber)
            return assignException(pcvException, -2, cvTaxBottom, ivName);
        std::unique_ptr<ZYRIntTaxRel> record(newRecord(relation, this));
        if (!record)
            return -3;
        // Both lookups come before the relation is stored, because either can fail. The pointers
        // stay valid when the second lookup inserts, since the map holds pointers to the records
        // and not the records themselves.
        ZYRCatOccs* childOccs = occurrencesOf(c);
        ZYRCatOccs* parentOccs = childOccs == nullptr ? nullptr : occurrencesOf(p);
        if (parentOccs == nullptr) {
            // Only a record made just now can be empty: take it out again.
            for (unsigned long n : {cn, pn}) {
                auto it = ivCatOccs.find(n);
                if (it != ivCatOccs.end() && it->second->ivChildOccs == 0 &&
                    it->second->ivParentOccs == 0) {
                    delete it->second;
                    ivCatOccs.erase(it);
                }
            }
            return assignException(pcvException, -3, cvNoMemory);
        }
        // From here the relation counts: one more as child for its child, one more as parent for
        // its parent. checkStoredStructure expects exactly these sums after a save and a load.
        ivIntTaxRels.emplace(cn, record.release());
        ++childOccs->ivChildOccs;
        ++parentOccs->ivParentOccs;
        if (!hasChild)
            ivBottomCatNumber = cn;
        // Without a mining base the taxonomy is still being set up by initTaxonomy, which sets the
        // marks itself once it is registered.
        if (pivMiningBase != nullptr)
            return setUpdateMarks();
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

// Takes one relation out if a single bottom remains. The relation is matched by the numbers of its
// two categories, so it need not be the same object as the stored one. A category not held at all
// gives the warning 1; two held categories without this relation between them give an error.
short ZYRTaxonomy::removeRelation(ZYRTaxonomyRelation* relation) {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvTaxInvalid);
    if (relation == nullptr || relation->getRc() < 0)
        return assignException(pcvException, -2, cvRelInvalid);
    const unsigned long cn = numberOf(childOf(relation));
    const unsigned long pn = numberOf(parentOf(relation));
    const std::string display = relation->taxRelName();
    auto childIt = ivCatOccs.find(cn);
    auto parentIt = ivCatOccs.find(pn);
    if (childIt == ivCatOccs.end() || parentIt == ivCatOccs.end())
        return assignException(pcvException, 1, cvTaxNotHeld, display);
    bool held = false;
    const auto [begin, end] = ivIntTaxRels.equal_range(cn);
    for (auto it = begin; it != end && !held; ++it)
        held = it->second->parentNumber() == pn;
    if (!held)
        return assignException(pcvException, -2, cvTaxRelationNotIn, display);
    ZYRCatOccs* c = childIt->second;
    ZYRCatOccs* p = parentIt->second;
    unsigned long bottom = ivBottomCatNumber;
    // The child has something below it, so the bottom does not change. The parent must not lose
    // its last child while it still has parents of its own, or it would become a second bottom. A
    // parent without parents of its own may lose it and then leaves the taxonomy.
    if (c->ivParentOccs > 0) {
        if (p->ivParentOccs == 1 && p->ivChildOccs > 0)
            return assignException(pcvException, -2, cvTaxBottom, ivName);
    } else if (c->ivChildOccs > 1) {
        if (p->ivChildOccs > 0)
            return assignException(pcvException, -2, cvTaxBottom, ivName);
    } else {
        // The child is the bottom and this is its only relation, so the parent takes over as
        // bottom. With milk to dairy and dairy to food, removing milk to dairy drops milk and
        // makes dairy the bottom. If the parent has no parent of its own, this was the last
        // relation, and an empty taxonomy is refused.
        if (p->ivChildOccs == 0)
            return assignException(pcvException, -2, cvTaxEmpty, ivName);
        bottom = pn;
    }
    ivBottomCatNumber = bottom;
    --c->ivChildOccs;
    --p->ivParentOccs;
    // A category that is neither child nor parent any more has no place in the set; its record
    // goes, and with it the taxonomy's use of the category.
    for (unsigned long n : {cn, pn}) {
        auto it = ivCatOccs.find(n);
        if (it != ivCatOccs.end() && it->second->ivChildOccs == 0 &&
            it->second->ivParentOccs == 0) {
            delete it->second;
            ivCatOccs.erase(it);
        }
    }
    const short rc = removeIntTaxRel(relation, ivIntTaxRels);
    if (rc < 0)
        return rc;
    return setUpdateMarks();
}

// Deletes the first record with the same child and parent numbers. The counts are not touched, so
// the caller has to adjust them, as removeRelation does beforehand. Returns -2 without a message
// when nothing matches.
short ZYRTaxonomy::removeIntTaxRel(ZYRTaxonomyRelation* relation, ZYRIntTaxRelSet& records) {
    const unsigned long cn = numberOf(childOf(relation));
    const unsigned long pn = numberOf(parentOf(relation));
    const auto [begin, end] = records.equal_range(cn);
    for (auto it = begin; it != end; ++it)
        if (it->second->parentNumber() == pn) {
            delete it->second;
            records.erase(it);
            return 0;
        }
    return -2;
}

// Replaces the whole graph by the given list. It first finds the one bottom by name, then backs up
// the old records, rebuilds from the bottom with the other overload, and goes back to the old
// records when the rebuild is refused.
short ZYRTaxonomy::updateTaxRelations(ZYRTaxRelationList& relations) {
    if (relations.empty())
        return assignException(pcvException, -1, cvTaxEmpty, ivName);
    try {
        // Candidates are the children not yet seen as a parent. For dairy to food and then milk to
        // dairy, the first step gives dairy; the second strikes dairy out, as it is now a parent,
        // and enters milk, which remains as the bottom.
        std::set<std::string> candidates;
        std::set<std::string> parents;
        bool first = true;
        for (const auto& [key, relation] : relations) {
            if (relation == nullptr || relation->getRc() < 0)
                return assignException(pcvException, -1, cvRelInvalid);
            const std::string child = relation->keyTaxRelName();
            const std::string parent = relation->parentName();
            if (first) {
                candidates.insert(child);
                parents.insert(parent);
                first = false;
                continue;
            }
            parents.insert(parent);
            candidates.erase(parent);
            if (parents.count(child) == 0)
                candidates.insert(child);
            // If each child seen so far is also a parent, one can step down from category to
            // category without end, and in a finite list that means a cycle.
            if (candidates.empty())
                return assignException(pcvException, -2, cvTaxCycle, relation->taxRelName());
        }
        if (candidates.size() > 1) {
            std::string names;
            for (const std::string& name : candidates)
                names += (names.empty() ? "" : ", ") + name;
            return assignException(pcvException, -2, cvTaxBottom, names);
        }
        const std::string bottom = *candidates.begin();

        // Everything needed to restore the old state is made before
        // anything is taken down.
        std::vector<ZYRTaxonomyRelation*> oldRelations;
        std::vector<ZYRCatOccsBackup> backups;
        oldRelations.reserve(ivIntTaxRels.size());
        backups.reserve(ivCatOccs.size());
        for (const auto& [key, record] : ivIntTaxRels)
            oldRelations.push_back(record->relation());
        for (const auto& [key, record] : ivCatOccs)
            backups.push_back({record->category(), record->ivChildOccs, record->ivParentOccs});
        const unsigned long oldBottom = ivBottomCatNumber;
        deleteUseRelations();

        // A copy, because the rebuild erases each relation it takes and the caller's list must
        // stay whole.
        ZYRTaxRelationList rest = relations;
        short rc = updateTaxRelations(bottom, rest);
        // What is left over was not reached from the bottom. With a to b, x to y and y to x, the
        // search above still ends with the single candidate a, but the ring of x and y remains
        // here and the list is refused.
        if (rc >= 0 && !rest.empty())
            rc = assignException(pcvException, -2, cvTaxBottom, ivName);
        if (rc < 0) {
            deleteUseRelations();
            for (ZYRTaxonomyRelation* relation : oldRelations)
                if (ZYRIntTaxRel* record = newRecord(relation, this))
                    ivIntTaxRels.emplace(record->keyChildNumber(), record);
            // The counts are put back from the backup and not counted again, so they fit the
            // restored relations without going through addRelation.
            for (const ZYRCatOccsBackup& backup : backups) {
                auto* record = new (std::nothrow)
                    ZYRCatOccs(backup.category, backup.childOccs, backup.parentOccs, this);
                if (record != nullptr)
                    ivCatOccs.emplace(numberOf(backup.category), record);
            }
            ivBottomCatNumber = oldBottom;
        }
        return rc;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

// Adds the relations of one category and, after each, those of its parent, depth first. Starting
// at the bottom means that after the first relation each child is already held, which addRelation
// needs to accept it. The result is the highest code met, so a single implied relation turns it
// into 1.
short ZYRTaxonomy::updateTaxRelations(const std::string& categoryName,
                                      ZYRTaxRelationList& relations) {
    short result = 0;
    for (;;) {
        // Searched afresh in each round, since the recursive call may have erased entries and an
        // iterator kept from before could be invalid.
        auto it = relations.find(categoryName);
        if (it == relations.end())
            return result;
        ZYRTaxonomyRelation* relation = it->second;
        short rc = addRelation(relation);
        if (rc < 0)
            return rc;
        result = std::max(result, rc);
        // Erased before the recursion, so each relation is taken once and a ring in the list
        // cannot recurse for ever. An implied relation is erased too; otherwise the loop would
        // find it again.
        relations.erase(it);
        rc = updateTaxRelations(relation->parentName(), relations);
        if (rc < 0)
            return rc;
        result = std::max(result, rc);
    }
}

// --- Import translation ---

short ZYRTaxonomy::getItemCatNumber(ZYRMiningBase* base, unsigned long stored,
                                    unsigned long& number) {
    number = stored;
    if (stored == 0 || !importing(base))
        return 0;
    std::map<std::string, ZYRItemCategory*> all;
    const short rc = ::getExtend(base, all);
    if (rc < 0)
        return rc;
    for (const auto& [key, category] : all)
        if (category->getImported() != 0 && category->getFormerNumber() == stored) {
            number = category->getNumber();
            return 0;
        }
    return assignException(pcvException, -2, cvCatNumberUnknown, std::to_string(stored));
}

// The same translation for names. Callers pass one string as both stored and name, so name must
// not get a new value before the search has matched; here that happens just before the return.
short ZYRTaxonomy::getItemCatName(ZYRMiningBase* base, const std::string& stored,
                                  std::string& name) {
    name = stored;
    if (!importing(base))
        return 0;
    std::map<std::string, ZYRItemCategory*> all;
    const short rc = ::getExtend(base, all);
    if (rc < 0)
        return rc;
    for (const auto& [key, category] : all)
        if (category->getImported() != 0 && category->getImportName() == stored) {
            name = category->getName();
            return 0;
        }
    return assignException(pcvException, -2, cvCatNotStored, stored);
}

// --- Parameter file ---

short ZYRTaxonomy::writeNameMappings(std::ostream& os) {
    std::vector<ZYRItemCategory*> mapped;
    for (const auto& [number, record] : ivCatOccs)
        if (ZYRItemCategory* category = record->category())
            if (category->getNameMapping() != nullptr)
                mapped.push_back(category);
    // The count goes ahead of the entries, so the categories with a mapping are collected first. A
    // mapping shared by two categories is written twice, each time under the name its category
    // gives.
    os << "name-mappings " << mapped.size() << '\n';
    for (ZYRItemCategory* category : mapped) {
        const short rc =
            category->getNameMapping()->writeNameMappingParameters(os, category->extNmpName(), 0);
        if (rc < 0)
            return rc;
    }
    return 0;
}

// Must select the same categories in the same order as writeNameMappings; both walk ivCatOccs by
// number.
short ZYRTaxonomy::writeNameMappingNames(std::ostream& os) {
    std::vector<ZYRItemCategory*> mapped;
    for (const auto& [number, record] : ivCatOccs)
        if (ZYRItemCategory* category = record->category())
            if (category->getNameMapping() != nullptr)
                mapped.push_back(category);
    os << mapped.size() << '\n';
    for (const ZYRItemCategory* category : mapped)
        os << category->getNumber() << ' ' << category->extNmpName() << '\n';
    return 0;
}

short ZYRTaxonomy::writeTaxRelations(std::ostream& os) {
    // The association program takes the data's category from the first path
    // and follows later paths down from it, so the bottom's relations lead.
    std::vector<ZYRTaxonomyRelation*> ordered;
    const auto [begin, end] = ivIntTaxRels.equal_range(ivBottomCatNumber);
    for (auto it = begin; it != end; ++it)
        ordered.push_back(it->second->relation());
    // The others follow by child number. With bottom 7 and relations under 3, 5 and 7, those of 7
    // come first, then 3, then 5.
    for (const auto& [number, record] : ivIntTaxRels)
        if (number != ivBottomCatNumber)
            ordered.push_back(record->relation());
    os << ordered.size() << '\n';
    for (ZYRTaxonomyRelation* relation : ordered) {
        const short rc = relation->writeParameters(os);
        if (rc < 0)
            return rc;
    }
    return 0;
}

short ZYRTaxWriteNameMappings(ZYRTaxonomy* taxonomy, std::ostream& os) {
    // Without a taxonomy nothing is written, not even a count line.
    return taxonomy == nullptr ? 0 : taxonomy->writeNameMappings(os);
}

// --- Mining-base texts ---

short ZYRTaxonomy::save(std::ostream& out) {
    try {
        saveBasic(out);
        out << ivBottomCatNumber << '\n' << ivCatOccs.size() << '\n';
        for (const auto& [number, record] : ivCatOccs) {
            const ZYRItemCategory* category = record->category();
            out << (category == nullptr ? std::string() : category->getName()) << '\n'
                << record->ivChildOccs << '\n'
                << record->ivParentOccs << '\n';
        }
        out << ivIntTaxRels.size() << '\n';
        for (const auto& [number, record] : ivIntTaxRels) {
            const ZYRTaxonomyRelation* relation = record->relation();
            out << relation->keyTaxRelName() << '\n' << relation->parentName() << '\n';
        }
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

// Checks sets read from a text before a taxonomy takes them over, since they did not pass the
// tests of addRelation. Messages use ivName, so the name must have been read by then.
short ZYRTaxonomy::checkStoredStructure(unsigned long bottom, const ZYRCatOccsSet& occurrences,
                                        const ZYRIntTaxRelSet& records) const {
    // Counts recomputed from the relations must be the stored ones.
    std::map<unsigned long, std::pair<long, long>> counts;
    // For milk to dairy and dairy to food this gives milk 1 and 0, dairy 1 and 1, food 0 and 1, as
    // child and as parent. Equal sizes together with a match for each stored entry mean that both
    // sides hold the same categories.
    for (const auto& [child, record] : records) {
        ++counts[child].first;
        ++counts[record->parentNumber()].second;
    }
    if (counts.size() != occurrences.size())
        return assignException(pcvException, -2, cvTaxBottom, ivName);
    for (const auto& [number, record] : occurrences) {
        auto it = counts.find(number);
        if (it == counts.end() || it->second.first != record->ivChildOccs ||
            it->second.second != record->ivParentOccs)
            return assignException(pcvException, -2, cvTaxBottom, ivName);
    }
    // No cycle: colour search over the relations.
    std::map<unsigned long, int> state;
    for (const auto& [start, unused] : counts) {
        if (state[start] != 0)
            continue;
        std::vector<std::pair<unsigned long, bool>> stack{{start, false}};
        while (!stack.empty()) {
            auto [at, leaving] = stack.back();
            stack.pop_back();
            if (leaving) {
                state[at] = 2;
                continue;
            }
            if (state[at] == 2)
                continue;
            state[at] = 1;
            stack.push_back({at, true});
            const auto [begin, end] = records.equal_range(at);
            for (auto it = begin; it != end; ++it) {
                const unsigned long parent = it->second->parentNumber();
                if (state[parent] == 1)
                    return assignException(pcvException, -2, cvTaxCycle,
                                           it->second->relation()->taxRelName());
                if (state[parent] == 0)
                    stack.push_back({parent, false});
            }
        }
    }
    // One bottom, the stored one, and every relation reached from it.
    std::vector<unsigned long> bottoms;
    for (const auto& [number, count] : counts)
        if (count.first > 0 && count.second == 0)
            bottoms.push_back(number);
    // A text without relations ends here as well, because it has no bottom at all.
    if (bottoms.size() != 1 || bottoms.front() != bottom)
        return assignException(pcvException, -2, cvTaxBottom, ivName);
    std::set<unsigned long> reached{bottom};
    std::vector<unsigned long> stack{bottom};
    while (!stack.empty()) {
        const unsigned long at = stack.back();
        stack.pop_back();
        const auto [begin, end] = records.equal_range(at);
        for (auto it = begin; it != end; ++it)
            if (reached.insert(it->second->parentNumber()).second)
                stack.push_back(it->second->parentNumber());
    }
    for (const auto& [child, record] : records)
        if (reached.count(child) == 0)
            return assignException(pcvException, -2, cvTaxBottom, ivName);
    return 0;
}

// Reads one taxonomy in the current or the older layout and enters it in the mining base. taxonomy
// stays null unless everything succeeds; the object under construction and its records are dropped
// on each early return.
short ZYRTaxonomy::readStored(std::istream& in, ZYRMiningBase* base, bool current,
                              ZYRTaxonomy*& taxonomy) {
    taxonomy = nullptr;
    std::unique_ptr<ZYRTaxonomy> read(new (std::nothrow) ZYRTaxonomy());
    if (!read)
        return assignException(pcvException, -3, cvNoMemory);
    try {
        if (current)
            read->loadBasic(in);
        else
            read->ivName = readLine(in);
        unsigned long bottom = static_cast<unsigned long>(readNumber(in));
        short rc = 0;
        if (current) {
            // checkStoredStructure compares the bottom with the numbers the categories have in
            // this base, so a number from an imported text has to be translated first. This needs
            // the categories to be in the base already.
            rc = getItemCatNumber(base, bottom, bottom);
            if (rc < 0)
                return rc;
        }
        short warning = 0;
        ZYRCatOccsSet occurrences;
        ZYRIntTaxRelSet records;
        // Deletes the records on every way out, exceptions included. Being declared last, it runs
        // before the sets and before read are destroyed, and the records name read as their user.
        // After a successful initTaxonomy both sets are empty and it does nothing.
        struct Drop {
            ZYRCatOccsSet& o;
            ZYRIntTaxRelSet& r;
            ~Drop() { clearRecords(o, r); }
        } drop{occurrences, records};
        const long occurrenceCount = readNumber(in);
        for (long i = 0; i < occurrenceCount; ++i) {
            ZYRItemCategory* category = nullptr;
            if (current) {
                rc = ZYRItemCategory::load(in, base, category);
            } else {
                // The cast relies on the caller: current is false only when loadV1 calls, and that
                // passes a ZYRIFStream.
                rc = ZYRItemCategory::loadV1(static_cast<ZYRIFStream&>(in), base, category);
            }
            // Code 1 is a warning that is kept for the final result. Any other code but 0 ends the
            // read and is returned as it is.
            if (rc < 0 || (rc != 0 && rc != 1))
                return rc;
            if (rc == 1)
                warning = 1;
            auto* record = new (std::nothrow) ZYRCatOccs(category, 0, 0, read.get());
            if (record == nullptr || record->category() == nullptr) {
                delete record;
                return assignException(pcvException, -3, cvNoMemory);
            }
            record->ivChildOccs = readNumber(in);
            record->ivParentOccs = readNumber(in);
            // A category listed twice is refused. The set did not take the second record, so it is
            // deleted here and not by the clean-up.
            if (!occurrences.emplace(category->getNumber(), record).second) {
                delete record;
                return assignException(pcvException, -2, cvTaxBottom, read->ivName);
            }
        }
        const long relationCount = readNumber(in);
        for (long i = 0; i < relationCount; ++i) {
            std::string child = readLine(in);
            std::string parent = readLine(in);
            if (current) {
                rc = getItemCatName(base, child, child);
                if (rc < 0)
                    return rc;
                rc = getItemCatName(base, parent, parent);
                if (rc < 0)
                    return rc;
            }
            ZYRMiningClass* found = nullptr;
            // The text names only the two categories; the relation object itself must already be
            // in the mining base and is looked up by this pair of names.
            rc = ZYRGetElement(base, child, parent, found);
            if (rc < 0)
                return rc;
            auto* relation = dynamic_cast<ZYRTaxonomyRelation*>(found);
            if (relation == nullptr)
                return assignException(pcvException, -2, cvRelNotStored,
                                       ZYRTaxonomyRelation::taxRelName(child, parent));
            ZYRIntTaxRel* record = newRecord(relation, read.get());
            if (record == nullptr)
                return -3;
            records.emplace(record->keyChildNumber(), record);
        }
        rc = read->checkStoredStructure(bottom, occurrences, records);
        if (rc < 0)
            return rc;
        rc = read->initTaxonomy(read->ivName, base, bottom, occurrences, records);
        if (rc < 0)
            return rc;
        // The taxonomy is registered by now, so the unique pointer must let go of it, or it would
        // be destroyed on return.
        taxonomy = read.release();
        return rc == 0 ? warning : rc;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRTaxonomy::load(std::istream& in, ZYRMiningBase* base) {
    ZYRTaxonomy* taxonomy = nullptr;
    return readStored(in, base, true, taxonomy);
}

// The older layout puts all taxonomies in one block behind a count. Reading stops at the first
// failure; those read before it stay in the mining base, and a count of 0 gives 0.
short ZYRTaxonomy::loadV1(ZYRIFStream& in, ZYRMiningBase* base) {
    const long count = readNumber(in);
    short rc = 0;
    for (long i = 0; i < count; ++i) {
        ZYRTaxonomy* taxonomy = nullptr;
        rc = readStored(in, base, false, taxonomy);
        if (rc < 0)
            return rc;
    }
    return rc;
}

short ZYRTaxonomy::load(std::istream& in, ZYRMiningBase* base, ZYRTaxonomy*& taxonomy) {
    return loadReference(in, base, cvTaxNotStored, taxonomy);
}

// Reads a reference to a taxonomy, not the taxonomy itself: one line with its name, which must
// already be known in the base.
short ZYRTaxonomy::loadV1(ZYRIFStream& in, ZYRMiningBase* base, ZYRTaxonomy*& taxonomy) {
    taxonomy = nullptr;
    const std::string name = readLine(in);
    const short rc = Pattern::getElement(base, name, taxonomy);
    if (rc < 0)
        return rc;
    // A lookup can end without an error code and still find nothing, so the null pointer is turned
    // into an error of its own.
    if (taxonomy == nullptr)
        return assignException(pcvException, -2, cvTaxNotStored, name);
    return rc;
}

// --- Dumps ---

std::ostream& operator<<(std::ostream& os, const ZYRTaxonomy& taxonomy) {
    return os << "taxonomy                " << taxonomy.getName() << '\n';
}

std::ostream& operator<<(std::ostream& os, const ZYRIntTaxRel& record) {
    os << "internal tax-relation ";
    // A record without its relation still prints its heading and line end.
    if (const ZYRTaxonomyRelation* relation = record.relation())
        os << *relation;
    return os << '\n';
}

std::ostream& operator<<(std::ostream& os, const ZYRCatOccs& record) {
    os << "category occurrences \n";
    if (const ZYRItemCategory* category = record.category())
        os << *category;
    return os << " child occs " << record.ivChildOccs << " parent occs " << record.ivParentOccs
              << '\n';
}
