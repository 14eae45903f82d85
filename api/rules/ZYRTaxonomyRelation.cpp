// ZYRTaxonomyRelation: construction and checks, update, deletion with the
// cascade to the taxonomies that hold a relation, the taxonomy-path block
// of a parameter file and the mining-base texts.
#include "api/rules/ZYRTaxonomyRelation.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYROFStream.h"
#include "api/core/ZYRUseRelT.h"
#include "api/data/ZYRDataField.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rules/ZYRItemCategory.h"
#include "api/rules/ZYRNameMapping.h"
#include "api/rules/ZYRRulesInternal.h"
#include "api/rules/ZYRTaxonomy.h"

#include <exception>
#include <memory>
#include <new>

using namespace zyrrules;

// Builds, checks, changes, deletes and stores links from a child item category to a parent, each
// with a data table and its child and parent fields. Construction checks the parameters, makes the
// two use relations through attach, then enters the link in the mining base, where it is found by
// its two category names. A copy carries those names itself, and originalPtr leads from it to the
// registered object. pcvOriginalPtr is shared by the whole class: deleteObject fills it so that
// the destructor can tell the registered object from a copy, and clears it afterwards. save and
// the reading constructor depend on the same line order.
ZYRTaxonomyRelation* ZYRTaxonomyRelation::pcvOriginalPtr = nullptr;

ZYRTaxonomyRelation::ZYRTaxonomyRelation() {
    ivClassType = cvMiningClass;
}

ZYRTaxonomyRelation::ZYRTaxonomyRelation(short& rc, ZYRItemCategory* child, ZYRItemCategory* parent,
                                         ZYRMiningBase* base, ZYRDataTable* table,
                                         std::string childField, std::string parentField) {
    ivClassType = cvMiningClass;
    // The test must come before the pointer is dereferenced for construct. Setting ivRc as well as
    // rc matters, because the destructor recognises a failed construction by a negative ivRc.
    if (table == nullptr) {
        rc = ivRc = assignException(pcvException, -1, cvNullTable);
        return;
    }
    construct(rc, child, parent, base, *table, std::move(childField), std::move(parentField));
}

ZYRTaxonomyRelation::ZYRTaxonomyRelation(short& rc, ZYRItemCategory* child, ZYRItemCategory* parent,
                                         ZYRMiningBase* base, ZYRDataTable& table,
                                         std::string childField, std::string parentField) {
    ivClassType = cvMiningClass;
    construct(rc, child, parent, base, table, std::move(childField), std::move(parentField));
}

// Shared by both public constructors. Each failure leaves the same negative code in rc and ivRc,
// so the creator sees it and the destructor does not try to take an unregistered relation out of
// the mining base. Exceptions are turned into -2 here and do not leave the constructor.
void ZYRTaxonomyRelation::construct(short& rc, ZYRItemCategory* child, ZYRItemCategory* parent,
                                    ZYRMiningBase* base, ZYRDataTable& table,
                                    std::string childField, std::string parentField) {
    try {
        ZYRItemCategory* storedChild = nullptr;
        ZYRItemCategory* storedParent = nullptr;
        rc = checkParameters(child, parent, table, childField, parentField, storedChild,
                             storedParent);
        if (rc < 0) {
            ivRc = rc;
            return;
        }
        // From here on the work is done on the relation's own table, so making the two fields
        // categorical (type 0) does not touch the caller's table. getField can be dereferenced
        // without a test because checkParameters has already found both names in the table.
        ivDataTable = table;
        for (const std::string& name : {childField, parentField}) {
            const short typed = ivDataTable.getField(name)->setFieldType(0);
            if (typed < 0) {
                rc = ivRc = typed;
                return;
            }
        }
        // The use relations are made on the stored categories that checkParameters resolved, not
        // on the pointers passed in, which may be copies.
        rc = attach(storedChild, storedParent);
        if (rc < 0) {
            ivRc = rc;
            return;
        }
        pivMiningBase = base;
        ivChildField = childField;
        ivParentField = parentField;
        ivRc = 0;
        // Registration comes after attach because the relation is keyed by its category names, and
        // those are read through the use relations. Before attach, keyTaxRelName and parentName
        // would give the unfilled ivChildName and ivParentName.
        rc = createElement(base);
        if (rc >= 0)
            rc = setUpdateMarks();
        ivRc = rc;
    } catch (const std::exception& e) {
        rc = ivRc = assignException(pcvException, -2, &e);
    }
}

