// ZYRException: root of the object model's exception family.
//
// The object model reports a failure by returning the negative severity and
// leaving an exception object in a holder (a ZYRException* owned by the
// caller's context: the session's ZYRBase::pcvException or an object's own
// slot). Exceptions are assigned, never thrown. Three kinds exist:
// ZYRApiException (numbered API messages with catalogue texts),
// ZYRCliException (call-level-interface failures of the database) and
// ZYRKovclException (exceptions of the C++ standard library, caught and
// wrapped).
//
// Holders own what they point to. Use clear() and move() to change a holder,
// never a plain delete: the pre-built out-of-memory exception is shared by
// every holder that receives one and lives for the process.
#ifndef ZYR_API_CORE_ZYREXCEPTION_H
#define ZYR_API_CORE_ZYREXCEPTION_H

#include "kernel/base/ZYRMsg.h"

#include <string>

// Kind of an exception, as get() reports it.
enum ZYR_ExceptionType : int {
    ZYR_CliExceptionType = 0,
    ZYR_ApiExceptionType = 1,
    ZYR_KovclExceptionType = 2
};

// Components of the object model's exceptions (ZYR_Component is the
// kernel's plain integer type).
constexpr ZYR_Component ZYR_EnvironmentLayerAPI = 4;
constexpr ZYR_Component ZYR_KOVClassLibrary = 6;
constexpr ZYR_Component ZYR_VantraCLI = 7;

class ZYRException {
public:
    ZYRException(short severity, ZYR_Component component);
    virtual ~ZYRException();

    virtual short get(ZYR_ExceptionType& type, long& number) const = 0;
    virtual short get(ZYR_ExceptionType& type, long& number, std::string& text) const = 0;
    // The overloads below default to the two above with this exception's
    // component and severity, and to no inserts.
    virtual short get(ZYR_ExceptionType& type, ZYR_Component& component, long& number,
                      short& severity) const;
    virtual short get(ZYR_ExceptionType& type, ZYR_Component& component, long& number,
                      short& severity, std::string& text) const;
    virtual short getInfo(std::string& insert) const;
    virtual short getInfo(std::string& insert1, std::string& insert2, std::string& insert3,
                          std::string& insert4, std::string& insert5, std::string& insert6,
                          std::string& insert7, std::string& insert8, std::string& insert9) const;

    short getSeverity() const { return ivSeverity; }
    ZYR_Component getComponent() const { return ivComponent; }

    // Moves ownership from one holder to another: when they point to
    // different exceptions, the exception of `to` is released, `to` takes
    // the pointer of `from` and `from` becomes null. Otherwise nothing
    // changes.
    static void move(ZYRException*& from, ZYRException*& to);

    // Releases the holder's exception (the shared out-of-memory exception is
    // never destroyed) and sets the holder to null.
    static void clear(ZYRException*& holder);

    // "(I)" for 0, "(W)" for 1, "(S)" for -3, "(E)" for every other value.
    static std::string severity(short severity);

    // Printed name of a component; 3, 5 and unknown numbers give
    // "Unknown Component".
    static std::string componentName(ZYR_Component component);

protected:
    short ivSeverity;
    ZYR_Component ivComponent;
};

#endif
