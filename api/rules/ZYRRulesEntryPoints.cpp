// The C-callable entry points of the rule-mining objects (the name-mapping
// functions that the data objects call, the direct deletes) and their
// registration with the mining base's readers and the typed-pointer
// deleters, made as soon as the library is loaded.
#include "api/core/ZYRTypedPointer.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rules/ZYRItemCategory.h"
#include "api/rules/ZYRNameMapping.h"
#include "api/rules/ZYRTaxonomy.h"
#include "api/rules/ZYRTaxonomyRelation.h"

namespace {

// Connects the rule-mining classes to code that knows them only by number or through free
// functions. While the library loads, one static Registration object enters readers for the
// current and the old section format, and deleters for typed pointers; small templates adapt each
// class's static load functions to the signatures the registries take. The remaining functions
// forward to a mapping's methods or delete an object, and the two load functions also pass a
// failure on from the session's exception slot to the caller's.
template <class T>
short loadSection(std::istream& in, ZYRMiningBase* base, const std::string&, long, long) {
    return T::load(in, base);
}

template <class T> short loadOldSection(ZYRIFStream& in, ZYRMiningBase* base) {
    return T::loadV1(in, base);
}

template <class T> void registerClass() {
    ZYRRegisterSectionLoader(T::cvMiningClass, loadSection<T>);
    ZYRRegisterOldSectionLoader(T::cvMiningClass, loadOldSection<T>);
}

// The object arrives as a void pointer and is cast straight back to T, which is valid only if it
// was stored as a T* under this same type value.
template <class T> void registerDeleter() {
    ZYRTypedPointer::registerDeleter(ZYRTypedPointerType<T>::value,
                                     [](void* object) { ZYRDelete(static_cast<T*>(object)); });
}

struct Registration {
    Registration() {
        // Name mappings get their readers through this call; the deleters below cover the other
        // three classes.
        zyrRegisterRuleLoaders();
        registerDeleter<ZYRItemCategory>();
        registerDeleter<ZYRTaxonomyRelation>();
        registerDeleter<ZYRTaxonomy>();
    }
};
} // namespace

void zyrRegisterRuleLoaders() {
    registerClass<ZYRNameMapping>();
    registerClass<ZYRTaxonomy>();
    registerClass<ZYRItemCategory>();
    registerClass<ZYRTaxonomyRelation>();
}

namespace {
// The order of static initialization between source files is not fixed, so the registries must be
// usable whenever this constructor runs.
const Registration cvRegistration;
} // namespace

std::string ZYRExtNameMappingName(const ZYRNameMapping* mapping, ZYR_FieldType type) {
    return mapping->getExtName(type);
}

std::string ZYRNameMappingName(const ZYRNameMapping* mapping) {
    return mapping->getName();
}

short ZYRWriteNameMappingParameters(ZYRNameMapping* mapping, ZYR_FieldType type, std::ostream& os) {
    return mapping->writeNameMappingParameters(os, type);
}

short ZYRGetNameMappingForLoad(ZYRMiningBase* base, std::string name, ZYRNameMapping*& mapping) {
    return ZYRNameMapping::getElementForLoad(base, name, mapping);
}

short ZYRLoadNameMappingV1(ZYRIFStream& in, ZYRMiningBase* base, ZYRNameMapping*& mapping,
                           ZYRException*& exc, int flag) {
    const short rc = ZYRNameMapping::loadV1(in, base, mapping, flag);
    // Positive results move the exception too; with 0, exc keeps what it held.
    if (rc != 0)
        ZYRException::move(ZYRBase::pcvException, exc);
    return rc;
}

short ZYRLoadNameMapping(std::istream& in, ZYRMiningBase* base, std::string& name,
                         ZYRNameMapping*& mapping, ZYRException*& exc, int flag) {
    const short rc = ZYRNameMapping::load(in, base, name, mapping, flag);
    if (rc != 0)
        ZYRException::move(ZYRBase::pcvException, exc);
    return rc;
}

short ZYROriginalNmpPtr(ZYRNameMapping* mapping, ZYRNameMapping*& stored, ZYRException*& exc) {
    // The 1 is the mustExist argument, and the exception slot is the caller's exc instead of the
    // session's.
    return mapping->originalPtr(stored, exc, 1);
}

// Ends the mapping directly, without the use check of deleteObject; a null pointer is harmless, as
// for delete.
void ZYRDelete(ZYRNameMapping* mapping) {
    delete mapping;
}

void ZYRDelete(ZYRItemCategory* category) {
    delete category;
}

void ZYRDelete(ZYRTaxonomyRelation* relation) {
    delete relation;
}

void ZYRDelete(ZYRTaxonomy* taxonomy) {
    delete taxonomy;
}