// Reads what save wrote, in the same order: basic data, child name, parent name, table, child
// field, parent field. During an import it also takes the two category names from the description
// file; load must already have consumed the key line before them. Unlike construct, it sets no
// update marks, since reading a stored relation changes nothing in it.
ZYRTaxonomyRelation::ZYRTaxonomyRelation(short& rc, ZYRMiningBase* base, std::istream& in) {
    ivClassType = cvMiningClass;
    pivMiningBase = base;
    try {
        const bool import = importing(base);
        std::string exportedChild;
        std::string exportedParent;
        if (import) {
            ZYRIFStream* des = nullptr;
            ZYRGetDesInFile(base, des);
            if (des == nullptr) {
                rc = ivRc = assignException(pcvException, -2, cvNoDescriptionFile);
                return;
            }
            exportedChild = readLine(*des);
            exportedParent = readLine(*des);
        }
        loadBasic(in);
        short warning = 0;
        ZYRItemCategory* categories[2] = {nullptr, nullptr};
        const std::string exported[2] = {exportedChild, exportedParent};
        // Index 0 is the child and 1 the parent, as in the exported names. A positive code is kept
        // in warning, because the next call overwrites rc.
        for (int i = 0; i < 2; ++i) {
            rc = ZYRItemCategory::load(in, base, categories[i]);
            if (rc < 0) {
                ivRc = rc;
                return;
            }
            if (rc > 0)
                warning = rc;
            // The description file and the mining-base text are read side by side. If the
            // description says "milk" but the category just read was imported under "bread", the
            // two streams do not describe the same relation, and the import stops with -2.
            if (import && categories[i]->getImportName() != exported[i]) {
                rc = ivRc = assignException(pcvException, -2, cvWrongImport, exported[i],
                                            categories[i]->getImportName());
                return;
            }
        }
        rc = ivDataTable.load(in, base);
        if (rc < 0) {
            ivRc = rc;
            return;
        }
        if (rc > 0)
            warning = rc;
        ivChildField = readLine(in);
        ivParentField = readLine(in);
        ZYRItemCategory* storedChild = nullptr;
        ZYRItemCategory* storedParent = nullptr;
        rc = checkParameters(categories[0], categories[1], ivDataTable, ivChildField, ivParentField,
                             storedChild, storedParent);
        if (rc >= 0)
            rc = attach(storedChild, storedParent);
        if (rc >= 0) {
            ivRc = 0;
            rc = createElement(base);
        }
        // A warning from an earlier step is reported only when registration ended with 0; a code
        // from createElement itself takes precedence.
        if (rc == 0)
            rc = warning;
        ivRc = rc;
    } catch (const std::exception& e) {
        rc = ivRc = assignException(pcvException, -2, &e);
    }
}

// The copy gets no use relations. It takes the category names as they are at this moment, so
// keyTaxRelName and parentName still work on it, but a later renaming of a category does not reach
// it.
ZYRTaxonomyRelation::ZYRTaxonomyRelation(const ZYRTaxonomyRelation& other)
    : ZYRMiningClass(other), ivDataTable(other.ivDataTable), ivChildField(other.ivChildField),
      ivParentField(other.ivParentField), ivChildName(other.keyTaxRelName()),
      ivParentName(other.parentName()) {}

