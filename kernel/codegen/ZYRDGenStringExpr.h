// ZYRDGenStringExpr: a C string literal of generated code.
//
// Whatever the text holds, the literal stands for exactly that text: double
// quotes, backslashes and control characters are escaped, and no two
// question marks stay side by side, because the C99 compile line of the
// generated files turns trigraphs on ("??/" would become a backslash).
#ifndef ZYR_KERNEL_CODEGEN_ZYRDGENSTRINGEXPR_H
#define ZYR_KERNEL_CODEGEN_ZYRDGENSTRINGEXPR_H

#include <string>

#include "kernel/codegen/ZYRDGenExpr.h"
#include "kernel/codegen/ZYRDUStdString.h"

class ZYRDGenStringExpr : public ZYRDGenExpr {
public:
    explicit ZYRDGenStringExpr(const char* text) : text_(text) {}
    explicit ZYRDGenStringExpr(const ZYRDUStdString& text) : text_(text) {}
    void writeTo(ZYRDGenProgram& program) const override;
    const ZYRDUStdString& text() const { return text_; }

    // The text as it goes between the quotes of a C string literal.
    static std::string escapedText(const char* text);

    // Appends the escape that C and Java share for the character c (quote,
    // backslash, \n \t \r \b \f, else three octal digits for a control
    // character or DEL) and tells whether c needed one.
    static bool appendSharedEscape(std::string& out, unsigned long c);

private:
    ZYRDUStdString text_;
};

#endif
