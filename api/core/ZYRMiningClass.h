// ZYRMiningClass: base of every named object that a mining base holds.
//
// It carries what all of them share (construction state, name, comment,
// import bookkeeping, creation and change time stamps, class number, owning
// mining base and a reserved text), writes and reads that common head in
// the mining-base file, enforces the renaming rules and names the classes.
//
// Class numbers (ZYR_MiningClass): 1 data, 2 name mapping, 3 taxonomy,
// 4 item category, 5 taxonomy relation, 6 value mapping, 7 discretization,
// 8 to 40 the settings classes, 41 result set, 42 result, 43 generic
// object, 44 generic settings; 0 until a derived constructor sets it.
#ifndef ZYR_API_CORE_ZYRMININGCLASS_H
#define ZYR_API_CORE_ZYRMININGCLASS_H

#include "api/core/ZYRBase.h"
#include "api/core/ZYRText.h"
#include "api/core/ZYRTimeStamp.h"

#include <iosfwd>
#include <string>

class ZYRMiningBase;
typedef int ZYR_MiningClass;

class ZYRMiningClass : public ZYRBase {
public:
    // Taxonomy relations are keyed by their child category, not their name.
    static constexpr ZYR_MiningClass cvTaxonomyRelationClass = 5;

    // State -2, empty texts, both stamps now, class 0, no mining base.
    ZYRMiningClass();
    ZYRMiningClass(const ZYRMiningClass&) = default;
    ZYRMiningClass& operator=(const ZYRMiningClass&) = default;
    ~ZYRMiningClass() override;

    // 0 when the construction state is not negative, else a message of the
    // derived class (severity -2) and that severity.
    virtual short checkRc() = 0;
    // Unusable object: 1200 (-2). Else the object deletes itself and returns
    // 0; derived classes check their use relations first.
    virtual short deleteObject();
    // Writes the whole object to the mining-base file.
    virtual short save(std::ostream& out) = 0;
    virtual std::string getName() const;

    // The key in the mining base's collections: the name; for a taxonomy
    // relation the key of its child category.
    std::string keyName() const;

    // Class, name, comment text and the two stamps (as text, or as stamps).
    short get(ZYR_MiningClass& cls, std::string& name, std::string& comment, std::string& created,
              std::string& modified) const;
    short get(ZYR_MiningClass& cls, std::string& name, std::string& comment, ZYRTimeStamp& created,
              ZYRTimeStamp& modified) const;

    // Refreshes the change stamp, marks the mining base changed, stores the
    // comment; 0.
    short setComment(const std::string& comment);
    // Renames the object within its class in the mining base; see the
    // source for the rules.
    short setName(const std::string& name);
    // Refreshes the change stamp and marks the mining base changed; the
    // marking's result (1102 without a mining base).
    short setUpdateMarks();

    // The common head: name line, comment text, imported flag, import name,
    // created and modified stamps, reserved text.
    short saveBasic(std::ostream& out) const;
    short loadBasic(std::istream& in);

    // The catalogue's user-facing name of a class number; empty when the
    // catalogue has none.
    static std::string classTypeAsString(ZYR_MiningClass cls);
    // The C++ class name of a class number, "unknown type" outside 1 to 42.
    static std::string classNameAsString(ZYR_MiningClass cls);

    short getRc() const { return ivRc; }
    ZYR_MiningClass getClassType() const { return ivClassType; }
    ZYRMiningBase* getMiningBase() const { return pivMiningBase; }
    const ZYRText& getComment() const { return ivComment; }
    long getImported() const { return ivImported; }
    const std::string& getImportName() const { return ivImportName; }
    const ZYRTimeStamp& getCreated() const { return ivCreated; }
    const ZYRTimeStamp& getModified() const { return ivModified; }

protected:
    // While importing, the mining base renames an object whose name is taken
    // without the checks of setName, and clears the import marks at the end.
    friend class ZYRMiningBase;
    friend short ZYRCreateElementWithName(ZYRMiningBase* base, ZYRMiningClass& object, int state);

    short ivRc;
    std::string ivName;
    ZYRText ivComment;
    long ivImported;
    std::string ivImportName;
    ZYRTimeStamp ivCreated;
    ZYRTimeStamp ivModified;
    ZYR_MiningClass ivClassType;
    ZYRMiningBase* pivMiningBase;
    ZYRText ivText;
};

#endif