ZYRTaxonomyRelation::~ZYRTaxonomyRelation() {
    // Only the registered relation (or one whose construction failed) gives
    // up anything, and only what it owns; a copy owns no use relation.
    bool registered = ivRc < 0 || pcvOriginalPtr == this;
    // Without deleteObject, pcvOriginalPtr is null and says nothing, so the mining base is asked
    // which object is stored under these names. When pcvOriginalPtr points to another object, this
    // one is a copy and the lookup is skipped.
    if (!registered && pcvOriginalPtr == nullptr && pivMiningBase != nullptr) {
        ZYRTaxonomyRelation* found = nullptr;
        // The lookup may leave a message of its own. The pending exception is set aside and put
        // back, so that destroying a relation does not replace the error the caller is about to
        // read.
        ZYRException* keep = pcvException;
        pcvException = nullptr;
        getElement(pivMiningBase, found);
        ZYRException::clear(pcvException);
        pcvException = keep;
        registered = found == this;
    }
    // This has to precede deleteUseRelations: the names that key the relation come through the use
    // relations, and once these are gone a constructed relation has no names left to be found by.
    // A failed construction skips the step because its ivRc is negative.
    if (registered && ivRc >= 0 && pivMiningBase != nullptr) {
        ::deleteElement(pivMiningBase, this);
        setUpdateMarks();
    }
    deleteUseRelations();
    if (registered)
        ZYRUseRel::deleteReferences(static_cast<void*>(this));
}

// Resetting the pointers allows repeated calls, as from attach and then the destructor, and
// switches the name and category getters over to the stored names.
void ZYRTaxonomyRelation::deleteUseRelations() {
    delete pivChildCategory;
    pivChildCategory = nullptr;
    delete pivParentCategory;
    pivParentCategory = nullptr;
}

// Gives both use relations or none: if only one could be made, it is deleted again and -3
// returned, so no relation is left with a child but no parent. Use relations from an earlier call
// are dropped first.
short ZYRTaxonomyRelation::attach(ZYRItemCategory* child, ZYRItemCategory* parent) {
    deleteUseRelations();
    pivChildCategory = ZYRUseRelT<ZYRTaxonomyRelation>::create(this, child);
    pivParentCategory = ZYRUseRelT<ZYRTaxonomyRelation>::create(this, parent);
    if (pivChildCategory == nullptr || pivParentCategory == nullptr) {
        deleteUseRelations();
        return assignException(pcvException, -3, cvNoMemory);
    }
    return 0;
}

// A registered relation reaches the category directly through its use relation; a copy looks it up
// in the mining base by the stored name. The result is null when there is no base, no name or no
// such category, so callers have to test it. getParentCategory works the same way.
ZYRItemCategory* ZYRTaxonomyRelation::getChildCategory() const {
    if (pivChildCategory != nullptr)
        return static_cast<ZYRItemCategory*>(pivChildCategory->getObject());
    ZYRItemCategory* found = nullptr;
    if (pivMiningBase != nullptr && !ivChildName.empty())
        pivMiningBase->getElement(ivChildName, found);
    return found;
}

ZYRItemCategory* ZYRTaxonomyRelation::getParentCategory() const {
    if (pivParentCategory != nullptr)
        return static_cast<ZYRItemCategory*>(pivParentCategory->getObject());
    ZYRItemCategory* found = nullptr;
    if (pivMiningBase != nullptr && !ivParentName.empty())
        pivMiningBase->getElement(ivParentName, found);
    return found;
}

// The test is on the use relation and not on the category found, so a copy answers from
// ivChildName without a lookup. With a use relation the name is read afresh each time and follows
// a renaming.
std::string ZYRTaxonomyRelation::keyTaxRelName() const {
    if (pivChildCategory == nullptr)
        return ivChildName;
    const ZYRItemCategory* child = getChildCategory();
    return child == nullptr ? std::string() : child->getName();
}

std::string ZYRTaxonomyRelation::parentName() const {
    if (pivParentCategory == nullptr)
        return ivParentName;
    const ZYRItemCategory* parent = getParentCategory();
    return parent == nullptr ? std::string() : parent->getName();
}

// Child "milk" and parent "dairy" give "milk->dairy". The joined form serves as display name and
// in messages; lookups in the mining base pass the two names separately. checkParameters also uses
// it to join two field names.
std::string ZYRTaxonomyRelation::taxRelName(const std::string& child, const std::string& parent) {
    return child + "->" + parent;
}

std::string ZYRTaxonomyRelation::taxRelName() const {
    return taxRelName(keyTaxRelName(), parentName());
}

