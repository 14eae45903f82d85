// ZYRItemCategory: an item category (class 4), one numbered level of an
// item taxonomy. Taxonomy relations lead from a child category to a parent
// category; the kernel meets a category only as its number, in the
// taxonomy paths and the list of name mappings of a rule-mining parameter
// file. A category may carry a name mapping, used through a use relation.
//
// Numbers come from one class-level counter for the whole process. The
// counter never goes down: reading a mining base raises it to the base's
// saved value and to every number read, so that categories of different
// bases loaded into one process never share a number.
//
// Operations return 0, 1 (warning) or a negative severity with the message
// in the session's exception.
#ifndef ZYR_API_RULES_ZYRITEMCATEGORY_H
#define ZYR_API_RULES_ZYRITEMCATEGORY_H

#include "api/core/ZYRMiningClass.h"
#include "api/core/ZYRObjectPatternT.h"
#include "api/rules/ZYRRegisteredObjectT.h"

#include <istream>
#include <ostream>
#include <set>
#include <string>

class ZYRIFStream;
class ZYRMiningBase;
class ZYRNameMapping;
class ZYRTaxonomy;
class ZYRTaxonomyRelation;
class ZYRUseRel;

class ZYRItemCategory : public ZYRRegisteredObjectT<ZYRItemCategory, ZYRMiningClass> {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 4;
    static constexpr ZYR_MiningClass cvPatternClass = 4;
    static constexpr long cvInvalidObjectMsg = 1400;
    static constexpr long cvNotFoundMsg = 1402;
    static constexpr long cvCopyMsg = 1403;
    static ZYRItemCategory* pcvOriginalPtr;
    using Pattern = ZYRObjectPatternT<ZYRItemCategory>;

    // The highest number given so far; the next new category gets one more.
    static long cvCounter;
    // Raises the counter to value; never lowers it.
    static void raiseCounter(long value);

    // Return code -2, no mining base, former number 0.
    ZYRItemCategory();
    // A new category with the next number; mapping may be null.
    ZYRItemCategory(short& rc, std::string name, ZYRMiningBase* base, ZYRNameMapping* mapping);
    // A category of an older mining base with its stored number.
    ZYRItemCategory(short& rc, std::string name, ZYRMiningBase* base, ZYRNameMapping* mapping,
                    unsigned long number);
    // Reads one category of a current mining-base text and registers it.
    ZYRItemCategory(short& rc, ZYRMiningBase* base, std::istream& in);
    // A copy has a use relation of its own on the same mapping.
    ZYRItemCategory(const ZYRItemCategory& other);
    ZYRItemCategory& operator=(const ZYRItemCategory&) = delete;
    ~ZYRItemCategory() override;

    static short createObject(std::string name, ZYRMiningBase* base, ZYRNameMapping* mapping,
                              ZYRItemCategory*& category);

    short get(std::string& name, ZYRMiningBase*& base, ZYRNameMapping*& mapping) const;
    short update(std::string name, ZYRNameMapping* mapping);
    short deleteObject() override;
    static short checkParameters(const std::string& name, ZYRNameMapping* mapping,
                                 ZYRNameMapping*& registered);

    short getReferences(std::set<ZYRTaxonomy*>& users);
    short getReferences(std::set<ZYRTaxonomyRelation*>& users);

    // The name of the category's mapping in a parameter file: the mapping's
    // name, a blank and the category's number; empty without a mapping.
    std::string extNmpName() const;

    short save(std::ostream& out) override;
    static short load(std::istream& in, ZYRMiningBase* base);
    // A stored reference: a name line (while importing: the category
    // exported under that name).
    static short load(std::istream& in, ZYRMiningBase* base, ZYRItemCategory*& category);
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* base);
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* base, ZYRItemCategory*& category);

    unsigned long getNumber() const { return ivNumber; }
    unsigned long getFormerNumber() const { return ivFormerNumber; }
    // The stored mapping, or null.
    ZYRNameMapping* getNameMapping() const;
    bool operator==(const ZYRItemCategory& other) const { return ivNumber == other.ivNumber; }

    // For the object pattern: drops the mapping's use relation.
    void deleteUseRelations();

private:
    short attach(ZYRNameMapping* registered);
    // While importing: a number that another category of the base has.
    bool numberTaken(unsigned long number) const;
    void nextNumber();

    unsigned long ivNumber = 0;
    unsigned long ivFormerNumber = 0;
    ZYRUseRel* pivNameMapping = nullptr;
};

std::ostream& operator<<(std::ostream& os, const ZYRItemCategory& category);
void ZYRDelete(ZYRItemCategory* category);

#endif
