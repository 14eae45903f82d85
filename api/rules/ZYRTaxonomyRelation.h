// ZYRTaxonomyRelation: a taxonomy relation (class 5), which states that the
// items of a child item category lie below the items of a parent category
// and takes the item pairs from its own copy of a data table: each record
// pairs a child item (child field) with its parent item (parent field).
//
// A relation has no name of its own: its name is "<child>-><parent>" of
// its categories' names, and the mining base keeps relations keyed by the
// child category's name. It uses its two categories through use relations,
// and taxonomies use it the same way.
//
// Operations return 0, 1 (warning) or a negative severity with the message
// in the session's exception.
#ifndef ZYR_API_RULES_ZYRTAXONOMYRELATION_H
#define ZYR_API_RULES_ZYRTAXONOMYRELATION_H

#include "api/core/ZYRMiningClass.h"
#include "api/core/ZYRObjectPatternT.h"
#include "api/data/ZYRDataTable.h"

#include <istream>
#include <map>
#include <ostream>
#include <set>
#include <string>

class ZYRIFStream;
class ZYRItemCategory;
class ZYRMiningBase;
class ZYRTaxonomy;
class ZYRUseRel;

class ZYRTaxonomyRelation : public ZYRMiningClass {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 5;
    static constexpr ZYR_MiningClass cvPatternClass = 5;
    static constexpr long cvInvalidObjectMsg = 1420;
    static constexpr long cvNotFoundMsg = 1427;
    static constexpr long cvCopyMsg = 1428;
    static ZYRTaxonomyRelation* pcvOriginalPtr;
    using Pattern = ZYRObjectPatternT<ZYRTaxonomyRelation>;

    // Return code -2, no mining base.
    ZYRTaxonomyRelation();
    ZYRTaxonomyRelation(short& rc, ZYRItemCategory* child, ZYRItemCategory* parent,
                        ZYRMiningBase* base, ZYRDataTable* table, std::string childField,
                        std::string parentField);
    ZYRTaxonomyRelation(short& rc, ZYRItemCategory* child, ZYRItemCategory* parent,
                        ZYRMiningBase* base, ZYRDataTable& table, std::string childField,
                        std::string parentField);
    // Reads one relation of a current mining-base text and registers it.
    ZYRTaxonomyRelation(short& rc, ZYRMiningBase* base, std::istream& in);
    // A copy owns no use relation: it knows its categories by name.
    ZYRTaxonomyRelation(const ZYRTaxonomyRelation& other);
    ZYRTaxonomyRelation& operator=(const ZYRTaxonomyRelation&) = delete;
    ~ZYRTaxonomyRelation() override;

    static short createObject(ZYRItemCategory* child, ZYRItemCategory* parent, ZYRMiningBase* base,
                              ZYRDataTable* table, std::string childField, std::string parentField,
                              ZYRTaxonomyRelation*& relation);
    static short createObject(ZYRItemCategory* child, ZYRItemCategory* parent, ZYRMiningBase* base,
                              ZYRDataTable& table, std::string childField, std::string parentField,
                              ZYRTaxonomyRelation*& relation);

    short get(ZYRItemCategory*& child, ZYRItemCategory*& parent, ZYRMiningBase*& base,
              ZYRDataTable*& table, std::string& childField, std::string& parentField) const;
    short get(ZYRItemCategory*& child, ZYRItemCategory*& parent, ZYRMiningBase*& base,
              ZYRDataTable& table, std::string& childField, std::string& parentField) const;
    short update(ZYRDataTable* table, std::string childField, std::string parentField);
    short update(ZYRDataTable& table, std::string childField, std::string parentField);
    short deleteObject() override;
    short checkRc() override;
    static short checkParameters(ZYRItemCategory* child, ZYRItemCategory* parent,
                                 ZYRDataTable& table, const std::string& childField,
                                 const std::string& parentField, ZYRItemCategory*& storedChild,
                                 ZYRItemCategory*& storedParent);
    static short checkParameters(ZYRDataTable& table, const std::string& childField,
                                 const std::string& parentField);

    short originalPtr(ZYRTaxonomyRelation*& stored, ZYRException*& exc, int mustExist) const;
    short getElement(ZYRMiningBase* base, ZYRTaxonomyRelation*& relation) const;
    short createElement(ZYRMiningBase* base);
    short deleteElement(ZYRMiningBase* base);
    short getReferences(std::set<ZYRTaxonomy*>& users);
    // Adds both categories to the item-category slot's set and their
    // mappings to the name-mapping slot's set.
    short getNmpItemCatObjs(std::map<std::string, ZYRMiningClass*>* sets);

    static std::string taxRelName(const std::string& child, const std::string& parent);
    std::string taxRelName() const;
    std::string getName() const override;
    // The child category's name.
    std::string keyTaxRelName() const;
    std::string parentName() const;
    bool operator==(const ZYRTaxonomyRelation& other) const {
        return taxRelName() == other.taxRelName();
    }

    // The taxonomy-path block of a parameter file.
    short writeParameters(std::ostream& os);

    short save(std::ostream& out) override;
    static short load(std::istream& in, ZYRMiningBase* base);
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* base);

    // The registered categories (a copy looks them up by name); null when
    // gone.
    ZYRItemCategory* getChildCategory() const;
    ZYRItemCategory* getParentCategory() const;
    const std::string& getChildField() const { return ivChildField; }
    const std::string& getParentField() const { return ivParentField; }
    const ZYRDataTable& getDataTable() const { return ivDataTable; }

    void deleteUseRelations();

private:
    void construct(short& rc, ZYRItemCategory* child, ZYRItemCategory* parent, ZYRMiningBase* base,
                   ZYRDataTable& table, std::string childField, std::string parentField);
    short attach(ZYRItemCategory* child, ZYRItemCategory* parent);

    ZYRUseRel* pivChildCategory = nullptr;
    ZYRUseRel* pivParentCategory = nullptr;
    ZYRDataTable ivDataTable;
    std::string ivChildField;
    std::string ivParentField;
    // A copy's categories, by name.
    std::string ivChildName;
    std::string ivParentName;
};

std::ostream& operator<<(std::ostream& os, const ZYRTaxonomyRelation& relation);
void ZYRDelete(ZYRTaxonomyRelation* relation);

// The key under which a taxonomy relation is held in its mining base's
// collections: the name of its child category.
std::string zyrKeyTaxRelName(const ZYRMiningClass* relation);

// The name of the relation's parent category.
std::string zyrParentTaxRelName(const ZYRMiningClass* relation);

#endif
