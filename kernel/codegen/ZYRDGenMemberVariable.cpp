// ZYRDGenMemberVariable: owner, selector, member.
#include "kernel/codegen/ZYRDGenMemberVariable.h"

#include "kernel/codegen/ZYRDGenProgram.h"

// Writes the member alone when the owner's identifier is null or empty; otherwise the owner and
// the selector for its addressing kind precede it.
void ZYRDGenMemberVariable::writeTo(ZYRDGenProgram& program) const {
    if (owner_.identifier().ident() != nullptr && owner_.identifier().ident()[0] != '\0') {
        program << owner_.identifier();
        program.writeSelector(owner_.type().addrKind());
    }
    program << member_.identifier();
}
