// ZYRException: holder operations and the names of severities and
// components.
#include "api/core/ZYRException.h"

#include "api/core/ZYRApiException.h"

ZYRException::ZYRException(short severity, ZYR_Component component)
    : ivSeverity(severity), ivComponent(component) {}

ZYRException::~ZYRException() = default;

void ZYRException::clear(ZYRException*& holder) {
    if (holder != nullptr && holder != ZYRApiException::pcvOutOfMemory)
        delete holder;
    holder = nullptr;
}

void ZYRException::move(ZYRException*& from, ZYRException*& to) {
    if (from == to)
        return;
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
