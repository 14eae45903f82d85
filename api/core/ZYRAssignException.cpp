// Filling exception holders, with the debug line of every new exception.
#include "api/core/ZYRAssignException.h"

#include "api/core/ZYRApiException.h"
#include "api/core/ZYRBase.h"
#include "api/core/ZYRCliException.h"
#include "api/core/ZYRKovclException.h"

#include <iostream>
#include <new>

// Replaces the exception in a caller's holder and passes the severity back, so that a failing
// method can record its failure and return in one statement. Each form clears the holder first,
// either directly or through the form it calls, then creates the kind of exception that fits the
// source of the failure. A failed creation is caught here and becomes -2 instead of reaching the
// caller as a C++ exception. In debug mode a line about the failure goes to standard error after
// the holder is set.
short assignException(ZYRException*& holder, short severity, ZYR_Component component, long number,
                      const std::string& insert1, const std::string& insert2,
                      const std::string& insert3, const std::string& insert4,
                      const std::string& insert5, const std::string& insert6,
                      const std::string& insert7, const std::string& insert8,
                      const std::string& insert9) {
    ZYRException::clear(holder);
    ZYRApiException* exception = nullptr;
    try {
        exception = new ZYRApiException(component, number, severity, insert1, insert2, insert3,
                                        insert4, insert5, insert6, insert7, insert8, insert9);
    } catch (const std::exception&) {
        return -2;
    }
    // The holder takes the exception before the debug line is built, so the object already has an
    // owner if text() throws.
    holder = exception;
    if (ZYRBase::debugMode())
        std::cerr << number << ' ' << ZYRException::severity(severity) << ' '
                  << ZYRException::componentName(component) << ": " << exception->text()
                  << std::endl;
    return severity;
}

short assignException(ZYRException*& holder, short severity, long number,
                      const std::string& insert1, const std::string& insert2,
                      const std::string& insert3, const std::string& insert4,
                      const std::string& insert5, const std::string& insert6,
                      const std::string& insert7, const std::string& insert8,
                      const std::string& insert9) {
    return assignException(holder, severity, ZYR_EnvironmentLayerAPI, number, insert1, insert2,
                           insert3, insert4, insert5, insert6, insert7, insert8, insert9);
}

short assignException(ZYRException*& holder, short severity, const std::exception* exception) {
    ZYRException::clear(holder);
    // A null pointer is allowed: dynamic_cast turns it into null, so it takes the general path
    // below.
    if (dynamic_cast<const std::bad_alloc*>(exception) != nullptr) {
        // Nothing here may allocate: memory is exhausted.
        holder = ZYRApiException::pcvOutOfMemory;
        if (ZYRBase::debugMode())
            std::cerr << "Exception: Out of memory " << std::endl;
        // The severity passed in is ignored here; running out of memory gives -3 even when the
        // caller asked for -1.
        return -3;
    }
    // Stands in for a null argument, so that the code below can work with a reference.
    const std::exception unknown;
    const std::exception& caught = exception != nullptr ? *exception : unknown;
    try {
        holder = new ZYRKovclException(caught, severity);
        if (ZYRBase::debugMode())
            std::cerr << ZYRException::severity(severity) << ' '
                      << ZYRException::componentName(ZYR_KOVClassLibrary) << ": "
                      << ZYRKovclException::className(caught) << std::endl;
    } catch (const std::exception&) {
        // The try block also covers the debug output. An empty holder means that the creation
        // failed; a filled one means that only the output did, and the severity is still returned.
        if (holder == nullptr)
            return -2;
    }
    return severity;
}

short assignCliException(ZYRException*& holder, short severity, long code, const char* message,
                         const char* sqlState) {
    ZYRException::clear(holder);
    ZYRCliException* exception = nullptr;
    try {
        exception = new ZYRCliException(code, severity, message, sqlState);
    } catch (const std::exception&) {
        return -2;
    }
    holder = exception;
    // A null message is printed as an empty string, since streaming a null character pointer is
    // undefined.
    if (ZYRBase::debugMode())
        std::cerr << code << ' ' << ZYRException::severity(severity) << ' '
                  << ZYRException::componentName(ZYR_VantraCLI) << ": " << (message ? message : "")
                  << std::endl;
    return severity;
}
