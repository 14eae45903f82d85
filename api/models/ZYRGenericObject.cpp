// ZYRGenericObjectDecl and ZYRGenericObject: the registry of declared
// types, the checks, the object operations and the mining-base text.
#include "api/models/ZYRGenericObject.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRException.h"
#include "api/data/ZYRDataField.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/models/ZYRClusSettingsInternal.h"

#include <exception>
#include <new>
#include <ostream>

using namespace zyrclus;

namespace {
// Message number for a type without a registered declaration; the type is its insert.
constexpr long cvTypeNotDeclared = 1383;
} // namespace

// A local static is built at its first use, so declarations that are static objects of other
// source files can register in whatever order they start. The map holds plain pointers and doesn't
// own the declarations.
std::map<std::string, ZYRGenericObjectDecl*>& ZYRGenericObjectDecl::extend() {
    static std::map<std::string, ZYRGenericObjectDecl*> registry;
    return registry;
}

ZYRGenericObjectDecl::ZYRGenericObjectDecl(std::string type) : ivType(std::move(type)) {
    // The first declaration of a type wins. A second one for "T" leaves the entry alone, and it
    // isn't entered later either: once the first is destroyed, get("T") gives null.
    extend().try_emplace(ivType, this);
}

ZYRGenericObjectDecl::~ZYRGenericObjectDecl() {
    auto found = extend().find(ivType);
    // The comparison with this keeps a second declaration of the same type from removing the entry
    // of the first.
    if (found != extend().end() && found->second == this)
        extend().erase(found);
}

ZYRException* ZYRGenericObjectDecl::getStaticException() {
    return pcvException;
}

const ZYRGenericObjectDecl* ZYRGenericObjectDecl::get(const std::string& type) {
    auto found = extend().find(type);
    return found != extend().end() ? found->second : nullptr;
}

std::set<std::string> ZYRGenericObjectDecl::getAllTypes() {
    std::set<std::string> types;
    for (const auto& [type, decl] : extend())
        types.insert(type);
    return types;
}

// Working pointer of deleteObject(), shared by all objects of the class and set back to null when
// that call ends.
ZYRGenericObject* ZYRGenericObject::pcvOriginalPtr = nullptr;

// Invalid from the start: with -2 in ivRc, get() refuses.
ZYRGenericObject::ZYRGenericObject() {
    ivClassType = cvMiningClass;
    ivRc = -2;
}

ZYRGenericObject::ZYRGenericObject(short& rc, std::string name, std::string type,
                                   ZYRMiningBase* miningBase, std::string contents) {
    ivClassType = cvMiningClass;
    try {
        // Nothing is stored before the checks pass, so a refused object has no name, type or
        // contents, only its negative code.
        rc = checkParameters(name, type, contents);
        if (rc < 0) {
            ivRc = rc;
            return;
        }
        ivName = std::move(name);
        ivType = std::move(type);
        pivMiningBase = miningBase;
        ivContents.set(contents);
        // Makes the object count as valid while it is entered into the base; the outcome of the
        // registration replaces the value below.
        ivRc = 0;
        rc = Pattern::createElement(miningBase, this);
        if (rc >= 0)
            rc = setUpdateMarks();
        ivRc = rc;
    } catch (const std::exception& e) {
        rc = ivRc = assignException(pcvException, -2, &e);
    }
}

ZYRGenericObject::~ZYRGenericObject() {
    Pattern::destroy(*this);
}

short ZYRGenericObject::createObject(std::string name, std::string type, ZYRMiningBase* miningBase,
                                     std::string contents, ZYRGenericObject*& created) {
    return Pattern::createObject(created, std::move(name), std::move(type), miningBase,
                                 std::move(contents));
}

// Shared by the constructors and update(). The contents are left unnamed because no rule applies
// to them.
short ZYRGenericObject::checkParameters(const std::string& name, const std::string& type,
                                        const std::string&) {
    if (name.empty())
        return assignException(pcvException, -1, cvEmptyNameMsg);
    // Name and type are lines of the mining-base text; the contents keep
    // their line breaks.
    short rc = zyrCheckNoLineBreak(name);
    if (rc >= 0)
        rc = zyrCheckNoLineBreak(type);
    if (rc < 0)
        return rc;
    if (ZYRGenericObjectDecl::get(type) == nullptr)
        return assignException(pcvException, -1, cvTypeNotDeclared, type);
    return 0;
}

