// ZYRDGenIdent: an identifier of generated code, made from any text.
//
// The identifier keeps the text it was made from (originalName) and an
// optional scope that the rendering writes with it (C: the scope followed
// by the name; C++: scope::name). The scope text is the caller's and must
// outlive the identifier.
#ifndef ZYR_KERNEL_CODEGEN_ZYRDGENIDENT_H
#define ZYR_KERNEL_CODEGEN_ZYRDGENIDENT_H

#include "kernel/codegen/ZYRDGenExpr.h"
#include "kernel/codegen/ZYRDUStdString.h"

#include <string>

class ZYRDGenIdent : public ZYRDGenExpr {
public:
    ZYRDGenIdent() = default;
    explicit ZYRDGenIdent(const char* name);
    ZYRDGenIdent(const char* scope, const char* name);
    ZYRDGenIdent(const ZYRDGenIdent& other) = default;
    ZYRDGenIdent& operator=(const ZYRDGenIdent& other) = default;

    void writeTo(ZYRDGenProgram& program) const override;

    const char* originalName() const { return name_.c_str(); }
    const char* scope() const { return scope_; }
    // The made identifier, without scope (null when none was made).
    const char* ident() const { return id_.c_str(); }

    // The C identifier made from a text: letters, digits and "_" are kept,
    // white space becomes "_", any other byte "x" and two hex digits; a
    // leading "_" is added unless the text begins with a letter (or a byte
    // above 127), and a trailing "_" when the result would be a C keyword.
    // A null text makes no identifier (the empty string).
    static ZYRDUStdString makeId(const char* text);

    // The same identifier with the first free suffix "_2", "_3", ... when
    // its made identifier is already taken (taken tells), so that two texts
    // of one scope that make the same identifier stay apart. The original
    // name is kept.
    template <class Taken> ZYRDGenIdent uniqueIn(Taken taken) const {
        ZYRDGenIdent unique(*this);
        const char* base = id_.c_str() != nullptr ? id_.c_str() : "";
        for (int n = 2; taken(unique.ident()); ++n) {
            unique.id_ = base;
            unique.id_.append(("_" + std::to_string(n)).c_str());
        }
        return unique;
    }

private:
    ZYRDUStdString name_;
    const char* scope_ = nullptr;
    ZYRDUStdString id_;
};

#endif
