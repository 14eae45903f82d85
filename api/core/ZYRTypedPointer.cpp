// ZYRTypedPointer: the table of deleters by type number.
#include "api/core/ZYRTypedPointer.h"

namespace {
// Zero-initialised before any constructor runs, so classes may register
// their deleters from static initialisers in any order.
ZYRTypedPointer::Deleter cvDeleters[ZYRTypedPointer::cvNumberOfTypes];
} // namespace

int ZYRTypedPointer::mayHaveDeleter(Type type) {
    if (type < 0 || type >= cvNumberOfTypes)
        return 0;
    // Result sets, field parameters and fields are deleted by their owners;
    // 19 and 20 belong to no class.
    if ((type >= 12 && type <= 16) || type == 19 || type == 20)
        return 0;
    return 1;
}

ZYRTypedPointer::Deleter ZYRTypedPointer::registerDeleter(Type type, Deleter deleter) {
    if (!mayHaveDeleter(type))
        return nullptr;
    Deleter previous = cvDeleters[type];
    cvDeleters[type] = deleter;
    return previous;
}

int ZYRTypedPointer::isDeletable() const {
    return pivPointer != nullptr && mayHaveDeleter(ivType) && cvDeleters[ivType] != nullptr;
}

void ZYRTypedPointer::deletePointer() const {
    if (!isDeletable())
        return;
    // The object's destruction may destroy this typed pointer (a use
    // relation's subject): take what is needed first.
    Deleter deleter = cvDeleters[ivType];
    void* pointer = pivPointer;
    deleter(pointer);
}
