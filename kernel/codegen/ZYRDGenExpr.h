// ZYRDGenExpr: base of every node that can be written inside a statement of
// generated code (numbers, literals, operators, identifiers, variables,
// array initializers).
//
// Each node carries a marker word: 44 while it lives, 0 once destroyed. The
// program writer checks it before it writes a node, so a node used after its
// end is reported instead of written.
#ifndef ZYR_KERNEL_CODEGEN_ZYRDGENEXPR_H
#define ZYR_KERNEL_CODEGEN_ZYRDGENEXPR_H

class ZYRDGenProgram;

class ZYRDGenExpr {
public:
    static constexpr int kLiveMarker = 44;

    ZYRDGenExpr() = default;
    ZYRDGenExpr(const ZYRDGenExpr& other) = default;
    ZYRDGenExpr& operator=(const ZYRDGenExpr& other) = default;

    virtual void writeTo(ZYRDGenProgram& program) const = 0;
    virtual bool isArray() const;
    virtual bool isArray2() const;
    virtual ~ZYRDGenExpr();
    virtual bool invariant() const;

    // The marker word, read without a virtual call so that a destroyed node
    // can still be recognised (and without the sanitizer's object-type
    // check, which would report that very read).
    __attribute__((no_sanitize("vptr"))) int marker() const { return marker_; }

private:
    int marker_ = kLiveMarker;
};

#endif
