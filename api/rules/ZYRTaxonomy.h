// ZYRTaxonomy: an item taxonomy (class 3), which tells association and
// sequential-pattern runs how the items of a transaction table roll up into
// broader categories. It arranges taxonomy relations into a graph over item
// categories without cycles, with exactly one bottom category (a child in
// some relation and a parent in none) from which every relation is reached
// upward.
//
// The taxonomy keeps one occurrence record per category that takes part
// (its child and parent counts) and one internal record per relation, keyed
// by the child category's number; each record uses its category or relation
// through a use relation, so neither is deleted while the taxonomy holds it.
// It writes its name mappings and taxonomy paths into a run's parameter
// file and its own text into the mining-base file.
//
// Operations return 0, 1 (warning) or a negative severity with the message
// in the session's exception.
#ifndef ZYR_API_RULES_ZYRTAXONOMY_H
#define ZYR_API_RULES_ZYRTAXONOMY_H

#include "api/core/ZYRMiningClass.h"
#include "api/core/ZYRObjectPatternT.h"
#include "api/rules/ZYRRegisteredObjectT.h"

#include <istream>
#include <map>
#include <ostream>
#include <set>
#include <string>

class ZYRAssocSettings;
class ZYRIFStream;
class ZYRItemCategory;
class ZYRMiningBase;
class ZYRSeqPatternSettings;
class ZYRTaxonomy;
class ZYRTaxonomyRelation;
class ZYRUseRel;

// Relations as callers pass them in and get them back: keyed by the child
// category's name, several per key, in insertion order within a key.
using ZYRTaxRelationList = std::multimap<std::string, ZYRTaxonomyRelation*>;

// The internal record of one relation of a taxonomy.
class ZYRIntTaxRel {
public:
    ZYRIntTaxRel() = default;
    // The use relation has the taxonomy as subject; rc -3 when it cannot be
    // made.
    ZYRIntTaxRel(short& rc, ZYRTaxonomyRelation* relation, ZYRTaxonomy* taxonomy);
    ZYRIntTaxRel(const ZYRIntTaxRel&) = delete;
    ZYRIntTaxRel& operator=(const ZYRIntTaxRel&) = delete;
    ~ZYRIntTaxRel();

    ZYRTaxonomyRelation* relation() const;
    unsigned long keyChildNumber() const;
    unsigned long parentNumber() const;

private:
    ZYRUseRel* pivTaxRel = nullptr;
};

// The occurrence record of one category of a taxonomy.
class ZYRCatOccs {
public:
    ZYRCatOccs() = default;
    // The use relation has the taxonomy as subject; check category() for a
    // failed allocation.
    ZYRCatOccs(ZYRItemCategory* category, long childOccs, long parentOccs, ZYRTaxonomy* taxonomy);
    ZYRCatOccs(const ZYRCatOccs&) = delete;
    ZYRCatOccs& operator=(const ZYRCatOccs&) = delete;
    ~ZYRCatOccs();

    ZYRItemCategory* category() const;
    unsigned long keyCatOccNumber() const;

    long ivChildOccs = 0;
    long ivParentOccs = 0;

private:
    ZYRUseRel* pivItemCat = nullptr;
};

// An occurrence record set aside while the relations are replaced.
struct ZYRCatOccsBackup {
    ZYRItemCategory* category = nullptr;
    long childOccs = 0;
    long parentOccs = 0;
};

using ZYRCatOccsSet = std::map<unsigned long, ZYRCatOccs*>;
using ZYRIntTaxRelSet = std::multimap<unsigned long, ZYRIntTaxRel*>;

class ZYRTaxonomy : public ZYRRegisteredObjectT<ZYRTaxonomy, ZYRMiningClass> {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 3;
    static constexpr ZYR_MiningClass cvPatternClass = 3;
    static constexpr long cvInvalidObjectMsg = 1440;
    static constexpr long cvNotFoundMsg = 1450;
    static constexpr long cvCopyMsg = 1451;
    static ZYRTaxonomy* pcvOriginalPtr;
    using Pattern = ZYRObjectPatternT<ZYRTaxonomy>;

    // Return code 0, no mining base, no records (for the readers).
    ZYRTaxonomy();
    ZYRTaxonomy(short& rc, std::string name, ZYRMiningBase* base, ZYRTaxRelationList relations);
    // A copy holds no records and no use relation.
    ZYRTaxonomy(const ZYRTaxonomy& other);
    ZYRTaxonomy& operator=(const ZYRTaxonomy&) = delete;
    ~ZYRTaxonomy() override;