std::string ZYRTaxonomyRelation::getName() const {
    return taxRelName();
}

short ZYRTaxonomyRelation::createObject(ZYRItemCategory* child, ZYRItemCategory* parent,
                                        ZYRMiningBase* base, ZYRDataTable* table,
                                        std::string childField, std::string parentField,
                                        ZYRTaxonomyRelation*& relation) {
    // Cleared first, so that a refused call does not leave an old pointer in the caller's
    // variable.
    relation = nullptr;
    if (table == nullptr)
        return assignException(pcvException, -1, cvNullTable);
    return createObject(child, parent, base, *table, std::move(childField), std::move(parentField),
                        relation);
}

short ZYRTaxonomyRelation::createObject(ZYRItemCategory* child, ZYRItemCategory* parent,
                                        ZYRMiningBase* base, ZYRDataTable& table,
                                        std::string childField, std::string parentField,
                                        ZYRTaxonomyRelation*& relation) {
    return Pattern::createObject(relation, child, parent, base, table, std::move(childField),
                                 std::move(parentField));
}

// Callers may pass copies of categories: originalPtr turns each into the stored object, which is
// handed back for attach. A category that is null or not stored is refused before the table is
// looked at.
short ZYRTaxonomyRelation::checkParameters(ZYRItemCategory* child, ZYRItemCategory* parent,
                                           ZYRDataTable& table, const std::string& childField,
                                           const std::string& parentField,
                                           ZYRItemCategory*& storedChild,
                                           ZYRItemCategory*& storedParent) {
    storedChild = nullptr;
    storedParent = nullptr;
    if (child != nullptr) {
        const short rc = child->originalPtr(storedChild, pcvException, 1);
        if (rc < 0)
            return rc;
    }
    if (parent != nullptr) {
        const short rc = parent->originalPtr(storedParent, pcvException, 1);
        if (rc < 0)
            return rc;
    }
    // A null argument also ends up here, since it skipped the lookup above and left storedChild
    // null. A category that exists but carries a negative code is refused with the same message.
    if (storedChild == nullptr || storedChild->getRc() < 0)
        return assignException(pcvException, -1, cvRelNoChild);
    if (storedParent == nullptr || storedParent->getRc() < 0)
        return assignException(pcvException, -1, cvRelNoParent);
    // Comparing the stored objects and not the arguments catches two different copies of one
    // category, whose own addresses would differ.
    if (storedChild == storedParent)
        return assignException(pcvException, -1, cvRelSameCategory);
    return checkParameters(table, childField, parentField);
}

