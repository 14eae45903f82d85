// ZYRException: holder operations and the names of severities and
// components.
#include "api/core/ZYRException.h"

#include "api/core/ZYRApiException.h"

// Holds the severity and component of an exception, changes the holders that own exceptions, and
// turns severities and components into printed names. The two longer get() overloads call the pure
// virtual ones, so a derived class supplies only its kind, number and text, and the base adds the
// rest. Holders change through clear() and move(), which keep the shared out-of-memory exception
// alive.
ZYRException::ZYRException(short severity, ZYR_Component component)
    : ivSeverity(severity), ivComponent(component) {}

ZYRException::~ZYRException() = default;

void ZYRException::clear(ZYRException*& holder) {
    // The shared exception is recognised by its address, so a holder that received it just lets go
    // of it.
    if (holder != nullptr && holder != ZYRApiException::pcvOutOfMemory)
        delete holder;
    holder = nullptr;
}

void ZYRException::move(ZYRException*& from, ZYRException*& to) {
    // Equal pointers, two nulls included, must stop here: clearing one holder would destroy the
    // exception that the other still points to.
    if (from == to)
        return;
    // The old exception goes before its pointer is overwritten. A null source therefore simply
    // empties the target.
    clear(to);
    to = from;
    from = nullptr;
}

std::string ZYRException::severity(short severity) {
    switch (severity) {
    case 0:
        return "(I)";
    case 1:
        return "(W)";
    case -3:
        return "(S)";
    default:
        return "(E)";
    }
}

std::string ZYRException::componentName(ZYR_Component component) {
    switch (component) {
    case 0:
        return "Data Access API";
    case 1:
        return "Processing Library";
    case 2:
        return "Kernel";
    case 4:
        return "Environment Layer API";
    case 6:
        return "KOV Class Library";
    case 7:
        return "Vantra Call Level Interface";
    case 8:
        return "Result API";
    case 9:
        return "Graphical User Interface";
    default:
        return "Unknown Component";
    }
}

short ZYRException::get(ZYR_ExceptionType& type, ZYR_Component& component, long& number,
                        short& severity) const {
    get(type, number);
    component = ivComponent;
    severity = ivSeverity;
    return 0;
}

short ZYRException::get(ZYR_ExceptionType& type, ZYR_Component& component, long& number,
                        short& severity, std::string& text) const {
    get(type, number, text);
    component = ivComponent;
    severity = ivSeverity;
    return 0;
}

short ZYRException::getInfo(std::string& insert) const {
    // Cleared rather than left alone, so a caller's reused string does not show an insert from an
    // earlier exception.
    insert.clear();
    return 0;
}

short ZYRException::getInfo(std::string& insert1, std::string& insert2, std::string& insert3,
                            std::string& insert4, std::string& insert5, std::string& insert6,
                            std::string& insert7, std::string& insert8,
                            std::string& insert9) const {
    for (std::string* s :
         {&insert1, &insert2, &insert3, &insert4, &insert5, &insert6, &insert7, &insert8, &insert9})
        s->clear();
    return 0;
}
