// ZYRDGenStaticArray: the definition of a static array,
// "static TYPE name[] =  { ... } ;" (a table of rows: "name[][N]", in Java
// "name[][]"). The initializer is the caller's.
#ifndef ZYR_KERNEL_CODEGEN_ZYRDGENSTATICARRAY_H
#define ZYR_KERNEL_CODEGEN_ZYRDGENSTATICARRAY_H

#include "kernel/codegen/ZYRDGenExpr.h"
#include "kernel/codegen/ZYRDGenTypeIdent.h"

class ZYRDGenArrayInitializer;
class ZYRDGenVariable;

class ZYRDGenStaticArray : public ZYRDGenExpr {
public:
    ZYRDGenStaticArray(const char* typeName, const char* arrayName,
                       const ZYRDGenArrayInitializer& init);
    ZYRDGenStaticArray(const ZYRDGenVariable& variable, const ZYRDGenArrayInitializer& init);
    ZYRDGenStaticArray(const ZYRDGenStaticArray&) = delete;
    ZYRDGenStaticArray& operator=(const ZYRDGenStaticArray&) = delete;
    ~ZYRDGenStaticArray() override;

    void writeTo(ZYRDGenProgram& program) const override;

    const ZYRDGenTypeIdent& elementType() const { return type_; }
    const char* arrayName() const { return name_; }
    const ZYRDGenArrayInitializer& initializer() const { return init_; }

private:
    ZYRDGenTypeIdent type_;
    char* name_;
    const ZYRDGenArrayInitializer& init_;
};

#endif
