// ZYRItemCategory: construction and numbering, update, deletion with the
// cascade to the relations and taxonomies that use a category, stored
// references and the mining-base texts.
#include "api/rules/ZYRItemCategory.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRUseRelT.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rules/ZYRNameMapping.h"
#include "api/rules/ZYRRulesInternal.h"
#include "api/rules/ZYRTaxonomy.h"
#include "api/rules/ZYRTaxonomyRelation.h"

#include <exception>
#include <new>
#include <vector>

using namespace zyrrules;

// Starts at 0 and is incremented before use in nextNumber, so the first category gets number 1 and
// 0 stays free to mean that no number was given.
long ZYRItemCategory::cvCounter = 0;
ZYRItemCategory* ZYRItemCategory::pcvOriginalPtr = nullptr;

// Every stored number and saved counter passes through this maximum. With the counter at 40, a
// value of 10 changes nothing and the next category still gets 41.
void ZYRItemCategory::raiseCounter(long value) {
    if (value > cvCounter)
        cvCounter = value;
}

ZYRItemCategory::ZYRItemCategory() {
    ivClassType = cvMiningClass;
    ivImported = 0;
}

// Checks come first, then the mapping relation, then registration under the name, and the number
// last. A failed step leaves ivNumber at 0 and does not use up a counter value; update gives such
// an object its number once it becomes valid.
ZYRItemCategory::ZYRItemCategory(short& rc, std::string name, ZYRMiningBase* base,
                                 ZYRNameMapping* mapping) {
    ivClassType = cvMiningClass;
    try {
        ZYRNameMapping* registered = nullptr;
        rc = checkParameters(name, mapping, registered);
        if (rc < 0) {
            ivRc = rc;
            return;
        }
        ivImported = 0;
        ivName = name;
        pivMiningBase = base;
        rc = attach(registered);
        if (rc >= 0)
            rc = Pattern::createElement(base, this);
        if (rc >= 0) {
            nextNumber();
            rc = setUpdateMarks();
        }
        ivRc = rc;
    } catch (const std::exception& e) {
        rc = ivRc = assignException(pcvException, -2, &e);
    }
}

// Restores a category together with its stored number. The counter is raised before any call of
// nextNumber, so a replacement number is always higher than the stored one. Outside an import a
// name that is already taken is an error; during an import the category is renamed instead.
ZYRItemCategory::ZYRItemCategory(short& rc, std::string name, ZYRMiningBase* base,
                                 ZYRNameMapping* mapping, unsigned long number) {
    ivClassType = cvMiningClass;
    try {
        ZYRNameMapping* registered = nullptr;
        rc = checkParameters(name, mapping, registered);
        if (rc < 0) {
            ivRc = rc;
            return;
        }
        ivImported = 0;
        ivName = name;
        pivMiningBase = base;
        rc = attach(registered);
        if (rc < 0) {
            ivRc = rc;
            return;
        }
        raiseCounter(static_cast<long>(number));
        const bool import = importing(base);
        rc = Pattern::createElement(base, this);
        // Tries name_1, name_2 and so on while the only complaint is a taken name. If "Group" and
        // "Group_1" exist, the category becomes "Group_2". The suffix is added to the original
        // name, not to the last attempt, and any other message ends the loop with the error still
        // in rc.
        for (long i = 1; import && rc < 0 && ZYRBase::pcvException != nullptr; ++i) {
            ZYR_ExceptionType type;
            long message = 0;
            ZYRBase::pcvException->get(type, message);
            if (message != cvNameTaken)
                break;
            ivName = name + "_" + std::to_string(i);
            rc = Pattern::createElement(base, this);
        }
        if (rc >= 0) {
            ivNumber = number;
            // The stored number survives only if the name did too and, in an import, no other
            // category of the base has the number. Otherwise it moves to ivFormerNumber and a new
            // one is drawn. The former number stays 0 here when the stored one is kept, unlike in
            // the constructor that reads a stream.
            if (ivName != name || (import && numberTaken(number))) {
                ivFormerNumber = number;
                nextNumber();
            }
            if (import) {
                ivImported = 1;
                ivImportName = name;
            }
            ivRc = rc;
            // Only a failure replaces the code of the registration; a warning from setting the
            // marks is not passed on.
            const short marks = setUpdateMarks();
            if (marks < 0)
                rc = marks;
        }
        ivRc = rc;
    } catch (const std::exception& e) {
        rc = ivRc = assignException(pcvException, -2, &e);
    }
}

