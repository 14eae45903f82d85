// ZYRDGenTypeIdent: a type of generated code (type code, addressing kind,
// struct word, and the name of a named type), with the type and addressing
// codes the source writers share.
#ifndef ZYR_KERNEL_CODEGEN_ZYRDGENTYPEIDENT_H
#define ZYR_KERNEL_CODEGEN_ZYRDGENTYPEIDENT_H

// Type codes of generated code. 0 and 5 have no rendering; 6 writes the
// type's own name.
enum ZYR_TYP : int {
    ZYR_TYP_NONE = 0,
    ZYR_TYP_REAL = 1,
    ZYR_TYP_STRING = 2,
    ZYR_TYP_INT = 3,
    ZYR_TYP_VOID = 4,
    ZYR_TYP_PLACEHOLDER = 5,
    ZYR_TYP_NAMED = 6
};

// How a value is passed or addressed.
enum ZYR_ADDR_KIND : int { ZYR_BY_VALUE = 1, ZYR_BY_REFERENCE = 2, ZYR_BY_POINTER = 3 };

class ZYRDGenTypeIdent {
public:
    ZYRDGenTypeIdent() = default;
    explicit ZYRDGenTypeIdent(ZYR_TYP type);
    // A named type (code 6); a null name gives a named type without name.
    explicit ZYRDGenTypeIdent(const char* name);
    ZYRDGenTypeIdent(const ZYRDGenTypeIdent& other);
    ZYRDGenTypeIdent& operator=(const ZYRDGenTypeIdent& other);
    ~ZYRDGenTypeIdent();

    void copy(const ZYRDGenTypeIdent& other);
    ZYRDGenTypeIdent& addr(ZYR_ADDR_KIND kind);
    ZYRDGenTypeIdent& setStruct();

    int isStruct() const { return struct_; }
    ZYR_TYP typeCode() const { return type_; }
    ZYR_ADDR_KIND addrKind() const { return addr_; }
    const char* name() const { return name_; }

private:
    int struct_ = 0;
    ZYR_TYP type_ = ZYR_TYP_NONE;
    ZYR_ADDR_KIND addr_ = ZYR_BY_VALUE;
    char* name_ = nullptr;
};

#endif
