// ZYRDGenTypeIdent: types of generated code.
#include "kernel/codegen/ZYRDGenTypeIdent.h"

#include "kernel/codegen/ZYRDUStdString.h"

ZYRDGenTypeIdent::ZYRDGenTypeIdent(ZYR_TYP type) : type_(type) {}

ZYRDGenTypeIdent::ZYRDGenTypeIdent(const char* name)
    : type_(ZYR_TYP_NAMED), name_(ZYRDUStdString::newstr(name)) {}

ZYRDGenTypeIdent::ZYRDGenTypeIdent(const ZYRDGenTypeIdent& other) {
    copy(other);
}

ZYRDGenTypeIdent& ZYRDGenTypeIdent::operator=(const ZYRDGenTypeIdent& other) {
    copy(other);
    return *this;
}

ZYRDGenTypeIdent::~ZYRDGenTypeIdent() {
    delete[] name_;
}

void ZYRDGenTypeIdent::copy(const ZYRDGenTypeIdent& other) {
    if (this == &other) {
        return;
    }
    struct_ = other.struct_;
    type_ = other.type_;
    addr_ = other.addr_;
    char* name = ZYRDUStdString::newstr(other.name_);
    delete[] name_;
    name_ = name;
}

ZYRDGenTypeIdent& ZYRDGenTypeIdent::addr(ZYR_ADDR_KIND kind) {
    addr_ = kind;
    return *this;
}

ZYRDGenTypeIdent& ZYRDGenTypeIdent::setStruct() {
    struct_ = 1;
    return *this;
}