// Reads the lines in the order save writes them: basic part, number, a "1" or "0" flag, and after
// "1" the mapping. The object is registered only after everything has been read and checked, so a
// damaged text leaves no half-read category in the base.
ZYRItemCategory::ZYRItemCategory(short& rc, ZYRMiningBase* base, std::istream& in) {
    ivClassType = cvMiningClass;
    pivMiningBase = base;
    try {
        loadBasic(in);
        // Kept because the registration below may change ivName; comparing the two later shows
        // whether the category was renamed.
        const std::string readName = ivName;
        const unsigned long number = static_cast<unsigned long>(readNumber(in));
        short warning = 0;
        ZYRNameMapping* mapping = nullptr;
        if (readLine(in) == "1") {
            std::string mappingName;
            const short found = ZYRNameMapping::load(in, base, mappingName, mapping, 0);
            if (found < 0) {
                rc = ivRc = found;
                return;
            }
            // A mapping found with a warning does not stop the reading. The warning is held back
            // until the end, since rc is overwritten by the steps in between.
            warning = found;
        }
        ZYRNameMapping* registered = nullptr;
        rc = checkParameters(ivName, mapping, registered);
        if (rc < 0) {
            ivRc = rc;
            return;
        }
        rc = attach(registered);
        if (rc < 0) {
            ivRc = rc;
            return;
        }
        const ZYR_PortState port = portStateOf(base);
        const bool import = port == ZYR_PortImport;
        raiseCounter(static_cast<long>(number));
        ivRc = 0;
        rc = ZYRCreateElementWithName(base, *this, port);
        if (rc < 0) {
            ivRc = rc;
            return;
        }
        ivNumber = number;
        // Set in every case, even when the number is kept, so that the number used in the text can
        // still be matched to this category after renumbering.
        ivFormerNumber = number;
        // For example, a stored "Group" with number 5 that comes in as "Group_1" while the counter
        // is 5 gets number 6 and keeps 5 as its former number. A stored 0 is never kept, because 0
        // stands for no number.
        if (ivName != readName || number == 0 || (import && numberTaken(number)))
            nextNumber();
        if (import) {
            ivImported = 1;
            ivImportName = readName;
        }
        // A warning from the registration takes precedence over the one from the mapping.
        if (rc == 0)
            rc = warning;
        ivRc = rc;
    } catch (const std::exception& e) {
        rc = ivRc = assignException(pcvException, -2, &e);
    }
}

// Sharing the relation pointer would make both objects delete the same relation, so the copy
// creates one for itself. The number is copied as well, which makes the copy equal to its source
// under operator==.
ZYRItemCategory::ZYRItemCategory(const ZYRItemCategory& other)
    : ZYRRegisteredObjectT(other), ivNumber(other.ivNumber), ivFormerNumber(other.ivFormerNumber) {
    if (other.pivNameMapping != nullptr)
        pivNameMapping =
            ZYRUseRelT<ZYRItemCategory>::create(this, other.pivNameMapping->getObject());
}

// Only the registered object takes its users down with it. A copy finds a different object under
// its name, and an object with a negative return code skips the lookup, so neither touches
// relations or taxonomies. pcvOriginalPtr, when set, replaces the lookup by name. A valid object
// without a mining base counts as its own original.
ZYRItemCategory::~ZYRItemCategory() {
    ZYRItemCategory* registered = this;
    if (pivMiningBase != nullptr && ivRc >= 0) {
        registered = pcvOriginalPtr;
        if (registered == nullptr)
            Pattern::getElement(pivMiningBase, ivName, registered);
    }
    if (registered == this && ivRc >= 0) {
        // Own relations first, then the users; the registry is asked again
        // after every user destroyed, so a taxonomy that uses both this
        // category and one of its relations goes only once.
        deleteUseRelations();
        ZYRUseRel::deleteReferences(static_cast<void*>(this));
    }
    Pattern::destroy(*this);
    // Serves the objects that skipped the cascade above. After a cascade the pointer is already
    // null and the call does nothing.
    deleteUseRelations();
}

void ZYRItemCategory::nextNumber() {
    ivNumber = static_cast<unsigned long>(++cvCounter);
}

// Called after registration, when this category is itself in the list, hence the comparison with
// this. Scans all categories of the base; if they cannot be listed, the answer is false and the
// stored number is kept.
bool ZYRItemCategory::numberTaken(unsigned long number) const {
    std::map<std::string, ZYRItemCategory*> all;
    if (::getExtend(pivMiningBase, all) < 0)
        return false;
    for (const auto& [key, category] : all)
        if (category != this && category->ivNumber == number)
            return true;
    return false;
}

