// ZYRDGenByRefIdent: "&" then the identifier.
#include "kernel/codegen/ZYRDGenByRefIdent.h"

#include "kernel/codegen/ZYRDGenProgram.h"

void ZYRDGenByRefIdent::writeTo(ZYRDGenProgram& program) const {
    program << "&" << id_;
}