    static short createObject(std::string name, ZYRMiningBase* base, ZYRTaxRelationList relations,
                              ZYRTaxonomy*& taxonomy);

    short get(std::string& name, ZYRMiningBase*& base, ZYRTaxRelationList& relations) const;
    short update(std::string name, ZYRTaxRelationList& relations);
    short deleteObject() override;
    short getReferences(std::set<ZYRAssocSettings*>& users);
    short getReferences(std::set<ZYRSeqPatternSettings*>& users);

    short addRelation(ZYRTaxonomyRelation* relation);
    short removeRelation(ZYRTaxonomyRelation* relation);
    // All or nothing: a refused list leaves relations, counts and bottom.
    short updateTaxRelations(ZYRTaxRelationList& relations);
    // Adds the relations reached upward from the category, depth first,
    // taking them out of the list.
    short updateTaxRelations(const std::string& categoryName, ZYRTaxRelationList& relations);
    static short removeIntTaxRel(ZYRTaxonomyRelation* relation, ZYRIntTaxRelSet& records);
    // Whether an upward path leads from category number from to to.
    static bool containsPath(unsigned long from, unsigned long to, const ZYRIntTaxRelSet& records);

    short initTaxonomy(std::string name, ZYRMiningBase* base, ZYRTaxRelationList& relations);
    short initTaxonomy(std::string name, ZYRMiningBase* base, unsigned long bottom,
                       ZYRCatOccsSet& occurrences, ZYRIntTaxRelSet& records);
    // Import translation of a stored category number and name.
    static short getItemCatNumber(ZYRMiningBase* base, unsigned long stored, unsigned long& number);
    static short getItemCatName(ZYRMiningBase* base, const std::string& stored, std::string& name);

    // The parameter-file parts: the name-mapping section of the data-source
    // part, the level list after "name-mappings " and the relation list
    // after "taxonomy-paths " of the function part.
    short writeNameMappings(std::ostream& os);
    short writeNameMappingNames(std::ostream& os);
    short writeTaxRelations(std::ostream& os);

    short save(std::ostream& out) override;
    static short load(std::istream& in, ZYRMiningBase* base);
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* base);
    // Stored references: one name line.
    static short load(std::istream& in, ZYRMiningBase* base, ZYRTaxonomy*& taxonomy);
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* base, ZYRTaxonomy*& taxonomy);

    unsigned long getBottomCatNumber() const { return ivBottomCatNumber; }
    const ZYRCatOccsSet& getCatOccs() const { return ivCatOccs; }
    const ZYRIntTaxRelSet& getIntTaxRels() const { return ivIntTaxRels; }

    // For the object pattern: deletes every record (and so the use
    // relations on categories and relations).
    void deleteUseRelations();

private:
    static void clearRecords(ZYRCatOccsSet& occurrences, ZYRIntTaxRelSet& records);
    // A new record for the category, counted from 0; null without memory.
    ZYRCatOccs* occurrencesOf(ZYRItemCategory* category);
    // The checks of a taxonomy read from a text: consistent counts, no
    // cycle, one bottom equal to the stored one, everything reached from it.
    short checkStoredStructure(unsigned long bottom, const ZYRCatOccsSet& occurrences,
                               const ZYRIntTaxRelSet& records) const;
    static short readStored(std::istream& in, ZYRMiningBase* base, bool current,
                            ZYRTaxonomy*& taxonomy);

    unsigned long ivBottomCatNumber = 0;
    ZYRCatOccsSet ivCatOccs;
    ZYRIntTaxRelSet ivIntTaxRels;
};

std::ostream& operator<<(std::ostream& os, const ZYRTaxonomy& taxonomy);
std::ostream& operator<<(std::ostream& os, const ZYRIntTaxRel& record);
std::ostream& operator<<(std::ostream& os, const ZYRCatOccs& record);
void ZYRDelete(ZYRTaxonomy* taxonomy);

// Registers the readers of name mappings, taxonomies, item categories and
// taxonomy relations with the mining base (done when the library loads).
void zyrRegisterRuleLoaders();

// The name-mapping section for a taxonomy; 0 for null.
short ZYRTaxWriteNameMappings(ZYRTaxonomy* taxonomy, std::ostream& os);

#endif