// Creates a relation even when registered is null, so a non-null pivNameMapping does not mean that
// the category has a mapping; ask getNameMapping. Any earlier relation is deleted first.
short ZYRItemCategory::attach(ZYRNameMapping* registered) {
    delete pivNameMapping;
    pivNameMapping = ZYRUseRelT<ZYRItemCategory>::create(this, registered);
    if (pivNameMapping == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    return 0;
}

// Resetting the pointer makes repeated calls harmless, which the destructor relies on.
void ZYRItemCategory::deleteUseRelations() {
    delete pivNameMapping;
    pivNameMapping = nullptr;
}

// Null has two sources: no relation at all, or a relation that points to no mapping.
ZYRNameMapping* ZYRItemCategory::getNameMapping() const {
    return pivNameMapping == nullptr ? nullptr
                                     : static_cast<ZYRNameMapping*>(pivNameMapping->getObject());
}

short ZYRItemCategory::createObject(std::string name, ZYRMiningBase* base, ZYRNameMapping* mapping,
                                    ZYRItemCategory*& category) {
    return Pattern::createObject(category, std::move(name), base, mapping);
}

// Changes nothing in any category, so callers can refuse bad input before touching their state. On
// success registered holds the stored mapping to use in place of the one passed in, which may be a
// copy, or null if none was passed.
short ZYRItemCategory::checkParameters(const std::string& name, ZYRNameMapping* mapping,
                                       ZYRNameMapping*& registered) {
    registered = nullptr;
    if (name.empty())
        return assignException(pcvException, -1, cvEmptyName);
    // Names are stored as one line each; "a\nb" would be read back as two lines and shift
    // everything after it.
    if (hasLineBreak(name))
        return assignException(pcvException, -1, cvLineBreak);
    if (mapping == nullptr)
        return 0;
    const short rc = mapping->originalPtr(registered, pcvException, 1);
    if (rc < 0)
        return rc;
    if (registered != nullptr && registered->getRc() < 0) {
        // Cleared so that no caller goes on with an invalid mapping.
        registered = nullptr;
        return assignException(pcvException, -1, cvNmpInvalid);
    }
    return rc;
}

// On an invalid category the output arguments stay as they were. Otherwise the result is the
// object's own code, which may be a warning.
short ZYRItemCategory::get(std::string& name, ZYRMiningBase*& base,
                           ZYRNameMapping*& mapping) const {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvCatInvalid);
    name = ivName;
    base = pivMiningBase;
    mapping = getNameMapping();
    return ivRc;
}

// Everything is checked before the first change, so a refused name or mapping leaves the category
// as it was. An object whose registration failed may also be updated, and becomes valid if the new
// name is accepted.
short ZYRItemCategory::update(std::string name, ZYRNameMapping* mapping) {
    try {
        ZYRNameMapping* registered = nullptr;
        short rc = checkParameters(name, mapping, registered);
        if (rc < 0)
            return rc;
        // The mining base keys relations by their categories' names: the
        // relations of this category leave it under the old name and come
        // back under the new one.
        std::vector<ZYRTaxonomyRelation*> rekeyed;
        if (name != ivName && pivMiningBase != nullptr) {
            std::set<ZYRTaxonomyRelation*> relations;
            getReferences(relations);
            for (ZYRTaxonomyRelation* relation : relations) {
                ZYRTaxonomyRelation* stored = nullptr;
                relation->getElement(pivMiningBase, stored);
                // Only a relation that is itself the stored object is taken out and noted; a copy
                // that merely has the same key must not be put in its place.
                if (stored == relation && ::deleteElement(pivMiningBase, relation) == 0)
                    rekeyed.push_back(relation);
            }
        }
        const short held = ivRc;
        ivRc = 0;
        rc = setName(name);
        // The earlier code is restored, so the error returns below leave the object with the state
        // it had before.
        ivRc = held;
        // Runs before rc is tested: if the rename failed, the relations still have to go back,
        // then under the old name.
        for (ZYRTaxonomyRelation* relation : rekeyed)
            ::createElement(pivMiningBase, relation);
        if (rc < 0)
            return rc;
        // No relation exists when construction stopped before attach. Otherwise the existing one
        // is pointed at the new mapping, or at none if registered is null.
        if (pivNameMapping == nullptr) {
            const short attached = attach(registered);
            if (attached < 0)
                return attached;
        } else {
            pivNameMapping->update(registered);
        }
        setUpdateMarks();
        // Number 0 means "none" to the taxonomies: a category that becomes
        // valid here takes a real one.
        if (ivNumber == 0)
            nextNumber();
        ivRc = rc;
        return rc;
    } catch (const std::exception& e) {
        return assignException(pcvException, -3, &e);
    }
}

