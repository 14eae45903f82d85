// ZYRDGenStaticArray: static array definitions.
#include "kernel/codegen/ZYRDGenStaticArray.h"

#include "kernel/codegen/ZYRDGenArrayInitializer.h"
#include "kernel/codegen/ZYRDGenProgram.h"
#include "kernel/codegen/ZYRDGenVariable.h"
#include "kernel/codegen/ZYRDUStdString.h"

// Only a reference to init is kept, so the initializer must outlive this object; a temporary
// passed here would dangle by the time writeTo runs.
ZYRDGenStaticArray::ZYRDGenStaticArray(const char* typeName, const char* arrayName,
                                       const ZYRDGenArrayInitializer& init)
    : type_(typeName), name_(ZYRDUStdString::newstr(arrayName)), init_(init) {}

ZYRDGenStaticArray::ZYRDGenStaticArray(const ZYRDGenVariable& variable,
                                       const ZYRDGenArrayInitializer& init)
    : type_(variable.type()), name_(ZYRDUStdString::newstr(variable.identifier().ident())),
      init_(init) {}

ZYRDGenStaticArray::~ZYRDGenStaticArray() {
    // The array from newstr belongs to this object alone; copying is deleted because a second
    // owner would free it again.
    delete[] name_;
}

void ZYRDGenStaticArray::writeTo(ZYRDGenProgram& program) const {
    program << "static " << program.typeName(type_) << " " << name_;
    // The bounds depend on the initializer: a table of rows needs its row length in C before the
    // values appear.
    program.writeArrayBounds(init_);
    program << " = " << init_ << ";\n";
}