// The part of the checks that update shares with construction, as update leaves the categories
// alone. Success guarantees that both field names exist in the table, and both callers rely on
// this when they use the result of getField untested.
short ZYRTaxonomyRelation::checkParameters(ZYRDataTable& table, const std::string& childField,
                                           const std::string& parentField) {
    try {
        if (!table.checkDataTable())
            return assignException(pcvException, -1, cvTableInvalid);
        std::set<std::string> names;
        table.getFieldNames(names);
        if (names.count(childField) == 0)
            return assignException(pcvException, -1, cvRelNoChildField);
        if (names.count(parentField) == 0)
            return assignException(pcvException, -1, cvRelNoParentField);
        std::string offending;
        if (table.containsVmpDiscrFields({childField, parentField}, offending))
            return assignException(pcvException, -1, cvRelVmpField,
                                   taxRelName(childField, parentField), offending);
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

// The caller receives a newly allocated copy of the table and has to delete it; changes to it do
// not reach the relation. On failure table is null and the other outputs keep their old values. A
// positive ivRc, such as a warning from loading, is returned along with valid results.
short ZYRTaxonomyRelation::get(ZYRItemCategory*& child, ZYRItemCategory*& parent,
                               ZYRMiningBase*& base, ZYRDataTable*& table, std::string& childField,
                               std::string& parentField) const {
    table = nullptr;
    if (ivRc < 0)
        return assignException(pcvException, -2, cvRelInvalid);
    table = new (std::nothrow) ZYRDataTable(ivDataTable);
    if (table == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    child = getChildCategory();
    parent = getParentCategory();
    base = pivMiningBase;
    childField = ivChildField;
    parentField = ivParentField;
    return ivRc;
}

short ZYRTaxonomyRelation::get(ZYRItemCategory*& child, ZYRItemCategory*& parent,
                               ZYRMiningBase*& base, ZYRDataTable& table, std::string& childField,
                               std::string& parentField) const {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvRelInvalid);
    try {
        // The assignment is the step most exposed to exceptions, so it comes first: if it throws,
        // the caller's category, base and field outputs are still untouched.
        table = ivDataTable;
        child = getChildCategory();
        parent = getParentCategory();
        base = pivMiningBase;
        childField = ivChildField;
        parentField = ivParentField;
        return ivRc;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRTaxonomyRelation::update(ZYRDataTable* table, std::string childField,
                                  std::string parentField) {
    if (table == nullptr)
        return assignException(pcvException, -1, cvNullTable);
    return update(*table, std::move(childField), std::move(parentField));
}

// Changes only the table and the two fields; child, parent and therefore the key in the mining
// base stay as they are. A refusal by checkParameters returns before anything is assigned, and
// ivRc keeps its value.
short ZYRTaxonomyRelation::update(ZYRDataTable& table, std::string childField,
                                  std::string parentField) {
    short rc = checkParameters(table, childField, parentField);
    if (rc < 0)
        return rc;
    // The caller's fields are categorical only while the copy is taken;
    // whatever was changed gets its type back, in reverse order.
    ZYRDataField* fields[2] = {table.getField(childField), table.getField(parentField)};
    // Both types are read before either is changed. If the child and parent field are the same
    // field, both entries hold its original type, and restoring twice still gives the right
    // result.
    ZYR_FieldType previous[2] = {fields[0]->getFieldType(), fields[1]->getFieldType()};
    // Counts the fields whose type was really changed. If the second setFieldType fails, changed
    // is 1, so the relation's members are not assigned and the loop at the end restores only the
    // first field.
    int changed = 0;
    try {
        for (; changed < 2; ++changed) {
            rc = fields[changed]->setFieldType(0);
            if (rc < 0)
                break;
        }
        if (rc >= 0) {
            ivDataTable = table;
            ivChildField = childField;
            ivParentField = parentField;
            rc = setUpdateMarks();
        }
    } catch (const std::exception& e) {
        rc = assignException(pcvException, -2, &e);
    }
    for (int i = changed - 1; i >= 0; --i)
        fields[i]->setFieldType(previous[i]);
    ivRc = rc;
    return rc;
}

short ZYRTaxonomyRelation::checkRc() {
    return Pattern::checkRc(*this);
}

// May be called on the registered relation or on a copy; on success both are gone, and the caller
// must not use either pointer again. A refusal because the relation is in use deletes neither.
// When no stored relation is found, this object is deleted even though rc is negative.
short ZYRTaxonomyRelation::deleteObject() {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvRelInvalid);
    const short rc = originalPtr(pcvOriginalPtr, pcvException, 1);
    ZYRTaxonomyRelation* registered = pcvOriginalPtr;
    if (registered == nullptr) {
        pcvOriginalPtr = nullptr;
        delete this;
        return rc;
    }
    ZYRTypedPointer::Type user = ZYRTypedPointer::cvNoType;
    // References are recorded against the address of the registered object, so asking about a
    // copy's address would miss them. A taxonomy holding the relation gets its own message; other
    // users share a general one.
    if (ZYRUseRel::isReferenced(static_cast<void*>(registered), user)) {
        pcvOriginalPtr = nullptr;
        return assignException(pcvException, -2,
                               user == ZYRTypedPointerType<ZYRTaxonomy>::value ? cvRelUsedByTaxonomy
                                                                               : cvRelUsedByObject,
                               registered->getName());
    }
    // pcvOriginalPtr must still be set during both deletions: the first destructor recognises
    // itself by it, and the copy's destructor sees that another object is the registered one. It
    // is cleared last, through a static member, since this may no longer exist.
    delete registered;
    if (registered != this)
        delete this;
    pcvOriginalPtr = nullptr;
    return rc;
}

// Finds the registered relation with the same two category names. With mustExist 0, a missing one
// gives 0 and a null pointer instead of -2. If this object is a copy, a message of severity 0 is
// left in exc, yet the call still counts as successful.
short ZYRTaxonomyRelation::originalPtr(ZYRTaxonomyRelation*& stored, ZYRException*& exc,
                                       int mustExist) const {
    stored = nullptr;
    const short rc = getElement(pivMiningBase, stored);
    if (rc < 0)
        return rc;
    if (stored == nullptr) {
        if (mustExist)
            return assignException(exc, -2, cvRelNotStored, getName());
        return 0;
    }
    if (stored != this)
        assignException(exc, 0, cvRelCopy, getName());
    return 0;
}

short ZYRTaxonomyRelation::getElement(ZYRMiningBase* base, ZYRTaxonomyRelation*& relation) const {
    relation = nullptr;
    if (base == nullptr)
        return assignException(pcvException, -2, ZYR_NULL_MINING_BASE);
    ZYRMiningClass* found = nullptr;
    const short rc = ZYRGetElement(base, keyTaxRelName(), parentName(), found);
    // The cast gives null both when nothing was found and when the element is of another class, so
    // callers test the pointer as well as rc.
    relation = dynamic_cast<ZYRTaxonomyRelation*>(found);
    return rc;
}

short ZYRTaxonomyRelation::createElement(ZYRMiningBase* base) {
    return Pattern::createElement(base, this);
}

short ZYRTaxonomyRelation::deleteElement(ZYRMiningBase* base) {
    return Pattern::deleteElement(base, this);
}

short ZYRTaxonomyRelation::getReferences(std::set<ZYRTaxonomy*>& users) {
    return ZYRUseRelT<ZYRTaxonomy>::getReferences(this, users, pcvException);
}

// sets is an array of maps with one slot per mining class, and the caller must provide it large
// enough for both slots used here. Entries are keyed by name, so shared categories are collected
// once: "milk->dairy" and "cheese->dairy" together leave three categories. A category without a
// name mapping adds nothing to the mapping slot.
short ZYRTaxonomyRelation::getNmpItemCatObjs(std::map<std::string, ZYRMiningClass*>* sets) {
    const int categorySlot = ZYRGetMclIndex(pivMiningBase, ZYRItemCategory::cvMiningClass);
    const int mappingSlot = ZYRGetMclIndex(pivMiningBase, ZYRNameMapping::cvMiningClass);
    for (ZYRItemCategory* category : {getChildCategory(), getParentCategory()}) {
        if (category == nullptr)
            continue;
        sets[categorySlot][category->getName()] = category;
        if (ZYRNameMapping* mapping = category->getNameMapping())
            sets[mappingSlot][mapping->getName()] = mapping;
    }
    return 0;
}

// Writes the relation's name, the table parameters and then one line per field, with the category
// number before the field name. For categories 4 and 7 with fields ITEM and GROUP the block ends
// in "taxonomy-path-fields 2", "4 ITEM", "7 GROUP". A category that cannot be found is written as
// 0. If the table fails, the name line is already in the stream.
short ZYRTaxonomyRelation::writeParameters(std::ostream& os) {
    try {
        os << getName() << '\n';
        const short rc = ivDataTable.writeDataTableParameters(os, ZYRSelections(), 0, "");
        if (rc < 0)
            return rc;
        const ZYRItemCategory* child = getChildCategory();
        const ZYRItemCategory* parent = getParentCategory();
        os << "taxonomy-path-fields 2\n";
        os << (child == nullptr ? 0 : child->getNumber()) << ' ' << ivChildField << '\n';
        os << (parent == nullptr ? 0 : parent->getNumber()) << ' ' << ivParentField << '\n';
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

// The order of the lines is the contract with the reading constructor, so a change here needs the
// same change there. In an export, the key and both names also go to the description file, where
// load checks the key and the constructor the names; without such a file that part is left out and
// the save continues.
short ZYRTaxonomyRelation::save(std::ostream& out) {
    try {
        ZYROFStream* des = nullptr;
        if (exporting(pivMiningBase) && ZYRGetDesOutFile(pivMiningBase, des) == 0 && des != nullptr)
            *des << cvRelDescriptionKey << '\n' << keyTaxRelName() << '\n' << parentName() << '\n';
        saveBasic(out);
        out << keyTaxRelName() << '\n' << parentName() << '\n';
        const short rc = ivDataTable.save(out, pivMiningBase);
        if (rc < 0)
            return rc;
        out << ivChildField << '\n' << ivParentField << '\n';
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRTaxonomyRelation::load(std::istream& in, ZYRMiningBase* base) {
    if (importing(base)) {
        ZYRIFStream* des = nullptr;
        ZYRGetDesInFile(base, des);
        if (des == nullptr)
            return assignException(pcvException, -2, cvNoDescriptionFile);
        const std::string key = readLine(*des);
        if (key != cvRelDescriptionKey)
            return assignException(pcvException, -2, cvWrongDescription, cvRelDescriptionKey, key);
    }
    short rc = 0;
    // On success the pointer is not handed back, because createElement has entered the relation in
    // the mining base. On failure the constructor has left ivRc negative, so deleting the object
    // does not touch the base.
    auto* relation = new (std::nothrow) ZYRTaxonomyRelation(rc, base, in);
    if (relation == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    if (rc < 0)
        delete relation;
    return rc;
}

// Reads a count and then, for each relation, child, parent, table, child field and parent field. A
// count of 0 reads nothing more and returns 0. The first failure ends the reading, and relations
// created before it are not undone here.
short ZYRTaxonomyRelation::loadV1(ZYRIFStream& in, ZYRMiningBase* base) {
    try {
        const long count = readNumber(in);
        short warning = 0;
        for (long i = 0; i < count; ++i) {
            ZYRItemCategory* child = nullptr;
            ZYRItemCategory* parent = nullptr;
            short rc = ZYRItemCategory::loadV1(in, base, child);
            if (rc < 0)
                return rc;
            rc = ZYRItemCategory::loadV1(in, base, parent);
            if (rc < 0)
                return rc;
            ZYRDataTable* read = nullptr;
            rc = ZYRDataTable::loadV1(in, base, read, pcvException);
            // Takes ownership before rc is tested, so the table is freed on each way out of the
            // loop body, including an exception. The relation works with its own copy.
            std::unique_ptr<ZYRDataTable> table(read);
            if (rc < 0)
                return rc;
            if (rc > 0)
                warning = rc;
            const std::string childField = readLine(in);
            const std::string parentField = readLine(in);
            ZYRTaxonomyRelation* relation = nullptr;
            rc = createObject(child, parent, base, *table, childField, parentField, relation);
            if (rc < 0)
                return rc;
            if (rc > 0)
                warning = rc;
        }
        return warning;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

std::ostream& operator<<(std::ostream& os, const ZYRTaxonomyRelation& relation) {
    if (relation.getRc() < 0)
        return os << "invalid taxonomy relation \n";
    os << "taxonomy relation \n";
    if (const ZYRItemCategory* child = relation.getChildCategory())
        os << *child;
    if (const ZYRItemCategory* parent = relation.getParentCategory())
        os << *parent;
    return os << '\n';
}

// Gives the first half of the two-part key for callers that know the object only as a
// ZYRMiningClass; zyrParentTaxRelName gives the second. For "milk->dairy" they return "milk" and
// "dairy". A null pointer or an object of another class gives an empty string.
std::string zyrKeyTaxRelName(const ZYRMiningClass* relation) {
    const auto* r = dynamic_cast<const ZYRTaxonomyRelation*>(relation);
    return r == nullptr ? std::string() : r->keyTaxRelName();
}

std::string zyrParentTaxRelName(const ZYRMiningClass* relation) {
    const auto* r = dynamic_cast<const ZYRTaxonomyRelation*>(relation);
    return r == nullptr ? std::string() : r->parentName();
}