// Refuses while anything uses the category, whereas the destructor deletes the users too. The test
// is made on the stored object, so calling this on a copy gives the same refusal.
short ZYRItemCategory::deleteObject() {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvCatInvalid);
    ZYRItemCategory* stored = nullptr;
    const short found = originalPtr(stored, pcvException, 1);
    if (found >= 0 && stored != nullptr) {
        ZYRTypedPointer::Type user = ZYRTypedPointer::cvNoType;
        if (ZYRUseRel::isReferenced(static_cast<void*>(stored), user)) {
            // The message depends on the type of the user that was found: relation, taxonomy or
            // any other object.
            const long message =
                user == ZYRTypedPointerType<ZYRTaxonomyRelation>::value ? cvCatUsedByRelation
                : user == ZYRTypedPointerType<ZYRTaxonomy>::value       ? cvCatUsedByTaxonomy
                                                                        : cvCatUsedByObject;
            return assignException(pcvException, -2, message, stored->getName());
        }
    }
    return Pattern::deleteObject(*this);
}

short ZYRItemCategory::getReferences(std::set<ZYRTaxonomy*>& users) {
    return ZYRUseRelT<ZYRTaxonomy>::getReferences(this, users, pcvException);
}

short ZYRItemCategory::getReferences(std::set<ZYRTaxonomyRelation*>& users) {
    return ZYRUseRelT<ZYRTaxonomyRelation>::getReferences(this, users, pcvException);
}

// A mapping "Texts" on category 3 gives "Texts 3", so categories that share a mapping still get
// distinct names.
std::string ZYRItemCategory::extNmpName() const {
    const ZYRNameMapping* mapping = getNameMapping();
    if (mapping == nullptr)
        return std::string();
    return mapping->getName() + " " + std::to_string(ivNumber);
}

// Writes the mapping by name only, not its content. The constructor that reads a stream expects
// exactly this order of lines.
short ZYRItemCategory::save(std::ostream& out) {
    try {
        saveBasic(out);
        out << ivNumber << '\n';
        const ZYRNameMapping* mapping = getNameMapping();
        if (mapping != nullptr)
            out << "1\n" << mapping->getName() << '\n';
        else
            out << "0\n";
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

// A category that was read successfully is not returned or deleted here; it stays registered in
// the base. A failed one has a negative code, so deleting it starts no cascade.
short ZYRItemCategory::load(std::istream& in, ZYRMiningBase* base) {
    short rc = 0;
    auto* category = new (std::nothrow) ZYRItemCategory(rc, base, in);
    if (category == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    if (rc < 0)
        delete category;
    return rc;
}

short ZYRItemCategory::load(std::istream& in, ZYRMiningBase* base, ZYRItemCategory*& category) {
    return loadReference(in, base, cvCatNotStored, category);
}

// Reads a count, then for each category its name, number, flag and optional mapping. The first
// failure ends the reading, but categories already registered remain in the base. Of several
// mapping warnings the last one is returned.
short ZYRItemCategory::loadV1(ZYRIFStream& in, ZYRMiningBase* base) {
    try {
        const long count = readNumber(in);
        short warning = 0;
        for (long i = 0; i < count; ++i) {
            const std::string name = readLine(in);
            const unsigned long number = static_cast<unsigned long>(readNumber(in));
            ZYRNameMapping* mapping = nullptr;
            if (readLine(in) == "1") {
                const short found = ZYRNameMapping::loadV1(in, base, mapping, 0);
                if (found < 0)
                    return found;
                if (found > 0)
                    warning = found;
            }
            short rc = 0;
            auto* category = new (std::nothrow) ZYRItemCategory(rc, name, base, mapping, number);
            if (category == nullptr)
                return assignException(pcvException, -3, cvNoMemory);
            if (rc < 0) {
                delete category;
                return rc;
            }
        }
        return warning;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRItemCategory::loadV1(ZYRIFStream& in, ZYRMiningBase* base, ZYRItemCategory*& category) {
    category = nullptr;
    try {
        const std::string name = readLine(in);
        const short rc = Pattern::getElement(base, name, category);
        if (rc < 0)
            return rc;
        // The lookup can succeed without finding anything, so a null result is turned into an
        // error that carries the missing name.
        if (category == nullptr)
            return assignException(pcvException, -2, cvCatNotStored, name);
        return rc;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

std::ostream& operator<<(std::ostream& os, const ZYRItemCategory& category) {
    if (category.getRc() < 0)
        return os << "Invalid Item Category\n";
    return os << "item category: " << category.getName() << " " << category.getNumber() << '\n';
}