short ZYRGenericObject::get(std::string& name, std::string& type, ZYRMiningBase*& miningBase,
                            std::string& contents) {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidObjectMsg, ivName);
    try {
        name = ivName;
        type = ivType;
        miningBase = pivMiningBase;
        contents = ivContents.getText();
        return ivRc;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRGenericObject::update(std::string name, std::string type, std::string contents) {
    try {
        short rc = checkParameters(name, type, contents);
        if (rc < 0)
            return rc;
        // The rename runs with ivRc at 0, and the held code is put back before the result is
        // looked at, so a refused rename leaves the object's state as it was.
        const short held = ivRc;
        ivRc = 0;
        rc = setName(name);
        ivRc = held;
        if (rc < 0)
            return rc;
        // Type and contents change only after the rename has succeeded.
        ivType = std::move(type);
        ivContents.set(contents);
        setUpdateMarks();
        ivRc = rc;
        return rc;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRGenericObject::checkRc() {
    return Pattern::checkRc(*this);
}

short ZYRGenericObject::deleteObject() {
    // The caller may hold a copy, so the registered object is looked up first.
    short rc = Pattern::originalPtr(*this, pcvOriginalPtr, pcvException, 1);
    ZYRGenericObject* registered = pcvOriginalPtr;
    // The marks are set through the registered object and so have to come before its deletion.
    if (rc >= 0 && registered != nullptr)
        rc = registered->setUpdateMarks();
    delete registered;
    // If this object is a copy, it goes as well. It must come from new and must not be used after
    // the call, whatever the return code: one of the two deletes always removes it.
    if (registered != this)
        delete this;
    // Only the static pointer and a local are touched from here on, since the object itself no
    // longer exists.
    pcvOriginalPtr = nullptr;
    return rc;
}

short ZYRGenericObject::originalPtr(ZYRGenericObject*& registered, ZYRException*& slot,
                                    int mustExist) const {
    return Pattern::originalPtr(*this, registered, slot, mustExist);
}

short ZYRGenericObject::getElement(ZYRMiningBase* base, ZYRGenericObject*& object) const {
    return Pattern::getElement(base, ivName, object);
}

short ZYRGenericObject::createElement(ZYRMiningBase* base) {
    return Pattern::createElement(base, this);
}

short ZYRGenericObject::deleteElement(ZYRMiningBase* base) {
    return Pattern::deleteElement(base, this);
}

short ZYRGenericObject::save(std::ostream& out) {
    short rc = saveBasic(out);
    if (rc < 0)
        return rc;
    // The loading constructor reads the type line and then the contents in this same order, so
    // both have to change together.
    out << ivType << '\n';
    ivContents.save(out);
    return 0;
}

ZYRGenericObject::ZYRGenericObject(short& rc, ZYRMiningBase* miningBase, std::istream& in) {
    ivClassType = cvMiningClass;
    pivMiningBase = miningBase;
    try {
        rc = loadBasic(in);
        if (rc < 0) {
            ivRc = rc;
            return;
        }
        ivType = readLine(in);
        ivContents.load(in);
        // The checks of creation apply to loaded text too: the client has to declare the type
        // before it loads the base, otherwise the object is refused with 1383.
        rc = checkParameters(ivName, ivType, ivContents.getText());
        if (rc < 0) {
            ivRc = rc;
            return;
        }
        const ZYR_PortState port = portStateOf(miningBase);
        if (port == ZYR_PortImport) {
            // The name as read from the text is noted before the object is registered.
            ivImported = 1;
            ivImportName = ivName;
        }
        ivRc = 0;
        rc = ivRc = ZYRCreateElementWithName(miningBase, *this, port);
    } catch (const std::exception& e) {
        rc = ivRc = assignException(pcvException, -2, &e);
    }
}

short ZYRGenericObject::load(std::istream& in, ZYRMiningBase* miningBase) {
    try {
        short rc = 0;
        auto* object = new (std::nothrow) ZYRGenericObject(rc, miningBase, in);
        if (object == nullptr)
            return assignException(pcvException, -3, cvNoMemoryMsg);
        // On success the pointer is dropped here, because the object is registered in the base; a
        // refused one has to be deleted at this point.
        if (rc < 0)
            delete object;
        return rc;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

void ZYRDelete(ZYRGenericObject* object) {
    ZYRGenericObject::Pattern::zyrDelete(object);
}
