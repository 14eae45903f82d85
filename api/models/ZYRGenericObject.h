// ZYRGenericObjectDecl and ZYRGenericObject: a named object of a mining
// base (class 43) that keeps a multi-line text of the client's own under a
// type that the client application declared in the process. The system
// never interprets the text; types are not saved.
#ifndef ZYR_API_MODELS_ZYRGENERICOBJECT_H
#define ZYR_API_MODELS_ZYRGENERICOBJECT_H

#include "api/core/ZYRMiningClass.h"
#include "api/core/ZYRObjectPatternT.h"
#include "api/core/ZYRText.h"

#include <iosfwd>
#include <map>
#include <set>
#include <string>

class ZYRGenericObjectDecl : public ZYRBase {
public:
    ZYRGenericObjectDecl() = default;
    // Registered when no declaration of the type is registered yet.
    explicit ZYRGenericObjectDecl(std::string type);
    ZYRGenericObjectDecl(const ZYRGenericObjectDecl&) = delete;
    ZYRGenericObjectDecl& operator=(const ZYRGenericObjectDecl&) = delete;
    // Removes the registry entry of its type when that entry is this one.
    ~ZYRGenericObjectDecl() override;

    ZYRException* getStaticException() override;
    static const ZYRGenericObjectDecl* get(const std::string& type);
    static std::set<std::string> getAllTypes();
    const std::string& getType() const { return ivType; }

private:
    static std::map<std::string, ZYRGenericObjectDecl*>& extend();
    std::string ivType;
};

class ZYRGenericObject : public ZYRMiningClass {
public:
    using Pattern = ZYRObjectPatternT<ZYRGenericObject>;

    static constexpr ZYR_MiningClass cvMiningClass = 43;
    static constexpr ZYR_MiningClass cvPatternClass = 43;
    static constexpr long cvInvalidObjectMsg = 1380;
    static constexpr long cvNotFoundMsg = 1381;
    static constexpr long cvCopyMsg = 1382;
    static ZYRGenericObject* pcvOriginalPtr;

    ZYRGenericObject();
    ZYRGenericObject(short& rc, std::string name, std::string type, ZYRMiningBase* miningBase,
                     std::string contents);
    ZYRGenericObject(short& rc, ZYRMiningBase* miningBase, std::istream& in);
    ~ZYRGenericObject() override;

    static short createObject(std::string name, std::string type, ZYRMiningBase* miningBase,
                              std::string contents, ZYRGenericObject*& created);
    short get(std::string& name, std::string& type, ZYRMiningBase*& miningBase,
              std::string& contents);
    short update(std::string name, std::string type, std::string contents);
    static short checkParameters(const std::string& name, const std::string& type,
                                 const std::string& contents);

    short checkRc() override;
    short deleteObject() override;
    short save(std::ostream& out) override;
    short originalPtr(ZYRGenericObject*& registered, ZYRException*& slot, int mustExist) const;
    short getElement(ZYRMiningBase* base, ZYRGenericObject*& object) const;
    short createElement(ZYRMiningBase* base);
    short deleteElement(ZYRMiningBase* base);
    static short load(std::istream& in, ZYRMiningBase* miningBase);

    // Holds no use relations.
    void deleteUseRelations() {}

private:
    std::string ivType;
    ZYRText ivContents;
};

void ZYRDelete(ZYRGenericObject* object);

#endif
