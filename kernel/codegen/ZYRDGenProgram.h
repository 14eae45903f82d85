// ZYRDGenProgram: writer of program source text on an output stream.
//
// It keeps the indentation of what it writes: tracked text raises the level
// by 3 at every "{" and lowers it at every "}", and the first output of a
// line is indented by the level. Text written straight to the stream (the
// "direct" parts of the statement writers) moves nothing. The language
// renderings (C, C++, Java) supply the type names, identifiers, addressing
// marks and constant definitions; the statement writers are shared.
//
// The writer reports nothing: failures are the stream's state. Numbers are
// written in the C locale.
#ifndef ZYR_KERNEL_CODEGEN_ZYRDGENPROGRAM_H
#define ZYR_KERNEL_CODEGEN_ZYRDGENPROGRAM_H

#include <iosfwd>
#include <string>

#include "kernel/codegen/ZYRDGenTypeIdent.h"

class ZYRDGenExpr;
class ZYRDGenIdent;
class ZYRDGenVariable;
class ZYRDGenArgList;
class ZYRDUStdString;

class ZYRDGenProgram {
public:
    static constexpr int kIndentStep = 3;

    explicit ZYRDGenProgram(std::ostream& out);
    ZYRDGenProgram(const ZYRDGenProgram&) = delete;
    ZYRDGenProgram& operator=(const ZYRDGenProgram&) = delete;

    // Supplied by each rendering.
    virtual const char* typenam(ZYR_TYP type) = 0;
    virtual void writeIdent(const char* scope, const char* name) = 0;
    virtual void writeValRefPtr(ZYR_ADDR_KIND kind) = 0;
    virtual void writeSelector(ZYR_ADDR_KIND kind) = 0;
    virtual void writeDefConst(const ZYRDGenTypeIdent& type, const ZYRDGenIdent& id,
                               const ZYRDGenExpr& expr) = 0;

    // Shared by all renderings.
    virtual void writeFuncCall(const ZYRDGenIdent& id, const ZYRDGenArgList& args);
    virtual void writeFuncParam(const ZYRDGenTypeIdent& type, const ZYRDGenIdent& id,
                                const ZYRDGenArgList& params);
    virtual void writeFuncDecl(const ZYRDGenTypeIdent& type, const ZYRDGenIdent& id,
                               const ZYRDGenArgList& params);
    virtual void writeFuncBegin(const ZYRDGenTypeIdent& type, const ZYRDGenIdent& id,
                                const ZYRDGenArgList& params);
    virtual void writeFuncEnd();
    virtual void writeWhileBegin(const ZYRDGenExpr& expr);
    virtual void writeWhileEnd();
    virtual void writeIfBegin(const ZYRDGenExpr& expr);
    virtual void writeIfEnd();
    virtual ZYRDGenProgram& operator<<(const ZYRDGenTypeIdent& type);
    virtual void writeAssignStmt(const ZYRDGenExpr& id, const ZYRDGenExpr& expr);
    // The bounds after the name of an array defined with its initializer:
    // "[]", and for a table of rows "[][N]" with N its longest row, since C
    // and C++ need the row length of a two-level array.
    virtual void writeArrayBounds(const ZYRDGenExpr& init);
    // A string literal that stands for the text: the C form, which C++
    // shares.
    virtual std::string stringLiteral(const char* text) const;
    // Whether an initializer may have no element: C and C++ have no empty
    // braces (C) or zero-length arrays, so an empty row there holds one zero.
    virtual bool allowsEmptyInitializer() const;

    virtual ~ZYRDGenProgram();

    // Tracked text; a null or empty text writes nothing.
    ZYRDGenProgram& operator<<(const char* text);
    // Values: the pending indentation, then the value; nothing is tracked.
    ZYRDGenProgram& operator<<(char c);
    ZYRDGenProgram& operator<<(int value);
    ZYRDGenProgram& operator<<(long value);
    ZYRDGenProgram& operator<<(double value);
    ZYRDGenProgram& operator<<(ZYRDGenProgram& (*manipulator)(ZYRDGenProgram&));

    ZYRDGenProgram& indent();
    ZYRDGenProgram& indentFlush();
    ZYRDGenProgram& begin();
    ZYRDGenProgram& beginIf(const ZYRDGenExpr& expr);
    ZYRDGenProgram& endIf();

    // The name of a named type, else the rendering's name of its code
    // (null when the rendering has none).
    const char* typeName(const ZYRDGenTypeIdent& type);

    ZYRDGenProgram& writeVarDecl(const ZYRDGenVariable& variable);
    ZYRDGenProgram& writeVarDecl(const char* typeText, const ZYRDGenExpr& id);
    ZYRDGenProgram& writeVarDeclA(const ZYRDGenTypeIdent& type, const ZYRDGenExpr& id,
                                  const ZYRDGenExpr& size);
    ZYRDGenProgram& writeVarDeclA(const ZYRDGenVariable& variable, const ZYRDGenExpr& size);
    ZYRDGenProgram& writeVarDeclA2(const ZYRDGenTypeIdent& type, const ZYRDGenExpr& id,
                                   const ZYRDGenExpr& size1, const ZYRDGenExpr& size2);
    ZYRDGenProgram& writeVarDeclInit(const char* typeText, const ZYRDGenExpr& id,
                                     const ZYRDGenExpr& init);

    // Text straight to the stream: moves no level, arms no indentation.
    ZYRDGenProgram& direct(const char* text);
    std::ostream& stream() { return out_; }
    int level() const { return level_; }
    int pending() const { return pending_; }

private:
    void writeBlanks(int n);

    std::ostream& out_;
    int level_ = 0;
    int pending_ = 0;
};

// Writes the pending indentation and the node; a node whose marker word is
// not that of a live node writes an empty line to the standard error stream
// instead.
ZYRDGenProgram& operator<<(ZYRDGenProgram& program, const ZYRDGenExpr& expr);
ZYRDGenProgram& operator<<(ZYRDGenProgram& program, const ZYRDUStdString& text);

// Manipulators.
ZYRDGenProgram& begin(ZYRDGenProgram& program);
ZYRDGenProgram& indent(ZYRDGenProgram& program);
ZYRDGenProgram& endif(ZYRDGenProgram& program);

// Maps the default name of a function or macro onto the model's own: when
// modelName is given and differs from defaultName, writes a guarded #define
// of defaultName+suffix as modelName+suffix; otherwise nothing.
void writeIfdefLink(ZYRDGenProgram& program, const char* defaultName, const char* modelName,
                    const char* suffix);

#endif
